/*
 * Merges two bombs and follows the result through its fuse: the cells within three of it are
 * locked, nothing goes until the fuse and shake are over, and then the whole square goes in one
 * frame. A third bomb inside the square checks that it goes off with the rest and adds its own
 * blast. The second test puts the merge at the board's edge, where most of the square lies
 * outside.
 */
#include "game/board/pieces/Item_DoubleBomb.h"

#include <cstdlib>

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

// Two frames, since the merge and the fuse each end on a frame.
constexpr double kTol = 2.0 / 120 + 1e-6;

class DoubleBombTest : public SpecialsTest {};

// DBOMB: bombs at (4,4) and (5,4), a third at (7,4), a static box at (1,1).
TEST_F(DoubleBombTest, WaitsForItsFuseThenBlastsTheSevenBySevenSquare) {
    std::vector<int> cells(81, 0);
    cells[4 * 9 + 4] = 10;
    cells[5 * 9 + 4] = 10;
    cells[7 * 9 + 4] = 10;
    cells[1 * 9 + 1] = 80;
    Load(LevelText(9, 9, cells));
    ASSERT_TRUE(Settle());
    // Both lie exactly three cells from the centre, the bomb to the right and the box at a corner,
    // so they test the square's outer edge; (0,4), four cells away, tests the outside.
    engine::Ref<Item> inner(At(7, 4));
    engine::Ref<Item> box(At(1, 1));
    double innerBlast = -1;
    inner->OnExploded.Connect(inner.get(), [&](Item*) { innerBlast = Since(); });
    Mark();
    ASSERT_TRUE(Tap(4, 4));
    StepTo(0.5);
    ASSERT_EQ(Count("created:18"), 1);
    engine::Ref<Item> combo(At(4, 4));
    ASSERT_NE(dynamic_cast<Item_DoubleBomb*>(combo.get()), nullptr);
    EXPECT_TRUE(inner->isLocked()) << "the square is locked during the fuse";
    EXPECT_TRUE(box->isLocked());
    EXPECT_FALSE(At(0, 4)->isLocked()) << "outside the square";

    // Fuse: lit at once (grow-in), burnt down at 0.6 s, then a 1 s shake.
    StepTo(0.45 + 0.3);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "combo_bomb_bomb"), sounds.end());
    // Halfway through the 0.6 s fuse, so the piece must have begun to grow without having reached
    // full size.
    const float scale = combo->content()->localScale().x;
    EXPECT_GT(scale, 0.05f);
    EXPECT_LT(scale, 1.2f);
    const size_t before = removals.size();
    // 2.05 s after the tap.
    const double blast = 0.45 + 0.6 + 1.0;
    StepTo(blast - 0.1);
    EXPECT_EQ(removals.size(), before) << "nothing goes before the fuse has burnt down";
    StepTo(blast + 0.1);
    EXPECT_NEAR(innerBlast, removals.back().t, 1e-9) << "inner bomb and square go in one frame";
    double squareAt = -1;
    for (size_t i = before; i < removals.size(); ++i) {
        const Removal& r = removals[i];
        // The square, and the inner bomb's own square, which reaches one column past it.
        const bool inSquare = std::abs(r.x - 4) <= 3 && std::abs(r.y - 4) <= 3;
        // The third bomb hits columns 6 to 8, and column 8 is outside the big square.
        const bool inInnerBombsSquare = std::abs(r.x - 7) <= 1 && std::abs(r.y - 4) <= 1;
        EXPECT_TRUE(inSquare || inInnerBombsSquare) << r.x << "," << r.y;
        // The first removal sets the time that all others must match, which checks for a single
        // frame without depending on when exactly it falls.
        if (squareAt < 0) squareAt = r.t;
        EXPECT_NEAR(r.t, squareAt, 1e-9);
    }
    EXPECT_NEAR(squareAt, blast, 3 * kTol);
    EXPECT_NEAR(innerBlast, squareAt, 1e-9) << "no chain delay inside the square";
    EXPECT_TRUE(box->isExploded);

    // Measured from the blast actually seen, so the wider slack allowed above does not carry over
    // into the hold.
    StepTo(squareAt + 0.7 + kTol);
    EXPECT_FALSE(combo) << "destroyed after its hold";
    ExpectCleanBoard();
}

TEST_F(DoubleBombTest, NextToTheEdgeOnlyTheCellsOnTheBoardAreHit) {
    // The merged piece sits at column 0 and reaches column 3, so both blocks are in range.
    Load(LevelText(4, 1, {10, 10, 2, 3}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(0, 0));
    ExpectCleanBoard();
    EXPECT_EQ(RemovalsOf(2) + RemovalsOf(3), 2);
}

}  // namespace
}  // namespace Quorvel::testing
