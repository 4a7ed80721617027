/*
 * Tests the home scene's controller from its wake to its removal. Waking provides a wallet if none
 * is alive and selects the main page; the first frame then starts the music, switches the canvas
 * to the camera and refreshes notifications. Other parts reach the home through static hooks, so
 * the tests install or call these and also check what remains once the home is destroyed. The
 * arena table and the back key are checked case by case.
 */
#include "game/home/GameManager.h"

#include <gtest/gtest.h>

#include <utility>

#include "HomeTestSupport.h"
#include "game/home/GameResultPage.h"
#include "game/home/QuitWindow.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HomeControllerHooks.h"

namespace Quorvel::testing {
namespace {

using Status = GameManager::GameStatusEnum;

TEST_F(HomeTest, WakeMakesTheWalletOnlyWhenNoneExists) {
    // The fixture must start without a wallet; otherwise the one found below could not be credited
    // to the home.
    ASSERT_EQ(ResourceManager::Instance(), nullptr);
    GameManager& home = PlaceHome();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->gameObject().name(), "Resource Manager");
    EXPECT_EQ(Amount(ResourceType::Coin), 200) << "the first-run amounts";
    EXPECT_EQ(GameManager::Instance(), &home);
    EXPECT_EQ(home.GameStatus(), Status::InMainMenu) << "the main page before the first frame";

    // A later home finds the wallet alive and makes none.
    home.gameObject().Destroy();
    Step();
    Place<GameManager>("GameManager");
    Step();
    EXPECT_EQ(ResourceManager::Instance(), wallet);
    // Instance() alone could still return the first wallet while a duplicate sits beside it, so
    // the objects are counted too.
    EXPECT_EQ(world->FindObjectsOfType<ResourceManager>().size(), 1u);
}

TEST_F(HomeTest, FirstFramePlaysTheHomeMusicAndKeepsStoredMutes) {
    InstallSound();
    // Stored before the home is placed, so its first frame finds the switch. The effects switch
    // stays absent on purpose, to show that a missing key leaves the sound as it was.
    store->SetInt(Game_Config::SettingMusicMuteKey, 1);
    PlaceHome();
    engine::AudioService* audio = sound->audioService();
    EXPECT_EQ(audio->currentMusicName(), GameManager::kMusicName);
    EXPECT_TRUE(audio->musicMuted());
    EXPECT_FALSE(audio->effectsMuted()) << "an absent switch turns nothing on or off";
}

TEST_F(HomeTest, FirstFrameRendersTheHomeInTheGameWorldAndStartsTheNotificationRefresh) {
    int refreshes = 0;
    HomeShopHooks::RefreshNotifications = [&] { ++refreshes; };
    engine::GameObject& screen = world->CreateObject("Home");
    engine::Canvas& canvas = SceneUi::MakeCanvas(screen, 0);
    engine::GameObject& go = world->CreateObject("GameManager");
    // Inactive while the canvas is assigned, since activating it wakes the home.
    go.SetActive(false);
    auto& home = go.AddComponent<GameManager>();
    home.canvas = &canvas;
    go.SetActive(true);
    EXPECT_EQ(canvas.renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay) << "not before the first frame";
    EXPECT_EQ(refreshes, 0);
    Step();
    EXPECT_EQ(canvas.renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(refreshes, 1);
    Step(3);
    EXPECT_EQ(refreshes, 1) << "once per home";
    // The callback refers to the local counter, so it has to go before that counter does.
    HomeShopHooks::RefreshNotifications = nullptr;
}

TEST_F(HomeTest, TheResultPageClosesToTheMainPage) {
    GameManager& home = PlaceHome();
    auto& page = Place<GameResultPage>("GameResultPage");
    home.Shop();
    page.Show(12, true);
    EXPECT_EQ(home.GameStatus(), Status::InShop) << "showing a result leaves the pages as they are";
    page.Close();
    EXPECT_EQ(home.GameStatus(), Status::InMainMenu);
    home.gameObject().Destroy();
    Step();
    // Closing again after the home is gone must pass quietly, because the page can outlive it.
    page.Close();  // without a home it does nothing
}

TEST_F(HomeTest, RefershArenaTakesTheFirstRowHoldingTheLevel) {
    PlaceHome();
    int changes = 0;
    wallet->OnResourceValueChanged.Connect(wallet, [&](ResourceType type, int32_t) {
        if (type == ResourceType::CurrentArena) ++changes;
    });
    struct Case {
        int level, arenaBefore, arenaAfter, changes;
    };
    // Level 21 falls in the row of arena 2 and level 20 in that of arena 1. Level 5 matches the
    // arena already set and still raises one change, while 41 and 0 match no row and leave the
    // arena alone.
    for (const Case& c : {Case{21, 1, 2, 1}, Case{20, 2, 1, 1}, Case{5, 1, 1, 1}, Case{41, 2, 2, 0}, Case{0, 2, 2, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        wallet->SetResourceValue(ResourceType::CurrentLevel, c.level);
        wallet->SetResourceValue(ResourceType::CurrentArena, c.arenaBefore);
        // Setting up the case changes the arena as well, so the counter starts again just before
        // the call.
        changes = 0;
        ASSERT_TRUE(HomeControllerHooks::RefershArena) << "installed while the home lives";
        EXPECT_TRUE(HomeControllerHooks::RefershArena());
        EXPECT_EQ(Amount(ResourceType::CurrentArena), c.arenaAfter);
        EXPECT_EQ(changes, c.changes) << "a matching row raises the change even when the number stays";
    }
    GameManager::Instance()->gameObject().Destroy();
    Step();
    // Either the hook is empty or it reports false; callers have to cope with both once the home
    // is gone.
    EXPECT_TRUE(!HomeControllerHooks::RefershArena || !HomeControllerHooks::RefershArena());
}

TEST(GameManagerArenas, ParsingKeepsGoodRowsAndDefaults) {
    LogRecorder log;
    EXPECT_TRUE(GameManager::ParseArenas("not json").empty());
    EXPECT_TRUE(GameManager::ParseArenas(R"({"Arena":1})").empty()) << "not an array";
    // Five entries with two good ones: the first, and the one holding just a name. An unknown or
    // missing key does not cost a row its place.
    const auto rows = GameManager::ParseArenas(
        R"([{"Arena":3,"StartLevel":5,"EndLevel":9},{"Arena":0,"StartLevel":1,"EndLevel":4},7,{"Name":"x"},{"Arena":2,"StartLevel":9,"EndLevel":3}])");
    ASSERT_EQ(rows.size(), 2u) << "arena 0, a number and an empty range are left out";
    EXPECT_EQ(rows[0].Arena, 3);
    EXPECT_EQ(rows[0].StartLevel, 5);
    EXPECT_EQ(rows[0].EndLevel, 9);
    EXPECT_EQ(rows[1].Name, "x");
    EXPECT_EQ(rows[1].Arena, 1) << "missing keys keep their defaults";
    EXPECT_EQ(rows[1].StartLevel, 1);
    EXPECT_EQ(rows[1].EndLevel, 1);
    // One error for each of the three rejected entries, and below one for each of the two unusable
    // tables.
    EXPECT_GE(log.Errors("Arena row"), 3);
    EXPECT_GE(log.Errors("arena table"), 2);
}

TEST(GameManagerOverrides, ReturnTheirInputs) {
    EXPECT_EQ(GameManager::GetLevelOverrideFromConfig(37), 37);
    EXPECT_EQ(GameManager::GetLevelMovesCountOverrideFromConfig(37, 25), 25);
}

TEST_F(HomeTest, TheBackKeyHidesTheShopPanelLeavesTheShopClosesADialogOrAsksToQuit) {
    GameManager& home = PlaceHome();
    // A queued key is handled on the next frame; the half second lets a closing dialog finish
    // before the state is checked.
    auto back = [&] {
        engine::Input::QueueBack();
        Step();
        StepSeconds(0.5);
    };
    bool panelShown = true;
    // Answers true once and false afterwards, so the first press is used up by the panel and the
    // second one goes on to leave the shop.
    HomeShopHooks::HideShopPanelIfShown = [&] { return std::exchange(panelShown, false); };
    home.Shop();
    back();
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(home.GameStatus(), Status::InShop) << "hiding the panel is all it does";

    back();
    EXPECT_EQ(home.GameStatus(), Status::InMainMenu);
    EXPECT_FALSE(windows->isAnyWindowShown());

    windows->CreateWindow("AddLife");
    StepSeconds(0.3);
    back();
    EXPECT_FALSE(windows->isAnyWindowShown()) << "the top dialog closed";
    EXPECT_EQ(OpenCount(QuitWindow::kName), 0);

    // With the main page showing and no dialog open, nothing is left to close, so this press asks
    // to quit.
    back();
    EXPECT_EQ(OpenCount(QuitWindow::kName), 1);
}

}  // namespace
}  // namespace Quorvel::testing
