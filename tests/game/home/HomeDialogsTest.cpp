// The home's small dialogs: one heart for coins, the refill, the way to the shop.
#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "game/home/AddLifeWindow.h"
#include "game/home/NotEnoughCoinWindow.h"
#include "game/home/RefillHeartWindow.h"
#include "game/shell/FloatingTextManager.h"
#include "game/home/TopBar.h"
#include "game/match/GameMatch.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ShellTemplates.h"

namespace Quorvel::testing {
namespace {

using Status = GameManager::GameStatusEnum;

TEST_F(HomeTest, AddLifeSellsOneHeartForItsCost) {
    PlaceHome();
    // Start and expected end of one purchase at a price of 200: 150 coins are too few and nothing
    // changes, exactly 200 is enough and leaves 0, and 250 leaves 50. The stays flag tells whether
    // the dialog is still open afterwards.
    struct Case {
        int coins, hearts;
        int coinsAfter, heartsAfter;
        bool stays;
    };
    // At the maximum the heart offered is still sold: the wallet has no heart cap.
    for (const Case& c : {Case{150, 3, 150, 3, true}, Case{200, 3, 0, 4, false}, Case{250, 5, 50, 6, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.hearts) + " hearts");
        wallet->SetResourceValue(ResourceType::Coin, c.coins);
        wallet->SetResourceValue(ResourceType::Heart, c.hearts);
        AddLifeWindow* offer = Open<AddLifeWindow>(AddLifeWindow::kName);
        ASSERT_NE(offer, nullptr);
        offer->Buy();
        // Half a second lets a dialog that closes go away before the open ones are counted.
        StepSeconds(0.5);
        EXPECT_EQ(Amount(ResourceType::Coin), c.coinsAfter);
        EXPECT_EQ(Amount(ResourceType::Heart), c.heartsAfter);
        EXPECT_EQ(OpenCount(AddLifeWindow::kName), c.stays ? 1 : 0);
        // A refused offer is still on the layer, so it is closed here; otherwise the next case
        // would count it as its own.
        if (c.stays) {
            EXPECT_FALSE(world->FindObjectsOfType<FloatingTextManager>().empty()) << "the toast";
            windows->CloseAllWindows();
            StepSeconds(0.5);
        }
    }
}

TEST_F(HomeTest, RefillFillsTheHeartsOrHandsOverToTheCoinOffer) {
    PlaceHome();
    // One refill to five hearts at a price of 100: 100 coins and 3 hearts end at 0 and 5, while 99
    // coins buy nothing and bring up the coin offer. With 5 or 6 hearts at the moment of buying,
    // the 300 coins stay.
    struct Case {
        int coins, hearts;
        int coinsAfter, heartsAfter;
        bool coinOffer;
    };
    // Hearts that filled up while the offer was open are neither charged for nor lowered.
    for (const Case& c : {Case{100, 3, 0, 5, false}, Case{99, 3, 99, 3, true}, Case{300, 6, 300, 6, false},
                          Case{300, 5, 300, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.hearts) + " hearts");
        wallet->SetResourceValue(ResourceType::Heart, 3);  // the countdown runs: the dialog stays
        wallet->SetResourceValue(ResourceType::Coin, c.coins);
        RefillHeartWindow* refill = Open<RefillHeartWindow>(RefillHeartWindow::kName);
        ASSERT_NE(refill, nullptr);
        EXPECT_EQ(refill->CostText->text, "100");
        // Set after the dialog is open, so Buy has to look at the hearts of this moment rather
        // than those it opened with.
        wallet->SetResourceValue(ResourceType::Heart, c.hearts);
        refill->Buy();
        StepSeconds(0.5);
        EXPECT_EQ(Amount(ResourceType::Coin), c.coinsAfter);
        EXPECT_EQ(Amount(ResourceType::Heart), c.heartsAfter);
        EXPECT_EQ(OpenCount(RefillHeartWindow::kName), 0);
        EXPECT_EQ(OpenCount(NotEnoughCoinWindow::kName), c.coinOffer ? 1 : 0);
        // The coin offer of the 99-coin case is still open here; closing everything keeps it out
        // of the next case's count.
        windows->CloseAllWindows();
        StepSeconds(0.5);
    }
}

TEST_F(HomeTest, RefillCountsDownAndClosesWhenTheHeartIsDue) {
    PlaceHome();
    wallet->SetResourceValue(ResourceType::Heart, 0);
    RefillHeartWindow* refill = Open<RefillHeartWindow>(RefillHeartWindow::kName);
    ASSERT_NE(refill, nullptr);
    EXPECT_FALSE(refill->TimeText->text.empty());
    // The clock is put 2.5 s before the next heart; a little over a second of frames then gives
    // the dialog time to rewrite its text.
    now = HeartProducer::Instance()->GetNextGenerateTime() - 2'500;
    StepSeconds(1.01);
    EXPECT_EQ(refill->TimeText->text, TopBar::RemainingText(2'500));
    EXPECT_EQ(OpenCount(RefillHeartWindow::kName), 1);
    now += 2'500;
    StepSeconds(1.5);
    EXPECT_EQ(OpenCount(RefillHeartWindow::kName), 0) << "closed itself at the due time";
}

TEST_F(HomeTest, TheCoinOfferAtHomeEndsOnTheShopPageWithNoDialogOpen) {
    GameManager& home = PlaceHome();
    // A second dialog besides the offer shows that going to the shop closes both, not just the
    // offer itself.
    windows->CreateWindow("AddLife");
    StepSeconds(0.3);
    NotEnoughCoinWindow* offer = Open<NotEnoughCoinWindow>(NotEnoughCoinWindow::kName);
    ASSERT_NE(offer, nullptr);
    offer->OpenShop();
    StepSeconds(0.5);
    EXPECT_EQ(home.GameStatus(), Status::InShop);
    EXPECT_FALSE(windows->isAnyWindowShown());
}

TEST_F(HomeTest, TheCoinOfferInAMatchHandsOverToTheShopDialog) {
    GameManager& home = PlaceHome();
    // The match controller alone, with no board: what tells the offer it stands in a match.
    Place<GameMatch>("GameMatch");
    // The live match instance is what turns OpenShop from the shop page to the shop dialog, so it
    // has to exist before the offer is used.
    ASSERT_NE(GameMatch::Instance(), nullptr);
    Step();
    // Any dialog stands in for the shop's: the offer only asks for it by name.
    windows->WindowList[NotEnoughCoinWindow::kShopWindow] = {NotEnoughCoinWindow::kShopWindow, ShellTemplates::kErrorWindow};
    NotEnoughCoinWindow* offer = Open<NotEnoughCoinWindow>(NotEnoughCoinWindow::kName);
    ASSERT_NE(offer, nullptr);
    offer->OpenShop();
    StepSeconds(0.5);
    EXPECT_EQ(OpenCount(NotEnoughCoinWindow::kName), 0);
    EXPECT_EQ(OpenCount(NotEnoughCoinWindow::kShopWindow), 1);
    EXPECT_EQ(home.GameStatus(), Status::InMainMenu) << "the home's pages stay as they are";
}

}  // namespace
}  // namespace Quorvel::testing
