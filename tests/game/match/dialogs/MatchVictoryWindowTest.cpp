/*
 * Checks what a won level pays and how the victory dialog presents it. ApplyRewards is called
 * directly for the rules on hearts, stars, crowns and the next level, and for the order of disk
 * write and cloud save. Show applies those rewards once and fills in the goals, score and flying
 * stars, so closing early loses nothing. The last test plays a real level through to the dialog
 * and home. The match's static crown and heart records feed the rewards, so tests set them before
 * applying.
 */
#include "game/match/dialogs/MatchVictoryWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "game/match/display/GoalItem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace Quorvel::testing {
namespace {

class MatchVictoryWindowTest : public MatchDialogTest {
public:
    // Level texts for the board's list of files: only their count matters to the rewards.
    void Files(size_t count) { grid->levels.assign(count, "{}"); }
    MatchVictoryWindow* Open() { return OpenDialog<MatchVictoryWindow>(MatchDialogTemplates::kMatchVictoryWindow); }
};

TEST_F(MatchVictoryWindowTest, TheRewards) {
    struct Case {
        const char* name;
        int level;
        int lastCrown;
        size_t files;
        bool heartTaken;
        bool unlimitedAtWin;
        int stars;
        int crown, nextLevel, heart, star;  // afterwards
    };
    // Crowns grow by one from lastCrown up to 3, and only from level 50: 2 becomes 3, 3 stays 3,
    // level 49 yields 0. The heart goes from 4 to 5 only if the start took one and hearts are not
    // unlimited at the win. Level 22 of 22 files stays at 22, and -1 stars pays the same as 0.
    const Case cases[] = {
        {"L60 with no crown", 60, 0, 100, true, false, 3, 1, 61, 5, 3},
        {"L60 with 2 crowns", 60, 2, 100, true, false, 1, 3, 61, 5, 1},
        {"L60 with 3 crowns", 60, 3, 100, true, false, 2, 3, 61, 5, 2},
        {"L50 is the first with crowns", 50, 1, 100, true, false, 2, 2, 51, 5, 2},
        {"L49 gives no crown", 49, 2, 100, true, false, 2, 0, 50, 5, 2},
        {"the last file", 22, 0, 22, true, false, 2, 0, 22, 5, 2},
        {"L5 of 1000", 5, 0, 1000, true, false, 2, 0, 6, 5, 2},
        {"unlimited at start and end", 5, 0, 1000, false, true, 2, 0, 6, 4, 2},
        {"unlimited ran out during the level", 5, 0, 1000, false, false, 2, 0, 6, 4, 2},
        {"unlimited began during the level", 5, 0, 1000, true, true, 2, 0, 6, 4, 2},
        {"no stars", 5, 0, 1000, true, false, 0, 0, 6, 5, 0},
        {"stars never rose", 5, 0, 1000, true, false, -1, 0, 6, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all rows, so the save list, wallet and static records are set
        // anew for each.
        saves.clear();
        Files(c.files);
        wallet->SetResourceValue(ResourceType::CurrentLevel, c.level);
        wallet->SetResourceValue(ResourceType::Heart, 4);
        wallet->SetResourceValue(ResourceType::Star, 0);
        // The wallet's crowns are zero even in rows with a lastCrown, which shows that the new
        // count is built from lastCrown and not from the wallet.
        wallet->SetResourceValue(ResourceType::Crown, 0);
        GameMatch::lastCrown = c.lastCrown;
        GameMatch::heartTaken = c.heartTaken;
        // The clock is fixed at kNow, so an expiry 1000 ms later is still running; without the key
        // hearts are limited.
        if (c.unlimitedAtWin) PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, std::to_string(kNow + 1000));
        else PlayerPrefsHelper::DeleteKey(Game_Config::InfiniteHeartExpireTimeKey);

        MatchVictoryWindow::ApplyRewards(grid, c.level, c.stars);
        EXPECT_EQ(Amount(ResourceType::Crown), c.crown);
        EXPECT_EQ(Amount(ResourceType::CurrentLevel), c.nextLevel);
        EXPECT_EQ(Amount(ResourceType::Heart), c.heart);
        EXPECT_EQ(Amount(ResourceType::Star), c.star);
        EXPECT_EQ(saves, std::vector<std::string>{"level_completed"});
    }
}

// A kill between the heart, the stars, the crowns and the next level would leave a half-won
// level on disk: the heart and stars back but the level still to play, so winning it again pays
// its stars twice. The whole win goes to disk in one write, before the cloud copy is asked for.
TEST_F(MatchVictoryWindowTest, TheWinReachesTheDiskInOneWriteBeforeTheCloudSave) {
    // Flush counting and reopening need the in-memory store, so the test stops here if another
    // kind is installed.
    auto* store = dynamic_cast<engine::MemoryPreferenceStore*>(&engine::PreferenceStore::Current());
    ASSERT_NE(store, nullptr);
    Files(100);
    wallet->SetResourceValue(ResourceType::CurrentLevel, 60);
    wallet->SetResourceValue(ResourceType::Heart, 4);
    GameMatch::lastCrown = 1;
    GameMatch::heartTaken = true;
    PlayerPrefsHelper::DeleteKey(Game_Config::InfiniteHeartExpireTimeKey);
    // Starts at -1, so a cloud save that is never asked for fails the comparison as well.
    int flushesAtCloudSave = -1;
    CloudSaveHooks::SaveNow = [&](const std::string&) { flushesAtCloudSave = store->successfulFlushes(); };
    // Read after the setup, so that writes made by the wallet changes above are not counted.
    const int before = store->successfulFlushes();

    MatchVictoryWindow::ApplyRewards(grid, 60, 3);
    EXPECT_EQ(store->successfulFlushes(), before + 1) << "the rewards were written one by one";
    EXPECT_EQ(flushesAtCloudSave, before + 1) << "the cloud save was asked for before the win was on disk";

    // What a restart reads: only what was flushed.
    engine::PreferenceStore::SetCurrent(store->ReopenFlushed());
    // Drops the values held in memory; otherwise Load could be checked against what the test
    // itself had just set instead of the flushed copy.
    PlayerPrefsHelper::ResetInMemoryStore();
    ASSERT_TRUE(PlayerPrefsHelper::Load());
    const auto saved = nlohmann::json::parse(PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey));
    // 4 + 1 hearts, three stars, 1 + 1 crowns and level 61. The default of 0 makes a missing key
    // fail rather than pass.
    EXPECT_EQ(saved.value("Heart", 0), 5);
    EXPECT_EQ(saved.value("Star", 0), 3);
    EXPECT_EQ(saved.value("Crown", 0), 2);
    EXPECT_EQ(saved.value("CurrentLevel", 0), 61);
}

TEST_F(MatchVictoryWindowTest, ShowGivesTheRewardsOnceAndShowsTheWonStarsGoalsAndScore) {
    Files(30);
    GameMatch::heartTaken = true;
    wallet->SetResourceValue(ResourceType::Heart, 4);
    MatchVictoryWindow* result = Open();
    ASSERT_NE(result, nullptr);
    const std::vector<ItemType> goals{ItemType::BlueBlock, ItemType::Pickable_Box};
    result->Show(grid, 20, 2, goals, 1234);
    result->Show(grid, 20, 2, goals, 1234);  // a second call gives nothing more
    EXPECT_EQ(Amount(ResourceType::Heart), 5);
    EXPECT_EQ(Amount(ResourceType::Star), 2);
    // Level 20 has a successor among the 30 files, so the current level moves on to 21.
    EXPECT_EQ(Amount(ResourceType::CurrentLevel), 21);
    EXPECT_EQ(saves.size(), 1u);

    EXPECT_EQ(result->TitleLabel->text, "Level  20");
    EXPECT_EQ(result->PointText->text, "1234");
    std::vector<GoalItem*> icons = result->goalItemContainer->GetComponentsInChildren<GoalItem>();
    ASSERT_EQ(icons.size(), 2u);
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->goalType(), goals[i]);
        EXPECT_TRUE(icons[i]->CheckImage->gameObject().activeSelf());
    }

    // The won stars fly down into their slots and fade in; the third stays hidden.
    EXPECT_TRUE(result->stars[0]->gameObject().activeSelf());
    EXPECT_TRUE(result->stars[1]->gameObject().activeSelf());
    EXPECT_FALSE(result->stars[2]->gameObject().activeSelf());
    auto* second = result->stars[1]->gameObject().GetComponent<engine::RectTransform>();
    // Checked before any further step: the star still waits above its slot and is fully
    // transparent.
    EXPECT_GT(second->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(result->stars[1]->color.a, 0);
    Step(1200);
    EXPECT_FLOAT_EQ(second->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(result->stars[1]->color.a, 1);
    // The sounds are counted only after all tweens have had time to end, so a late third one would
    // be caught.
    Step(2000);
    EXPECT_EQ(Played("star_collect_1"), 1);
    EXPECT_EQ(Played("star_collect_2"), 1);
    EXPECT_EQ(Played("star_collect_3"), 0);
}

TEST_F(MatchVictoryWindowTest, NoStarsShowsNone) {
    Files(30);
    MatchVictoryWindow* result = Open();
    ASSERT_NE(result, nullptr);
    // Zero stars and an empty goal list must both be accepted.
    result->Show(grid, 3, 0, {}, 50);
    Step(2000);
    for (const auto& star : result->stars) EXPECT_FALSE(star->gameObject().activeSelf());
    EXPECT_EQ(Played("star_collect_1"), 0);
}

TEST_F(MatchVictoryWindowTest, ClosingWhileTheStarsFlyInLeavesTheirTweensNothingToTouch) {
    // The match has to exist before GiveMatchALoader, which hands the loader to it.
    Start();
    Files(30);
    const engine::Ref<GameSceneLoader> loader = GiveMatchALoader();
    MatchVictoryWindow* result = Open();
    ASSERT_NE(result, nullptr);
    result->Show(grid, 3, 3, {ItemType::BlueBlock}, 900);
    Step(350);  // the first star is on its way, its burst not yet played
    result->CloseWindow();
    Step(2500);  // the dialog and its stars are gone long before their tweens would end
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kMatchVictoryWindow), 0);
    EXPECT_TRUE(SwitchBegun(loader, "Main"));
    // All three stars are paid although their animation was cut short, because Show pays before it
    // animates.
    EXPECT_EQ(Amount(ResourceType::Star), 3) << "the rewards were given when it showed";
}

TEST_F(MatchVictoryWindowTest, AWonLevelEndsHomeWithTheRewardsApplied) {
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":2}])"));
    Files(30);
    const engine::Ref<GameSceneLoader> loader = GiveMatchALoader();
    // Read after Start has taken its heart, so the win should bring it to one more than this.
    const int heart = Amount(ResourceType::Heart);
    ASSERT_TRUE(GameMatch::heartTaken);
    TapCell(0, 0);
    // The board plays out its ending before the dialog opens, so the test steps until it appears
    // instead of for a fixed time.
    ASSERT_TRUE(StepUntilOpened(MatchDialogTemplates::kMatchVictoryWindow));
    Step(300);
    auto* result = Top<MatchVictoryWindow>(MatchDialogTemplates::kMatchVictoryWindow);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Amount(ResourceType::Heart), heart + 1) << "the heart the start took comes back";
    EXPECT_EQ(Amount(ResourceType::CurrentLevel), 21);
    EXPECT_EQ(result->PointText->text, std::to_string(GameMatch::lastMatchResult.point));
    EXPECT_EQ(result->goalItemContainer->GetComponentsInChildren<GoalItem>().size(), 1u);
    // The dialog stays until the player leaves it; the switch home may begin only after the click
    // below.
    EXPECT_FALSE(SwitchBegun(loader, "Main"));
    ClickChild(*result, "HomeButton");
    Step(500);
    EXPECT_TRUE(SwitchBegun(loader, "Main"));
}

}  // namespace
}  // namespace Quorvel::testing
