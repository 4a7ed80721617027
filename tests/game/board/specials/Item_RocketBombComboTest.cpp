#include "game/board/pieces/Item_RocketBombCombo.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 2.0 / 120 + 1e-6;

class RocketBombComboTest : public SpecialsTest {};

// RB-TOP: a rocket at (2,2) and a bomb at (3,2), on the top row of a 5 x 3 board.
TEST_F(RocketBombComboTest, OnTheTopRowItSpinsUpThenClearsThreeRowsAndColumnsWithTwelveHalves) {
    std::vector<int> cells(15, 0);
    cells[2 * 3 + 2] = 8;
    cells[3 * 3 + 2] = 10;
    Load(LevelText(5, 3, cells));
    ASSERT_TRUE(Settle());
    const size_t made = Halves(false).size();  // the factory may preload one of each
    Mark();
    ASSERT_TRUE(Tap(2, 2));
    StepTo(0.5);
    ASSERT_EQ(Count("created:20"), 1);
    engine::Ref<Item> combo(At(2, 2));
    ASSERT_NE(dynamic_cast<Item_RocketBombCombo*>(combo.get()), nullptr);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "combo_rocket_bomb_spin"), sounds.end());

    const size_t merged = removals.size();
    const double fly = 0.45 + 1.5;
    StepTo(fly - kTol);
    EXPECT_EQ(removals.size(), merged) << "nothing is hit during the spin-up";
    // Rows 1-2 and columns 1-3 are locked; (3,2), emptied by the merge, is refilled meanwhile and
    // joins the paths when the halves gather them again at launch.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) {
            const bool onPath = (x >= 1 && x <= 3) || y >= 1;
            if (!onPath || (x == 2 && y == 2) || (x == 3 && y == 2)) continue;
            EXPECT_TRUE(At(x, y)->isLocked()) << x << "," << y;
        }
    EXPECT_FALSE(At(0, 0)->isLocked()) << "outside the three rows and columns";
    EXPECT_FALSE(At(4, 0)->isLocked());
    EXPECT_TRUE(Halves(true).empty());

    StepTo(fly + kTol);
    EXPECT_EQ(Halves(true).size(), 12u);
    EXPECT_FALSE(combo->gameObject().activeSelf()) << "deactivated as the halves fly";
    // The longest halves cross 3 cells to leave the board: 3 / 2.8 s.
    StepTo(fly + 3 / 2.8 - kTol);
    EXPECT_TRUE(combo) << "waits for all twelve";
    StepTo(fly + 3 / 2.8 + kTol);
    EXPECT_FALSE(combo);
    EXPECT_LT(RemovedAt(0, 0), 0) << "on none of its rows and columns";
    EXPECT_LT(RemovedAt(4, 0), 0);
    EXPECT_GT(RemovedAfter(3, 2, 0.5), fly) << "the refilled cell is hit after all";
    ExpectCleanBoard();
    EXPECT_EQ(StoredHalves(), Halves(false).size()) << "every half went back to the pool, though the combo was destroyed";
    EXPECT_GE(Halves(false).size(), std::max<size_t>(made, 12));
}

}  // namespace
}  // namespace Quorvel::testing
