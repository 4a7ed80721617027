/*
 * Checks the dialog shown before a match, where the player picks boosters from stock and starts.
 * Selections are only marks until start is pressed; then stock is taken, the crown bonus is added
 * and the list is handed to the match through a static. Entering the match waits until the dialog
 * has closed. The dialog also follows the wallet while open, so the tests change amounts
 * underneath it and read its labels and selection straight away.
 */
#include "game/match/dialogs/StartMatchWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "game/match/dialogs/BuyHelpWindow.h"

namespace Quorvel::testing {
namespace {

// A rocket may come in either direction, so the tests ask for the kind and not for one exact type.
bool IsRocket(ItemType t) { return t == ItemType::HorizontalRocket || t == ItemType::VerticalRocket; }

class StartMatchWindowTest : public MatchDialogTest {
public:
    StartMatchWindow* Open() { return OpenDialog<StartMatchWindow>(MatchDialogTemplates::kStartMatchWindow); }
};

TEST_F(StartMatchWindowTest, TitleAndStock) {
    wallet->SetResourceValue(ResourceType::Missle, 2);
    wallet->SetResourceValue(ResourceType::Bomb, 0);
    wallet->SetResourceValue(ResourceType::Hammer, 7);
    wallet->SetResourceValue(ResourceType::CurrentLevel, 12);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->TitleLabel->text, "Level 12");
    EXPECT_EQ(start->MissleCountLabel->text, "2");
    EXPECT_EQ(start->BombCountLabel->text, "0");
    EXPECT_EQ(start->HammerCountLabel->text, "7");
    // A booster in stock has the normal tile and an active counter. One with a stock of 0 has the
    // deactivated version of both.
    EXPECT_EQ(start->MissleBG->sprite, start->ItemNormalBG);
    EXPECT_EQ(start->BombBG->sprite, start->ItemDeactiveBG);
    EXPECT_EQ(start->MissleCountBG->sprite, start->CountActiveBG);
    EXPECT_EQ(start->BombCountBG->sprite, start->CountDeactiveBG);

    ClickChild(*start, "MissleTile");
    EXPECT_TRUE(start->MissleSelected);
    EXPECT_EQ(start->MissleBG->sprite, start->ItemSelectedBG);
    EXPECT_TRUE(start->MissleCheckMark->activeSelf());

    // The wallet's changes show at once, also the level and the tools.
    wallet->SetResourceValue(ResourceType::CurrentLevel, 601);
    wallet->SetResourceValue(ResourceType::Dice, 4);
    // The same open dialog is read again without any time step, so the labels must be refreshed by
    // the wallet change itself. Level 12 is shown by number, level 601 by a general name.
    EXPECT_EQ(start->TitleLabel->text, "Random Level");
    EXPECT_EQ(start->DiceCountLabel->text, "4");
}

TEST_F(StartMatchWindowTest, CrownBonus) {
    struct Case {
        int crowns;
        std::vector<ItemType> tail;  // after the rocket, when there is one
        bool rocket;
    };
    // One to three crowns add a rocket, then a bomb, then a disco ball. Counts outside that range,
    // such as 4 or -1, give nothing and are not clamped to the nearest valid one.
    const Case cases[] = {{0, {}, false},
                          {4, {}, false},
                          {-1, {}, false},
                          {1, {}, true},
                          {2, {ItemType::Bomb}, true},
                          {3, {ItemType::Bomb, ItemType::RandomDiscoBall}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crowns);
        const std::vector<ItemType> bonus = StartMatchWindow::CrownBonus(c.crowns);
        // Stops on a wrong size before the first element is read and the rest is copied from the
        // second onward.
        ASSERT_EQ(bonus.size(), c.tail.size() + (c.rocket ? 1 : 0));
        if (!c.rocket) continue;
        EXPECT_TRUE(IsRocket(bonus[0]));
        EXPECT_EQ(std::vector<ItemType>(bonus.begin() + 1, bonus.end()), c.tail);
    }
}

TEST_F(StartMatchWindowTest, StartTakesTheSelectionAddsTheCrownsAndEntersOnceClosed) {
    wallet->SetResourceValue(ResourceType::Missle, 2);
    wallet->SetResourceValue(ResourceType::Bomb, 0);
    wallet->SetResourceValue(ResourceType::Crown, 3);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    ClickChild(*start, "MissleTile");
    engine::GameObject* button = start->gameObject().FindChild("StartButton");
    ASSERT_NE(button, nullptr);
    // No time passes between the two clicks, so the second comes while the dialog is still
    // closing. The stock of 2 must end at 1, which shows a single rocket was taken.
    Click(*button);
    Click(*button);  // a second tap while it shrinks away takes nothing more
    Step(500);

    EXPECT_EQ(Amount(ResourceType::Missle), 1);
    EXPECT_EQ(Amount(ResourceType::Crown), 3) << "the crown bonus is free; the match parks the crowns";
    EXPECT_EQ(Amount(ResourceType::Heart), 5) << "the match takes the heart, not the dialog";
    ASSERT_TRUE(GameMatch::boosters.has_value());
    const std::vector<ItemType>& list = *GameMatch::boosters;
    // One selected rocket plus three pieces for 3 crowns make four, with the selection first. The
    // bomb must come from the crowns, as its stock is 0.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(IsRocket(list[0]));
    EXPECT_TRUE(IsRocket(list[1]));
    EXPECT_EQ(list[2], ItemType::Bomb);
    EXPECT_EQ(list[3], ItemType::RandomDiscoBall);
    EXPECT_EQ(gotoMatchCalls, 1);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kStartMatchWindow), 0);
}

TEST_F(StartMatchWindowTest, WithoutHeartsTheRefillIsOfferedAndNothingIsSpent) {
    wallet->SetResourceValue(ResourceType::Missle, 2);
    wallet->SetResourceValue(ResourceType::Heart, 0);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    // The rocket is selected first, so there is something that could be spent. Its stock must
    // still be 2 after the refused start.
    start->OnMissleClicked();
    start->OnStartClicked();
    Step(500);
    EXPECT_EQ(Opened("RefillHeartWindow"), 1);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kStartMatchWindow), 1) << "the start dialog stays";
    EXPECT_EQ(Amount(ResourceType::Missle), 2);
    EXPECT_FALSE(GameMatch::boosters.has_value());
    EXPECT_EQ(gotoMatchCalls, 0);
}

TEST_F(StartMatchWindowTest, ClosingWithoutStartSpendsNothing) {
    wallet->SetResourceValue(ResourceType::Bomb, 2);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    start->OnBombClicked();
    // Makes sure the bomb really was selected. Otherwise an unchanged stock after closing would
    // prove nothing.
    ASSERT_TRUE(start->BombSelected);
    start->window->Close();
    Step(500);
    EXPECT_EQ(Amount(ResourceType::Bomb), 2);
    EXPECT_FALSE(GameMatch::boosters.has_value());
    EXPECT_EQ(gotoMatchCalls, 0);
}

TEST_F(StartMatchWindowTest, ABoosterSpentElsewhereIsDroppedFromTheSelection) {
    wallet->SetResourceValue(ResourceType::Missle, 1);
    wallet->SetResourceValue(ResourceType::Bomb, 1);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    start->OnMissleClicked();
    start->OnBombClicked();
    wallet->SetResourceValue(ResourceType::Missle, 0);  // a cloud restore, say, while the dialog is open
    // Checked with no step in between: the mark has to go together with the stock, before start
    // can be pressed.
    EXPECT_FALSE(start->MissleSelected);
    EXPECT_FALSE(start->MissleCheckMark->activeSelf());
    start->OnStartClicked();
    // The list is ready as soon as start is pressed, without waiting for the dialog to close.
    ASSERT_TRUE(GameMatch::boosters.has_value());
    EXPECT_EQ(*GameMatch::boosters, std::vector<ItemType>{ItemType::Bomb}) << "no free rocket";
    EXPECT_EQ(Amount(ResourceType::Missle), 0);
}

TEST_F(StartMatchWindowTest, ABoosterWithoutStockIsOfferedForSaleAndShowsAtOnceWhenBought) {
    wallet->SetResourceValue(ResourceType::Bomb, 0);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    ClickChild(*start, "BombTile");
    Step(300);
    EXPECT_FALSE(start->BombSelected);
    BuyHelpWindow* buy = Top<BuyHelpWindow>(MatchDialogTemplates::kBuyHelpWindow);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->helpType, ResourceType::Bomb);
    EXPECT_EQ(buy->TitleLabel->text, "Bomb");
    EXPECT_EQ(buy->DescText->text, "Start the stage with a bomb");
    EXPECT_EQ(buy->CostText->text, "100");
    ClickChild(*buy, "NormalButton");
    // The purchase costs 100 of the starting 1000 coins and raises the stock from 0 to 3. The
    // dialog beneath shows the new number with no step in between.
    EXPECT_EQ(Amount(ResourceType::Coin), 900);
    EXPECT_EQ(start->BombCountLabel->text, "3");
}

TEST_F(StartMatchWindowTest, WithoutAHookStartSwitchesThroughTheHomesSwitcher) {
    // With no hook set, starting must fall back on the scene loader found in the world, so the
    // test provides one.
    MatchHooks::GotoMatch = nullptr;
    // Registers an empty scene under the name the switch asks for.
    world->scenes().Register("MatchScene", [](engine::Scene&) {});
    auto& made = world->CreateObject("GameSceneLoader").AddComponent<GameSceneLoader>();
    made.currentSceneName = "Main";
    const engine::Ref<GameSceneLoader> loader(&made);
    StartMatchWindow* start = Open();
    ASSERT_NE(start, nullptr);
    start->OnStartClicked();
    EXPECT_FALSE(SwitchBegun(loader, "MatchScene")) << "the switch waits for the dialog to close";
    Step(500);
    EXPECT_TRUE(SwitchBegun(loader, "MatchScene"));
}

}  // namespace
}  // namespace Quorvel::testing
