/*
 * Merges two disco balls and checks the resulting piece: it locks the board, then clears it ring
 * by ring outwards, 0.06 s apart, and is destroyed at the end. One test covers order and timing on
 * a full square board, the other the reach of eight cells on a long row. Ring times are counted
 * from the tap, so each test settles the board and calls Mark() before tapping.
 */
#include "game/board/pieces/Item_DiscoBall_Rainbow.h"

#include <cstdlib>

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 2.0 / 120 + 1e-6;  // the merge and the hold each end on a frame
constexpr double kMerged = 0.45;
// 2.55 s after the tap. Ring n follows at 2.55 + 0.06 * (n - 1), so ring 4 is due at 2.73 s.
constexpr double kFirstRing = kMerged + 2.0 + 0.1;

class RainbowTest : public SpecialsTest {
protected:
    // RAINBOW: a 9 x 9 board of blocks, a blue and a red ball side by side in the middle, and two
    // static boxes on the bottom row (higher up they would keep the cells below them empty).
    void LoadRainbow() {
        // The index is x * 9 + y with y counted from the bottom, so 4 * 9 + 4 is cell (4,4). Cells
        // left at 0 are filled with blocks.
        std::vector<int> cells(81, 0);
        cells[4 * 9 + 4] = 11;
        cells[5 * 9 + 4] = 12;
        cells[1 * 9 + 0] = 80;
        cells[7 * 9 + 0] = 80;
        Load(LevelText(9, 9, cells));
        ASSERT_TRUE(Settle());
    }
};

TEST_F(RainbowTest, HoldsTheBoardThenClearsItInRingsFromTheCentreOut) {
    LoadRainbow();
    std::vector<double> boxHits;
    for (Item* box : grid->GetItemsOfType(kStaticBox))
        box->OnExploded.Connect(box, [&](Item*) { boxHits.push_back(Since()); });
    Mark();
    ASSERT_TRUE(Tap(4, 4));
    StepTo(kMerged + 0.1);
    ASSERT_EQ(Count("created:19"), 1);
    engine::Ref<Item> rainbow(At(4, 4));
    ASSERT_NE(dynamic_cast<Item_DiscoBall_Rainbow*>(rainbow.get()), nullptr);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "combo_disco_disco"), sounds.end());
    for (const auto& r : grid->gridItems)
        if (r->fillSpace) {
            EXPECT_TRUE(r->isLocked()) << "every piece is held at " << r->x << "," << r->y;
        }

    StepTo(kFirstRing - kTol);
    // Later loops start at this index, which keeps the merged balls out of the ring checks.
    const size_t mergedAway = removals.size();  // the tapped balls themselves
    EXPECT_EQ(RemovalsOf(2) + RemovalsOf(3) + RemovalsOf(4) + RemovalsOf(5) + RemovalsOf(6) + RemovalsOf(7), 0);
    // Runs to 3.13 s, the length of all eight rings, although this board has only four around its
    // centre.
    StepTo(kFirstRing + 0.06 * 8 + 0.1);

    int blocks = 0;
    for (size_t i = mergedAway; i < removals.size(); ++i) {
        const Removal& r = removals[i];
        if (r.type < 2 || r.type > 7) continue;
        ++blocks;
        // A ring is a square, so the larger of the two distances counts: the box at (1,0) is 3
        // across and 4 down, hence ring 4.
        const int ring = std::max(std::abs(r.x - 4), std::abs(r.y - 4));
        EXPECT_NEAR(r.t, kFirstRing + 0.06 * (ring - 1), kTol) << r.x << "," << r.y;
    }
    EXPECT_EQ(blocks, 81 - 1 - 1 - 2) << "everything but the rainbow, the emptied cell and the boxes";
    ASSERT_EQ(boxHits.size(), 2u);
    EXPECT_NEAR(boxHits[0], kFirstRing + 0.06 * 3, kTol) << "the boxes are 4 cells out";
    EXPECT_NEAR(boxHits[1], boxHits[0], 1e-9);

    // Within a ring: bottom row, top row, left column, right column. (5,4) was emptied by the merge.
    std::vector<std::pair<int, int>> ring1;
    for (size_t i = mergedAway; i < removals.size(); ++i)
        if (std::max(std::abs(removals[i].x - 4), std::abs(removals[i].y - 4)) == 1)
            ring1.emplace_back(removals[i].x, removals[i].y);
    // Seven cells and not eight. The list is compared in order, so changing how the ring is walked
    // fails here even if the times stay right.
    EXPECT_EQ(ring1, (std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {5, 3}, {3, 5}, {4, 5}, {5, 5}, {3, 4}}));

    StepTo(kFirstRing + 0.06 * 8 + 0.2 - kTol);
    EXPECT_TRUE(rainbow);
    StepTo(kFirstRing + 0.06 * 8 + 0.2 + kTol);
    EXPECT_FALSE(rainbow) << "destroyed as it leaves the board";
    // A box that outlives the hit must not stay locked once the rainbow is gone.
    for (Item* box : grid->GetItemsOfType(kStaticBox)) EXPECT_EQ(box->lockCount, 0);
    ExpectCleanBoard();
}

TEST_F(RainbowTest, PiecesBeyondEightCellsAreHeldForTheWholeEffectButNotHit) {
    std::vector<int> cells(20, 0);
    cells[0] = 11;
    cells[1] = 13;
    Load(LevelText(20, 1, cells));
    ASSERT_TRUE(Settle());
    std::vector<engine::Ref<Item>> far;
    // Columns 9 to 19 lie nine or more cells from the rainbow at column 0.
    for (int x = 9; x < 20; ++x) far.emplace_back(At(x, 0));
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    // The first time falls in the hold. The second, 3.13 s, comes after ring 8 at 2.97 s but
    // before the end at 3.23 s, so the far pieces must stay locked past the last hit.
    for (double t : {1.0, kFirstRing + 0.06 * 8 + 0.1}) {
        StepTo(t);
        for (const auto& f : far) EXPECT_TRUE(f->isLocked()) << f->x;
    }
    ASSERT_TRUE(Settle(30000));
    for (int x = 9; x < 20; ++x) {
        EXPECT_EQ(At(x, 0), far[static_cast<size_t>(x - 9)].get()) << "untouched at " << x;
        EXPECT_FALSE(far[static_cast<size_t>(x - 9)]->isExploded);
    }
    // Searches from 1 s on, because column 1 held the second ball and its removal by the merge
    // must not be taken for the ring's.
    for (int x = 1; x <= 8; ++x) EXPECT_NEAR(RemovedAfter(x, 0, 1.0), kFirstRing + 0.06 * (x - 1), kTol) << x;
    ExpectCleanBoard();
}

}  // namespace
}  // namespace Quorvel::testing
