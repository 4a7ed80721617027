/*
 * Opens the purchase offer for one resource at a time and checks what it shows and what a purchase
 * changes. The tests read the body's labels and pictures, press a button or call Buy directly,
 * then compare coins and stock in the fixture's wallet, which starts with 1000 coins. Some run
 * without a match; those that care about the active tool call Start first, because a bought tool
 * is handed to the running match while a bought booster is not.
 */
#include "game/match/dialogs/BuyHelpWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"

namespace Quorvel::testing {
namespace {

class BuyHelpWindowTest : public MatchDialogTest {
public:
    // Steps past the pop-in before returning, so that a later close or button press is accepted.
    // The test that needs the very first frame calls BuyHelpWindow::Open directly instead.
    BuyHelpWindow* Open(ResourceType type) {
        BuyHelpWindow* body = BuyHelpWindow::Open(type);
        Step(300);
        return body;
    }
};

TEST_F(BuyHelpWindowTest, EachOfferShowsItsPictureTextsAndPrice) {
    struct Case {
        ResourceType type;
        const char* title;
        const char* desc;
        const char* price;
    };
    const Case cases[] = {
        {ResourceType::Missle, "Rocket", "Start the level with a rocket", "100"},
        {ResourceType::DiscoBall, "Disco ball", "Start the stage with a disco ball", "200"},
        {ResourceType::BoxingGlove, "Boxing gloves", "Knock out a row with boxing gloves", "400"},
        {ResourceType::Anvil, "Drill", "Destroy a column with a drill", "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        BuyHelpWindow* buy = Open(c.type);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->TitleLabel->text, c.title);
        EXPECT_EQ(buy->DescText->text, c.desc);
        EXPECT_EQ(buy->CostText->text, c.price);
        // Counts across all seven pictures, so a picture left on from the prefab or another type
        // fails even when the right one is showing.
        int shown = 0;
        for (auto* picture : {buy->missleObject.get(), buy->bombObject.get(), buy->discoBallObject.get(),
                              buy->hammerObject.get(), buy->boxingGloveObject.get(), buy->anvilObject.get(),
                              buy->diceObject.get()})
            shown += picture->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(buy->NormalButton->gameObject().activeSelf());
        EXPECT_FALSE(buy->DiscountButton->gameObject().activeSelf());
        buy->CloseWindow();
        // Lets the close finish before the next type opens, so that two offers never overlap in
        // the loop.
        Step(400);
    }
}

TEST_F(BuyHelpWindowTest, APassShowsTheDiscountButtonAndItsBadge) {
    // Both tracks are active, yet the assertions below expect just the special badge: special wins
    // over golden. The hammer's 200 coins become 140, which is 30 percent off.
    pass = PassUntil(kNow + 1000, kNow + 1000);
    BuyHelpWindow* buy = Open(ResourceType::Hammer);
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->NormalButton->gameObject().activeSelf());
    EXPECT_TRUE(buy->DiscountButton->gameObject().activeSelf());
    EXPECT_EQ(buy->CostText2->text, "200");
    EXPECT_EQ(buy->DiscountCostText->text, "140");
    EXPECT_TRUE(buy->SpecialMembershipIcon->activeSelf());
    EXPECT_FALSE(buy->GoldenMembershipIcon->activeSelf());

    ClickChild(*buy, "DiscountButton");
    // 1000 - 140 = 860 coins, and the stock goes from 2 to 5 because one purchase adds a pack of
    // three.
    EXPECT_EQ(Amount(ResourceType::Coin), 860) << "the pass price is paid";
    EXPECT_EQ(Amount(ResourceType::Hammer), 5);
}

TEST_F(BuyHelpWindowTest, TooFewCoinsOffersCoinsAndChangesNothing) {
    // One coin short of the dice price of 400, which pins the boundary: 399 is refused here and
    // exactly 400 is accepted below.
    wallet->SetResourceValue(ResourceType::Coin, 399);
    BuyHelpWindow* buy = Open(ResourceType::Dice);
    ASSERT_NE(buy, nullptr);
    buy->Buy();
    Step(300);
    EXPECT_EQ(Opened("NotEnoughCoinWindow"), 1);
    EXPECT_EQ(Amount(ResourceType::Coin), 399);
    EXPECT_EQ(Amount(ResourceType::Dice), 2);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kBuyHelpWindow), 1) << "the offer stays open";

    wallet->SetResourceValue(ResourceType::Coin, 400);
    buy->Buy();
    buy->Buy();  // once the close has begun, a second purchase is refused
    EXPECT_EQ(Amount(ResourceType::Coin), 0);
    EXPECT_EQ(Amount(ResourceType::Dice), 5);
}

TEST_F(BuyHelpWindowTest, ATypeOutsideTheTableClosesTheOfferAndBuysNothing) {
    // Shown in the frame it opens, when the shell still refuses to close it.
    BuyHelpWindow* buy = BuyHelpWindow::Open(ResourceType::Heart);
    ASSERT_NE(buy, nullptr);
    buy->Buy();
    EXPECT_EQ(Amount(ResourceType::Heart), 5) << "nothing is sold while the close waits";
    // The refused close is retried over the following frames, so the window is closing by now
    // without another request from the test.
    Frame();
    Frame();
    EXPECT_TRUE(buy->window->isClosing());
    buy->Buy();
    Step(400);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kBuyHelpWindow), 0);
    EXPECT_EQ(Amount(ResourceType::Heart), 5);
    EXPECT_EQ(Amount(ResourceType::Coin), 1000);
}

TEST_F(BuyHelpWindowTest, AToolBoughtInAMatchBecomesTheActiveTool) {
    // An empty stock makes the click on the tool button open the offer instead of selecting the
    // hammer.
    wallet->SetResourceValue(ResourceType::Hammer, 0);
    Start();
    Click(buttons.hammer);
    Step(300);
    EXPECT_EQ(toolType(), ToolType::BlockPicker) << "nothing to use yet";
    BuyHelpWindow* buy = Top<BuyHelpWindow>(MatchDialogTemplates::kBuyHelpWindow);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->helpType, ResourceType::Hammer);
    ClickChild(*buy, "NormalButton");
    Frame();
    EXPECT_EQ(Amount(ResourceType::Hammer), 3);
    // 1000 - 200 = 800: without a pass the normal button charges the full price.
    EXPECT_EQ(Amount(ResourceType::Coin), 800);
    EXPECT_EQ(toolType(), ToolType::Hammer);
}

TEST_F(BuyHelpWindowTest, ABoosterBoughtInAMatchChangesNoTool) {
    Start();
    BuyHelpWindow* buy = Open(ResourceType::Bomb);
    ASSERT_NE(buy, nullptr);
    buy->Buy();
    Frame();
    EXPECT_EQ(Amount(ResourceType::Bomb), 3);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
}

}  // namespace
}  // namespace Quorvel::testing
