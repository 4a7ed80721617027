/*
 * Checks the offer that sells five more moves for coins when a match runs out of them. The tests
 * start a match, open the offer, then buy or decline, and read the result from the wallet, the
 * match and the dialogs left on screen. The price depends on two statics of the window, the
 * purchase count and the serial of the match it belongs to, so a test that wants a later step sets
 * both before opening. Declining leads to the quit question, whose answer either brings the offer
 * back or ends the level. Steps of simulated time between actions let dialogs close and follow-ups
 * appear.
 */
#include "game/match/dialogs/OutOfMovesWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "game/match/dialogs/MatchTryAgainWindow.h"
#include "game/match/dialogs/QuitMatchQuestionWindow.h"

namespace Quorvel::testing {
namespace {

class OutOfMovesWindowTest : public MatchDialogTest {
public:
    OutOfMovesWindow* Open() { return OpenDialog<OutOfMovesWindow>(MatchDialogTemplates::kOutOfMovesWindow); }
    // Gives the index of the single active pack picture, -1 when none is active, and 99 when
    // several are. With pictures 1 and 2 active, the loop sets 1 and then 99, which equals no
    // valid index, so a stale picture left on fails the comparison.
    int ShownPack(const OutOfMovesWindow& w) {
        int shown = -1;
        for (int k = 0; k < 4; ++k)
            if (w.helpsContainer[k]->activeSelf()) shown = shown < 0 ? k : 99;
        return shown;
    }
    // Declines the open offer with the frame's close button.
    void Decline(OutOfMovesWindow& w) {
        engine::GameObject* close = w.window->CloseButton.get();
        // A failed assertion here returns from this helper alone, not from the calling test. The
        // callers therefore assert that the quit question exists before using it.
        ASSERT_NE(close, nullptr);
        Click(*close);
        Step(400);
    }
};

TEST_F(OutOfMovesWindowTest, TheLadderRisesWithEachPurchaseOfOneMatch) {
    struct Purchase {
        int price;
        int pack;
        size_t pieces;
    };
    // The rows are price, pack picture and number of pieces. The fifth purchase costs more but
    // keeps the fourth's pack. Together they cost 1600, so the 2000 coins below cover every step
    // and no purchase fails for lack of money.
    const Purchase ladder[] = {{100, 0, 0}, {200, 1, 1}, {400, 2, 2}, {400, 3, 3}, {500, 3, 3}};
    wallet->SetResourceValue(ResourceType::Coin, 2000);
    Start();
    match->Moves(0);
    int coins = 2000;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("purchase " + std::to_string(i + 1));
        // Without this reset, the pieces of the previous purchase could still be in the list and
        // satisfy the checks for this one.
        GameMatch::boosters.reset();
        OutOfMovesWindow* offer = Open();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->CostText->text, std::to_string(ladder[i].price));
        EXPECT_EQ(ShownPack(*offer), ladder[i].pack);
        // Read anew in each round, because the moves bought earlier are still there. The check is
        // on the gain of 5, not on a fixed total.
        const int moves = match->Moves();
        ClickChild(*offer, "NormalButton");
        coins -= ladder[i].price;
        EXPECT_EQ(Amount(ResourceType::Coin), coins);
        EXPECT_EQ(match->Moves(), moves + 5);
        EXPECT_EQ(OutOfMovesWindow::boughtCount, i + 1);
        if (ladder[i].pieces == 0) {
            EXPECT_FALSE(GameMatch::boosters.has_value());
        } else {
            // Has to stop the test when the list is absent, since dereferencing an empty optional
            // on the next line is undefined.
            ASSERT_TRUE(GameMatch::boosters.has_value());
            const std::vector<ItemType>& list = *GameMatch::boosters;
            ASSERT_EQ(list.size(), ladder[i].pieces);
            // Either direction of rocket is accepted. The bomb and the disco ball that follow have
            // fixed places in the list.
            EXPECT_TRUE(list[0] == ItemType::HorizontalRocket || list[0] == ItemType::VerticalRocket);
            if (list.size() > 1) EXPECT_EQ(list[1], ItemType::Bomb);
            if (list.size() > 2) EXPECT_EQ(list[2], ItemType::RandomDiscoBall);
        }
        Step(3000);  // the dialog closes and the pieces land
        EXPECT_EQ(OpenCount(MatchDialogTemplates::kQuitMatchQuestionWindow), 0) << "a purchase asks nothing";
    }
}

TEST_F(OutOfMovesWindowTest, ThePiecesOfAPurchaseLandOnTheBoardAndCount) {
    Start(LevelText(5, 3, {2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4}, R"("goals":[{"type":6,"count":99}])"));
    // The serial must be that of the running match. Otherwise opening the offer would treat the
    // count as another match's and put it back to 0, and the purchase would bring no pieces.
    OutOfMovesWindow::lastMatch = match->matchSerial();
    OutOfMovesWindow::boughtCount = 2;  // the third purchase: a rocket and a bomb
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    offer->Buy();
    Step(3000);
    int rockets = 0, bombs = 0;
    for (const engine::Ref<Item>& ref : grid->gridItems) {
        const Item* item = ref.get();
        // Empty cells, pieces already gone and suspended pieces are left out, so the totals cover
        // just what is in play on the board.
        if (!item || item->IsGone() || item->isSuspended) continue;
        rockets += IsRocketType(item->itemType) ? 1 : 0;
        bombs += item->itemType == ItemType::Bomb ? 1 : 0;
    }
    EXPECT_EQ(rockets, 1);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(GameMatch::lastMatchResult.missleCreatedCount, 1) << "pieces bought during play count";
    EXPECT_EQ(GameMatch::lastMatchResult.bombCreatedCount, 1);
}

TEST_F(OutOfMovesWindowTest, ANewMatchStartsTheLadderAgain) {
    Start();
    // A serial that cannot equal the running match's makes the stored count stale. Opening the
    // offer must then clear the count and record the current serial, before any purchase is made.
    OutOfMovesWindow::lastMatch = match->matchSerial() + 1000;  // an earlier match's purchases
    OutOfMovesWindow::boughtCount = 4;
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(OutOfMovesWindow::boughtCount, 0);
    EXPECT_EQ(OutOfMovesWindow::lastMatch, match->matchSerial());
    EXPECT_EQ(offer->CostText->text, "100");
    EXPECT_EQ(ShownPack(*offer), 0);
}

TEST_F(OutOfMovesWindowTest, APassShowsTheDiscountedPriceAndItsBadge) {
    // The golden pass takes 20 percent off: 100 becomes 80, and the starting 1000 coins drop to
    // 920. The full price stays on show next to the reduced one.
    pass = PassUntil(kNow + 1000, 0);
    Start();
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->NormalButton->gameObject().activeSelf());
    EXPECT_TRUE(offer->DiscountButton->gameObject().activeSelf());
    EXPECT_EQ(offer->CostText2->text, "100");
    EXPECT_EQ(offer->DiscountCostText->text, "80");
    EXPECT_TRUE(offer->GoldenMembershipIcon->activeSelf());
    EXPECT_FALSE(offer->SpecialMembershipIcon->activeSelf());
    offer->Buy();
    EXPECT_EQ(Amount(ResourceType::Coin), 920);
}

TEST_F(OutOfMovesWindowTest, TooFewCoinsOffersCoinsAndTheOfferStays) {
    // One coin below the first price of 100, the closest amount that must still be refused.
    wallet->SetResourceValue(ResourceType::Coin, 99);
    Start();
    const int moves = match->Moves();
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    offer->Buy();
    Step(300);
    EXPECT_EQ(Opened("NotEnoughCoinWindow"), 1);
    EXPECT_EQ(Amount(ResourceType::Coin), 99);
    EXPECT_EQ(match->Moves(), moves);
    EXPECT_EQ(OutOfMovesWindow::boughtCount, 0);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kOutOfMovesWindow), 1);
}

TEST_F(OutOfMovesWindowTest, DecliningAndStayingOffersTheSamePriceAgain) {
    Start();
    OutOfMovesWindow::lastMatch = match->matchSerial();
    // One purchase already made puts the price at 200. If declining cleared the count, the second
    // offer would read 100, so the check below can tell the two apart.
    OutOfMovesWindow::boughtCount = 1;
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    Decline(*offer);
    auto* question = Top<QuitMatchQuestionWindow>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    ASSERT_NE(question, nullptr);
    ClickChild(*question, "StayButton");
    Step(400);
    OutOfMovesWindow* again = Top<OutOfMovesWindow>(MatchDialogTemplates::kOutOfMovesWindow);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CostText->text, "200");
    // Opened counts every opening so far, including dialogs since closed, while OpenCount covers
    // those still up.
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 2);
    EXPECT_FALSE(match->isEnded());
}

TEST_F(OutOfMovesWindowTest, DecliningAndQuittingLeadsToTryAgain) {
    Start();
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    Decline(*offer);
    auto* question = Top<QuitMatchQuestionWindow>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    ASSERT_NE(question, nullptr);
    ClickChild(*question, "QuitButton");
    Step(400);
    EXPECT_TRUE(match->isEnded());
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kMatchTryAgainWindow), 1);
    EXPECT_EQ(Played("level_failed"), 1);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 1) << "quitting does not offer moves again";
}

TEST_F(OutOfMovesWindowTest, ALevelThatEndedBehindTheOfferSellsNothingAndAsksNothing) {
    Start();
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    const int moves = match->Moves();
    match->QuitMatch();  // lost behind the dialog (a no-move end, say)
    // The purchase must notice that the match is over: the 1000 coins stay, no moves are added,
    // and the dialog closes without leading to the quit question.
    offer->Buy();
    Step(400);
    EXPECT_EQ(Amount(ResourceType::Coin), 1000);
    EXPECT_EQ(match->Moves(), moves);
    EXPECT_EQ(OutOfMovesWindow::boughtCount, 0);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kOutOfMovesWindow), 0) << "the offer went";
    EXPECT_EQ(Opened(MatchDialogTemplates::kQuitMatchQuestionWindow), 0);
}

TEST_F(OutOfMovesWindowTest, StayingAfterALateEndOffersNothingAgain) {
    Start();
    OutOfMovesWindow* offer = Open();
    ASSERT_NE(offer, nullptr);
    Decline(*offer);
    auto* question = Top<QuitMatchQuestionWindow>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    ASSERT_NE(question, nullptr);
    match->QuitMatch();  // the level ended while the question was open
    // Closing the question without choosing to quit would normally bring the offer back. With the
    // match already over it must not, so the count of openings stays at 1.
    question->CloseWindow();
    Step(400);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 1);
}

TEST_F(OutOfMovesWindowTest, TheLastMoveOffersMovesAndABuyPlaysOn) {
    Start();
    // One move left means the single tap below uses up the last. The offer is then raised by the
    // match itself, not by Open().
    match->Moves(1);
    TapCell(0, 0);
    ASSERT_EQ(match->Moves(), 0);
    Step(2000);
    OutOfMovesWindow* offer = Top<OutOfMovesWindow>(MatchDialogTemplates::kOutOfMovesWindow);
    ASSERT_NE(offer, nullptr);
    ClickChild(*offer, "NormalButton");
    EXPECT_EQ(match->Moves(), 5);
    EXPECT_TRUE(MusicIsPlaying()) << "the music comes back";
    // A further wait after the purchase, so that an end already under way when the moves ran out
    // would show up as an ended match or a stray dialog.
    Step(2000);
    EXPECT_FALSE(match->isEnded()) << "the level plays on";
    EXPECT_EQ(Opened(MatchDialogTemplates::kQuitMatchQuestionWindow), 0);
    EXPECT_FALSE(windows->isAnyWindowShown());
}

}  // namespace
}  // namespace Quorvel::testing
