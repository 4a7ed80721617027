/*
 * Checks how a membership pass lowers prices, first in the bare calculation and then through the
 * two dialogs that sell things. The plain tests pass the record and the time in directly. The
 * fixture tests set the player's pass record and ask the dialogs' static price functions, so no
 * dialog or match is opened. The moves ladder also depends on the static purchase count, which the
 * last test drives by hand.
 */
#include "game/match/dialogs/PassDiscount.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "game/match/dialogs/BuyHelpWindow.h"
#include "game/match/dialogs/OutOfMovesWindow.h"

namespace Quorvel::testing {
namespace {

using Pass = PassDiscount::Pass;

TEST(PassDiscountTest, TheSpecialPassWinsAndATrackIsActiveUpToItsLastMillisecond) {
    struct Case {
        std::optional<MembershipPassDiscounts> record;
        Pass pass;
    };
    // An end time equal to the current time still counts as active, and one millisecond earlier
    // does not. When both tracks run, the special one is chosen.
    const Case cases[] = {
        {std::nullopt, Pass::None},
        {PassUntil(0, 0), Pass::None},
        {PassUntil(kNow - 1, kNow - 1), Pass::None},
        {PassUntil(kNow, 0), Pass::Golden},
        {PassUntil(0, kNow), Pass::Special},
        {PassUntil(kNow + 10, kNow + 10), Pass::Special},
    };
    for (const Case& c : cases) EXPECT_EQ(PassDiscount::ActivePass(c.record, kNow), c.pass);
}

// Truncation makes exact results sensitive too: 500 at 30 percent off is 350, but a product
// landing just under it would give 349. The case of 66.5 tells truncation from rounding, which
// would give 67.
TEST(PassDiscountTest, ThePassPriceIsTruncatedSinglePrecision) {
    EXPECT_EQ(PassDiscount::PassPriceOf(200, 20), 160);
    EXPECT_EQ(PassDiscount::PassPriceOf(500, 30), 350);
    EXPECT_EQ(PassDiscount::PassPriceOf(99, 30), 69) << "69.3 truncates";
    EXPECT_EQ(PassDiscount::PassPriceOf(100, 33.5f), 66) << "66.5 truncates toward zero";
    EXPECT_EQ(PassDiscount::PassPriceOf(0, 30), 0);
}

class PriceTest : public MatchDialogTest {};

TEST_F(PriceTest, BoosterAndToolPricesWithEachPass) {
    struct Case {
        const char* name;
        std::optional<MembershipPassDiscounts> record;
        int hammer, dice, rocket;
        bool discount;
    };
    // Golden takes 20 percent off and special 30, so a 200 coin hammer costs 160 or 140. With both
    // active the price is the special one, and the two are not added up.
    const Case cases[] = {
        {"none", std::nullopt, 200, 400, 100, false},
        {"expired", PassUntil(kNow - 1, kNow - 1), 200, 400, 100, false},
        {"golden", PassUntil(kNow + 1000, 0), 160, 320, 80, true},
        {"special", PassUntil(0, kNow + 1000), 140, 280, 70, true},
        {"both", PassUntil(kNow + 1000, kNow + 1000), 140, 280, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pass = c.record;
        for (auto [type, expected] : {std::pair{ResourceType::Hammer, c.hammer}, std::pair{ResourceType::Dice, c.dice},
                                      std::pair{ResourceType::Missle, c.rocket}}) {
            // Both outputs start with values the call must not leave behind, so a path that
            // forgets to write one of them fails.
            bool discount = !c.discount;
            int passPrice = -1;
            const int base = BuyHelpWindow::GetCost(type, discount, passPrice);
            EXPECT_EQ(base, type == ResourceType::Hammer ? 200 : type == ResourceType::Dice ? 400 : 100);
            // Without an active pass, the pass price equals the base price and is not zero.
            EXPECT_EQ(passPrice, expected) << ResourceTypeName(type);
            EXPECT_EQ(discount, c.discount);
        }
    }
}

TEST_F(PriceTest, ToolsAndBoostersReadTheirOwnPercentages) {
    // Three different percentages show which one each price uses. An anvil at 400 less 50 percent
    // is 200, a disco ball at 200 less 10 percent is 180, and the first extra moves at 100 less 40
    // percent are 60.
    MembershipPassDiscounts record = PassUntil(kNow + 1000, 0);
    record.GoldenPassDiscountPercent_Help = 50;
    record.GoldenPassDiscountPercent_Booster = 10;
    record.GoldenPassDiscountPercent_ExtraMove = 40;
    pass = record;
    bool discount = false;
    int passPrice = 0;
    BuyHelpWindow::GetCost(ResourceType::Anvil, discount, passPrice);
    EXPECT_EQ(passPrice, 200);
    BuyHelpWindow::GetCost(ResourceType::DiscoBall, discount, passPrice);
    EXPECT_EQ(passPrice, 180);
    EXPECT_EQ(OutOfMovesWindow::NextPrice().passPrice, 60) << "the moves ladder reads the extra-move percentage";
}

TEST_F(PriceTest, ATypeOutsideTheTableCostsNothingAndHasNoDiscount) {
    // Both passes are active, so the missing discount below can come only from the type.
    pass = PassUntil(kNow + 1000, kNow + 1000);
    for (ResourceType type : {ResourceType::Coin, ResourceType::Heart, ResourceType::Crown, ResourceType::CurrentLevel}) {
        bool discount = true;
        int passPrice = -1;
        EXPECT_EQ(BuyHelpWindow::GetCost(type, discount, passPrice), 0);
        EXPECT_EQ(passPrice, 0);
        EXPECT_FALSE(discount);
    }
}

TEST_F(PriceTest, TheMovesLadderWithEachPass) {
    struct Row {
        int none, golden, special;
    };
    // The sixth purchase repeats the fifth: past the end of the ladder the price stays at 500
    // before any discount.
    const Row rows[] = {{100, 80, 70}, {200, 160, 140}, {400, 320, 280}, {400, 320, 280}, {500, 400, 350}, {500, 400, 350}};
    for (int count = 0; count < 6; ++count) {
        SCOPED_TRACE("purchase " + std::to_string(count + 1));
        OutOfMovesWindow::boughtCount = count;
        pass.reset();
        EXPECT_EQ(OutOfMovesWindow::NextPrice().passPrice, rows[count].none);
        pass = PassUntil(kNow, 0);
        EXPECT_EQ(OutOfMovesWindow::NextPrice().passPrice, rows[count].golden);
        pass = PassUntil(kNow, kNow);
        EXPECT_EQ(OutOfMovesWindow::NextPrice().passPrice, rows[count].special);
        // The special pass is still active here, yet the undiscounted price is unchanged.
        EXPECT_EQ(OutOfMovesWindow::NextPrice().price, rows[count].none);
    }
    // The count is static and the loop leaves it at 5, which would put a later price check on the
    // wrong step.
    OutOfMovesWindow::boughtCount = 0;
}

}  // namespace
}  // namespace Quorvel::testing
