/*
 * Merges two rockets in a corner and follows the result: it stays locked for half a second, sends
 * out four halves, and goes back to the pool when the longest flights are over. Removal times show
 * that its row and column are cleared and the rest is left alone.
 */
#include "game/board/pieces/Item_DoubleRocket.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 2.0 / 120 + 1e-6;

class DoubleRocketTest : public SpecialsTest {};

TEST_F(DoubleRocketTest, InACornerItClearsItsRowAndColumnAndIsFreedAfterAllFourHalves) {
    // 4 x 4: two rockets in the bottom-left corner, blocks everywhere else.
    std::vector<int> cells(16, 0);
    // Cells (0,0) and (0,1): a rocket of each direction, one above the other.
    cells[0] = 8;
    cells[1] = 9;
    Load(LevelText(4, 4, cells));
    ASSERT_TRUE(Settle());
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    StepTo(0.5);
    ASSERT_EQ(Count("created:17"), 1);
    engine::Ref<Item> combo(At(0, 0));
    ASSERT_NE(dynamic_cast<Item_DoubleRocket*>(combo.get()), nullptr);
    EXPECT_TRUE(combo->isLocked());
    EXPECT_EQ(Count("removed:17"), 0) << "no explosion of its own";

    // 0.95 s after the tap. The long flights then end at 0.95 + 4 / 2.8 = 2.38 s.
    const double fired = 0.45 + 0.5;
    StepTo(fired - kTol);
    EXPECT_TRUE(Halves(true).empty());
    StepTo(fired + kTol);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "combo_rocket_rocket"), 1);
    EXPECT_EQ(Halves(true).size(), 4u) << "right, left, up and down; two of them fly over nothing";

    // The long halves leave a 4-cell board after 4 / 2.8 s.
    StepTo(fired + 4 / 2.8 - kTol);
    EXPECT_TRUE(combo->isLocked());
    EXPECT_FALSE(combo->isSuspended);
    StepTo(fired + 4 / 2.8 + kTol);
    EXPECT_TRUE(combo->isSuspended);
    EXPECT_TRUE(grid->itemFactory->IsCached(combo.get())) << "a double rocket is pooled";
    // Searching from the launch leaves out the merge, which had already emptied (0,1); its refill
    // must be hit as well. A cell with no removal gives a negative time and fails.
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(RemovedAfter(i, 0, fired), fired) << "row " << i;
        EXPECT_GE(RemovedAfter(0, i, fired), fired) << "column " << i;
    }
    EXPECT_LT(RemovedAfter(1, 1, 0.5), 0) << "off its row and column";
    ExpectCleanBoard();
}

}  // namespace
}  // namespace Quorvel::testing
