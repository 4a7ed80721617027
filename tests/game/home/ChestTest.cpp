/*
 * Follows a chest from its home button to the wallet. A button opens the shared chest dialog when
 * its chest is due and an information window when it is not; the dialog settles its contents as it
 * opens and pays them out about one second later, marking the level chest or taking the stars at
 * the same time. The tests therefore step the clock to just before or just after that second and
 * compare the wallet with amounts read earlier. The last cases cover the star bar, which holds
 * newly won stars back until their flight lands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../shell/ShellUiTest.h"
#include "game/home/ChestDialogTemplates.h"
#include "game/home/ChestOpenWindow.h"
#include "game/home/LevelChestButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/StarEarnAnimation.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel::testing {
namespace {

using RT = ResourceType;

// A home with the wallet, the chest dialogs and one button of each chest.
class ChestTest : public ShellUiTest {
protected:
    // The wallet and the dialog layer come before any button, since buttons read the first and
    // open windows on the second.
    ChestTest() {
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        wallet = &Place<ResourceManager>("Resource Manager");
        ChestDialogTemplates::Register(world->templates());
        manager = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), ChestDialogTemplates::Registry(), 10);
        StarChestButton::Init();
        Step();
        // Read after the first step, so that grants can be checked as differences instead of
        // against fixed first-run amounts.
        coins0 = wallet->GetResourceValue(RT::Coin);
        items0 = Items();
    }

    LevelChestButton& LevelChest() {
        auto& go = world->CreateObject("LevelChest");
        auto& button = go.AddComponent<LevelChestButton>();
        // The label is attached before the first step, so the button's first refresh already has
        // somewhere to write.
        button.descText = &engine::CreateUiObject(go, "Desc").AddComponent<engine::Label>();
        Step();
        return button;
    }
    StarChestButton& StarChest() {
        auto& go = world->CreateObject("StarChest");
        auto& button = go.AddComponent<StarChestButton>();
        Step();
        return button;
    }
    // The manager's window is a shell and the chest is its Content. The result is null when
    // nothing is shown or when another dialog is on top, so an information window does not pass
    // for a chest.
    ChestOpenWindow* OpenChestDialog() {
        Window* top = manager->GetTopWindow();
        return top ? dynamic_cast<ChestOpenWindow*>(top->Content.get()) : nullptr;
    }
    // Sums the whole pool, because the items are drawn: whichever two come up, the total rises by
    // 2.
    int Items() const {
        int n = 0;
        for (RT t : ChestOpenWindow::ItemPool()) n += wallet->GetResourceValue(t);
        return n;
    }
    int LastOpened() const { return PlayerPrefsHelper::GetInt(Game_Config::LevelChest_LastOpenedKey); }

    // Borrowed from the world. Restart replaces that world, so code after it has to place the
    // wallet again and use the new reference.
    ResourceManager* wallet = nullptr;
    WindowManager* manager = nullptr;
    int coins0 = 0, items0 = 0;  // the first-run amounts
};

TEST_F(ChestTest, LevelChestWaitsOncePerTenLevelsAndMergesMissedOnes) {
    wallet->SetResourceValue(RT::CurrentLevel, 9);
    LevelChestButton& button = LevelChest();
    EXPECT_FALSE(LevelChestButton::IsChestWaiting());
    EXPECT_EQ(button.descText->text, "To open reach level 10");
    button.OpenChest();
    Step();
    EXPECT_TRUE(manager->isWindowShown("LevelChestWindow"));
    manager->CloseAllWindows();
    StepSeconds(0.5);

    // A chest's index is the level divided by 10, rounded down. Level 41 gives 4, so one opening
    // settles chests 2, 3 and 4 together, and the next text names level (4 + 1) * 10 = 50. Level
    // 19 still gives 1, which is already opened, so that row opens nothing.
    struct Row {
        int level;
        int lastOpenedAfter;
        const char* textAfter;
    };
    // 10 opens chest 1; from 19 straight to 41 opens one chest, index 4.
    for (const Row& r : {Row{10, 1, "To open reach level 20"}, Row{19, 1, "To open reach level 20"},
                         Row{41, 4, "To open reach level 50"}}) {
        SCOPED_TRACE(r.level);
        wallet->SetResourceValue(RT::CurrentLevel, r.level);
        if (LevelChestButton::IsChestWaiting()) {
            // The text about the next level is hidden while a chest waits and comes back once it
            // has been granted.
            EXPECT_FALSE(button.descText->gameObject().activeSelf());
            button.OpenChest();
            ASSERT_NE(OpenChestDialog(), nullptr);
            // Just past the one-second grant; closing sooner could leave the chest unopened. The
            // half second after closing lets the dialog disappear before the next row.
            StepSeconds(1.05);
            manager->CloseAllWindows();
            StepSeconds(0.5);
        }
        EXPECT_EQ(LastOpened(), r.lastOpenedAfter);
        EXPECT_FALSE(LevelChestButton::IsChestWaiting());
        EXPECT_EQ(button.descText->text, r.textAfter);
    }
}

TEST_F(ChestTest, ChestGrantsCoinsAndTwoDifferentItemsAfterOneSecond) {
    std::set<int> coinsSeen;
    // The coin amount is drawn, and the test ends by demanding that both 25 and 50 came up. With
    // even odds, twenty rounds would miss one of them about once in 500,000 runs.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Each round stands at a new ten-level mark, from 10 up to 200.
        wallet->SetResourceValue(RT::CurrentLevel, 10 * (round + 1));
        auto* shell = manager->CreateWindow(ChestOpenWindow::kName);
        ASSERT_NE(shell, nullptr);
        Step();
        ChestOpenWindow* chest = OpenChestDialog();
        ASSERT_NE(chest, nullptr);
        // Entry 0 holds the coins; entries 1 and 2 are two different types from the pool, one
        // piece each.
        ASSERT_EQ(chest->items.size(), 3u);
        EXPECT_EQ(chest->items[0].first, RT::Coin);
        const int coins = chest->items[0].second;
        coinsSeen.insert(coins);
        EXPECT_TRUE(coins == 25 || coins == 50) << coins;
        EXPECT_NE(chest->items[1].first, chest->items[2].first);
        for (size_t i = 1; i < 3; ++i) {
            const auto& pool = ChestOpenWindow::ItemPool();
            EXPECT_NE(std::find(pool.begin(), pool.end(), chest->items[i].first), pool.end());
            EXPECT_EQ(chest->items[i].second, 1);
        }
        EXPECT_EQ(chest->ItemCountsText[0]->text, "+" + std::to_string(coins));

        const int coinsBefore = wallet->GetResourceValue(RT::Coin);
        const int itemsBefore = Items();
        // Still short of one second in all, so nothing may have been paid; the further 0.15 s
        // crosses the mark.
        StepSeconds(0.9);
        EXPECT_EQ(wallet->GetResourceValue(RT::Coin), coinsBefore);
        StepSeconds(0.15);
        EXPECT_EQ(wallet->GetResourceValue(RT::Coin), coinsBefore + coins);
        EXPECT_EQ(Items(), itemsBefore + 2);
        manager->CloseAllWindows();
        StepSeconds(0.5);
    }
    EXPECT_EQ(coinsSeen, (std::set<int>{25, 50}));
}

TEST_F(ChestTest, EachChestOpensToItsOwnAnimationAndItsSounds) {
    engine::NullAudioBackend& audio = InstallSound();
    for (auto [type, state] : {std::pair{ChestOpenWindow::ChestTypeEnum::LevelsChest, "ChestDrop_Levels"},
                               std::pair{ChestOpenWindow::ChestTypeEnum::StarsChest, "ChestDrop_Stars"}}) {
        SCOPED_TRACE(state);
        // Only plays from here on are compared, which keeps the first chest's sounds out of the
        // second one's list.
        const size_t before = audio.plays().size();
        ASSERT_NE(manager->CreateWindow(ChestOpenWindow::kName), nullptr);
        ChestOpenWindow* chest = OpenChestDialog();
        ASSERT_NE(chest, nullptr);
        chest->ChestType = type;  // as the opener sets it, before the dialog's first frame
        Step();
        ASSERT_NE(chest->ChestAnimator.get(), nullptr);
        EXPECT_EQ(chest->ChestAnimator->currentStateName(), state);
        StepSeconds(1.1);
        std::vector<std::string> heard;
        for (size_t i = before; i < audio.plays().size(); ++i) heard.push_back(audio.plays()[i].clip);
        // The whole list is compared, so a sound that is missing, repeated or out of order fails.
        EXPECT_EQ(heard, (std::vector<std::string>{"chest_fly", "card_fly", "card_turn", "achieve", "card_land"}));
        manager->CloseAllWindows();
        StepSeconds(0.5);
    }
}

TEST_F(ChestTest, ClosedBeforeTheGrantGivesNothingAndTheChestStillWaits) {
    wallet->SetResourceValue(RT::CurrentLevel, 12);
    LevelChestButton& button = LevelChest();
    button.OpenChest();
    Step();
    // Half a second is well before the grant. The 1.5 s after closing run beyond the moment it
    // would have been due, so a late payment would show up.
    StepSeconds(0.5);
    manager->CloseAllWindows();
    StepSeconds(1.5);
    EXPECT_EQ(ChestOpenWindow::LiveCount(), 0);
    EXPECT_EQ(wallet->GetResourceValue(RT::Coin), coins0);
    EXPECT_EQ(Items(), items0);
    EXPECT_TRUE(LevelChestButton::IsChestWaiting());
}

// Acting while the first dialog still closes: its grant may still be due.
TEST_F(ChestTest, ASecondOpenIsRefusedWhileAChestDialogIsShownOrClosing) {
    wallet->SetResourceValue(RT::CurrentLevel, 10);
    // 23 stars are enough for a star chest, so the refusal below comes from the open dialog and
    // not from a lack of stars.
    wallet->SetResourceValue(RT::Star, 23);
    LevelChestButton& level = LevelChest();
    StarChestButton& star = StarChest();
    level.OpenChest();
    level.OpenChest();  // the same frame
    Step();
    EXPECT_EQ(manager->GetWindows(ChestOpenWindow::kName).size(), 1u);
    StepSeconds(0.9);
    // Closed this late, the dialog is still fading when the second is up, so its grant goes
    // through. In the test above it was closed at half a second and was gone before that.
    ASSERT_TRUE(manager->CloseTopWindow());  // now closing, not shown
    EXPECT_FALSE(manager->isWindowShown(ChestOpenWindow::kName));
    level.OpenChest();
    star.OpenChest();
    Step();
    // The closing dialog no longer counts here, so 0 means that neither button added a new one.
    EXPECT_EQ(manager->GetWindows(ChestOpenWindow::kName).size(), 0u);
    StepSeconds(1.5);
    EXPECT_EQ(Items(), items0 + 2);  // one grant, in the closing dialog
    EXPECT_EQ(LastOpened(), 1);
    EXPECT_EQ(wallet->GetResourceValue(RT::Star), 23);

    // Once it is gone, the star chest opens and takes exactly 20 stars.
    star.OpenChest();
    Step();
    ASSERT_NE(OpenChestDialog(), nullptr);
    EXPECT_EQ(OpenChestDialog()->ChestType, ChestOpenWindow::ChestTypeEnum::StarsChest);
    StepSeconds(1.05);
    EXPECT_EQ(wallet->GetResourceValue(RT::Star), 3);
    // Two chests with two items each, one from the level chest and one from the star chest.
    EXPECT_EQ(Items(), items0 + 4);
}

TEST_F(ChestTest, TheGrantAndTheChestMarkAreFlushedTogether) {
    wallet->SetResourceValue(RT::CurrentLevel, 20);
    LevelChest().OpenChest();
    Step();
    const int coins = OpenChestDialog()->items[0].second;
    // Taken after the dialog has opened, so exactly one further write must carry both the payment
    // and the chest mark. With two writes, a stop between them could keep one without the other.
    const int writes = store->successfulFlushes();
    StepSeconds(1.05);
    EXPECT_EQ(store->successfulFlushes(), writes + 1);
    Restart();
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    auto& reread = Place<ResourceManager>("Resource Manager");
    EXPECT_EQ(reread.GetResourceValue(RT::Coin), coins0 + coins);
    // Level 20 gives chest index 20 / 10 = 2.
    EXPECT_EQ(PlayerPrefsHelper::GetInt(Game_Config::LevelChest_LastOpenedKey), 2);
}

TEST_F(ChestTest, NewStarsFlyInBeforeTheBarCountsThem) {
    wallet->SetResourceValue(RT::Star, 10);
    StarChestButton& button = StarChest();
    EXPECT_EQ(button.ShownStars(), 10);  // the first refresh flies nothing
    // The flight: three places, three flying stars and the chest as target.
    auto& go = world->CreateObject("Flight");
    auto& flight = go.AddComponent<StarEarnAnimation>();
    flight.chestButton = &button;
    flight.animator = &go.AddComponent<engine::Animator>(StarEarnAnimation::FlightController());
    flight.starsTarget = &world->CreateObject("Target");
    for (size_t k = 0; k < 3; ++k) {
        flight.Stars[k] = &world->CreateObject("Star" + std::to_string(k));
        flight.FlyingStars[k] = &world->CreateObject("Flying" + std::to_string(k));
    }
    // Attached once all its places are filled in; from here on, stars that are won start a flight.
    button.starEarnAnimation = &flight;

    // The bar shows the wallet's stars minus those still flying: 13 - 3 = 10 until the first one
    // lands.
    wallet->SetResourceValue(RT::Star, 13);
    EXPECT_EQ(button.notReachedStarCount, 3);
    EXPECT_EQ(button.ShownStars(), 10);
    // Just inside the one-second wait before the stars set off, so none can have landed.
    StepSeconds(0.99);
    EXPECT_EQ(button.ShownStars(), 10);
    std::vector<int> shown;
    // Records each change of the bar, so a jump over a number would show. The limit of 200 steps
    // ends the loop if a landing fails to come.
    for (int i = 0; i < 200 && button.notReachedStarCount > 0; ++i) {
        Step();
        if (shown.empty() || shown.back() != button.ShownStars()) shown.push_back(button.ShownStars());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 11, 12, 13}));

    // Five at once: three fly, and the bar still ends at the full count.
    wallet->SetResourceValue(RT::Star, 18);
    // With room for three flying stars, two of the five count at once: 18 - 3 = 15.
    EXPECT_EQ(button.notReachedStarCount, 3);
    EXPECT_EQ(button.ShownStars(), 15);
    StepSeconds(3);
    EXPECT_EQ(button.notReachedStarCount, 0);
    EXPECT_EQ(button.ShownStars(), 18);
}

// Stars won again while the previous ones still fly: the new flight replaces them and no landing
// drives the count below zero, so the bar never shows more than the wallet holds.
TEST_F(ChestTest, StarsRisingAgainMidFlightNeverOvercount) {
    wallet->SetResourceValue(RT::Star, 0);
    StarChestButton& button = StarChest();
    wallet->SetResourceValue(RT::Star, 2);
    StepSeconds(0.5);
    wallet->SetResourceValue(RT::Star, 3);  // the 1 s wait starts anew for one star
    EXPECT_EQ(button.notReachedStarCount, 1);
    // Three landings meet a count of 1: the first brings it to 0 and the others must leave it
    // there. At -1 the bar would show 3 + 1 = 4.
    for (int i = 0; i < 3; ++i) button.StarReachedToChest();  // stray landings of the old flight
    EXPECT_EQ(button.notReachedStarCount, 0);
    EXPECT_EQ(button.ShownStars(), 3);
    // Runs past the restarted wait, so anything still due from the new flight meets a count of 0
    // as well.
    StepSeconds(2);
    EXPECT_EQ(button.notReachedStarCount, 0);
    EXPECT_EQ(button.ShownStars(), 3);
}

TEST_F(ChestTest, StarChestBelowTwentyOpensItsInformation) {
    // One star short of the 20 a star chest costs.
    wallet->SetResourceValue(RT::Star, 19);
    StarChestButton& button = StarChest();
    button.OpenChest();
    Step();
    EXPECT_TRUE(manager->isWindowShown("StarChestWindow"));
    EXPECT_EQ(ChestOpenWindow::LiveCount(), 0);
}

}  // namespace
}  // namespace Quorvel::testing
