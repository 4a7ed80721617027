/*
 * Fires single rockets and checks when each piece in their path is hit, how long the path is held,
 * and that the halves return to their pool. A tap takes the rocket off the board's list at once,
 * but it and its path stay in their cells until both halves are done. The other tests cover the
 * limits: an edge column, a wide piece, a path with locked pieces, a short flight and a level that
 * is too wide.
 */
#include "game/board/pieces/Item_Rocket.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 1.0 / 120 + 1e-6;  // one frame
constexpr double kCellsPerSecond = 2.8;     // 20 cells in 50 / 7 s

class RocketFlightTest : public SpecialsTest {};

// ROCKET9: B R G Y [H] B R G Y, the rocket in the middle.
TEST_F(RocketFlightTest, HalvesHitInOrderAndOnTimeAndLetThePathGoTogether) {
    Load(LevelText(9, 1, {2, 3, 4, 5, 8, 2, 3, 4, 5}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> rocket(At(4, 0));
    Mark();
    ASSERT_TRUE(Tap(4, 0));
    EXPECT_EQ(Count("removed:8"), 1) << "the rocket leaves the board's list at once";
    EXPECT_EQ(sounds, std::vector<std::string>{"item_special_rocket"});

    StepTo(1.75);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        // A half hits a piece 1.5 cells before reaching its column: k = 2, 3 and 4 give 0.18, 0.54
        // and 0.89 s. For k = 1 the sum is negative, as the neighbour is in reach from the start,
        // so it goes on the first frame.
        const double expected = k == 1 ? 1.0 / 120 : (k - 1.5) / kCellsPerSecond;
        EXPECT_NEAR(RemovedAt(4 + k, 0), expected, kTol);
        EXPECT_NEAR(RemovedAt(4 - k, 0), expected, kTol);
    }
    // Everything is still held in its cell, the rocket too.
    for (int x = 0; x < 9; ++x) {
        ASSERT_NE(At(x, 0), nullptr);
        EXPECT_TRUE(At(x, 0)->IsSuspenedButAlive()) << x;
        EXPECT_GT(At(x, 0)->lockCount, 0) << x;
    }
    EXPECT_FALSE(grid->itemFactory->IsCached(rocket.get()));

    // From column 4 both ends, -1 and 9, are five cells away, so both halves finish at 1.79 s. The
    // checks at 1.75 s came just before that.
    StepTo(5.0 / kCellsPerSecond + kTol);
    EXPECT_TRUE(grid->itemFactory->IsCached(rocket.get())) << "freed once both halves are done";
    for (int x = 0; x < 9; ++x) EXPECT_TRUE(At(x, 0) == nullptr || !At(x, 0)->isSuspended) << x;
    ExpectCleanBoard();
    EXPECT_EQ(Row(0).size(), 9u);
    for (int t : Row(0)) EXPECT_TRUE(t >= 2 && t <= 7) << "refilled with blocks";
}

TEST_F(RocketFlightTest, AVerticalRocketClearsItsColumnBothWays) {
    Load(LevelText(1, 5, {2, 3, 9, 4, 5}));
    ASSERT_TRUE(Settle());
    Mark();
    ASSERT_TRUE(Tap(0, 2));
    // Both halves have left by 3 / 2.8 = 1.07 s.
    StepTo(1.2);
    EXPECT_NEAR(RemovedAt(0, 3), 1.0 / 120, kTol);
    EXPECT_NEAR(RemovedAt(0, 1), 1.0 / 120, kTol);
    EXPECT_NEAR(RemovedAt(0, 4), 0.5 / kCellsPerSecond, kTol);
    EXPECT_NEAR(RemovedAt(0, 0), 0.5 / kCellsPerSecond, kTol);
    ExpectCleanBoard();
}

TEST_F(RocketFlightTest, InColumnZeroTheLeftHalfEndsAtOnceAndThePieceWaitsForTheRight) {
    Load(LevelText(5, 1, {8, 2, 3, 4, 5}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> rocket(At(0, 0));
    const size_t stored = StoredHalves();  // the factory may preload one of each
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    StepTo(1.0 / kCellsPerSecond + 0.05);  // the left half has passed -1
    EXPECT_TRUE(rocket->IsSuspenedButAlive());
    EXPECT_FALSE(grid->itemFactory->IsCached(rocket.get()));
    // The left half is done after 0.36 s but is not given back before the right one finishes at
    // 1.79 s.
    EXPECT_EQ(Halves(true).size(), 2u) << "both halves are still out";
    StepTo(5.0 / kCellsPerSecond - 0.02);
    EXPECT_TRUE(rocket->IsSuspenedButAlive());
    StepTo(5.0 / kCellsPerSecond + kTol);
    EXPECT_TRUE(grid->itemFactory->IsCached(rocket.get()));
    ExpectCleanBoard();
    // The pool ends with what it had, or with two if fewer were stored and the rest had to be made
    // for this flight.
    EXPECT_EQ(StoredHalves(), std::max<size_t>(stored, 2));
}

TEST_F(RocketFlightTest, APieceWiderThanACellIsHitOnceAtItsAnchor) {
    ItemSettings wide;
    wide.width = 2;
    wide.height = 2;
    wide.staticObject = true;
    // Has to come before Load(), which creates the piece.
    StandIn<CountingItem>(ItemType::Pickable_MagicianHat, wide);
    // Row 0: [H] B R (hat over columns 3-4); row 1: blocks over the rocket, the hat's top half.
    Load(LevelText(5, 2, {8, 2, 2, 3, 3, 4, 49, 0, 0, 0}));
    ASSERT_TRUE(Settle());
    auto* hat = dynamic_cast<CountingItem*>(At(3, 0));
    ASSERT_NE(hat, nullptr);
    // Both cells lead to the same piece, so the half flies over it twice, in columns 3 and 4, and
    // must still count one hit.
    ASSERT_EQ(At(4, 1), hat);
    Mark();
    double hitAt = -1;
    hat->OnExploded.Connect(hat, [&](Item*) { hitAt = Since(); });
    ASSERT_TRUE(Tap(0, 0));
    StepTo(2.5);
    EXPECT_EQ(hat->hits, 1);
    EXPECT_NEAR(hitAt, (3 - 1.5) / kCellsPerSecond, kTol) << "when the half comes within a cell of column 3";
    ASSERT_TRUE(Settle(30000));
    EXPECT_EQ(hat->lockCount, 0) << "a survivor is let go";
}

TEST_F(RocketFlightTest, ThePathTakesEveryKindOfPieceButTheStartCell) {
    Load(LevelText(4, 1, {9, 2, 80, 3}));
    ASSERT_TRUE(Settle());
    auto* rocket = dynamic_cast<Item_Rocket*>(At(0, 0));
    ASSERT_NE(rocket, nullptr);
    // Locked on purpose, to show that a lock does not keep a piece out of the path.
    At(3, 0)->Lock(nullptr);
    // The end, column 5, lies past the four columns of the board; cells out there add nothing to
    // the path.
    const Item_Rocket::Path path = rocket->GetItems(0, 0, 5, 0);
    ASSERT_EQ(path.items.size(), 3u) << "locked and static pieces too; the start cell left out";
    EXPECT_EQ(path.items[0].second, 1);
    EXPECT_EQ(path.items[2].second, 3);
    EXPECT_EQ(path.itemsByPosition.count(0), 0u);
    EXPECT_TRUE(rocket->GetItems(0, 0, -1, 0).items.empty());
    At(3, 0)->Unlock(nullptr);
}

TEST_F(RocketFlightTest, AFlightShorterThanTheBoardStillLetsItsPathGo) {
    // The pieces in columns 0 and 8 are four cells away, beyond this flight, yet they must not
    // stay locked when it ends.
    grid->gameConfig.rocketLengthToGo = 3;
    Load(LevelText(9, 1, {2, 3, 4, 5, 8, 2, 3, 4, 5}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(4, 0));
    ExpectCleanBoard();
}

TEST_F(RocketFlightTest, ALevelTooWideForTheRocketsReachLoadsAsAnEmptyBoard) {
    // One column more than the 20 cells a rocket flies.
    std::vector<int> cells(21, 2);
    cells[10] = 8;
    Load(LevelText(21, 1, cells));
    EXPECT_EQ(grid->gridWidth, 0);
    EXPECT_TRUE(grid->gridItems.empty());
    EXPECT_TRUE(Settle());
}

TEST_F(RocketFlightTest, HalvesAreBorrowedFromTheObjectPoolAndReturned) {
    Load(LevelText(3, 1, {2, 8, 3}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(1, 0));
    // Early in the flight, which takes 2 / 2.8 = 0.71 s here, so both halves are still out.
    Step(100);
    auto out = Halves(true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_LT(out[0]->transform().localPosition().x, 1.5f);
    ExpectCleanBoard();
    const size_t stored = StoredHalves();
    // Counts the halves in existence, in use or not; if it stays the same after a second flight,
    // the old ones were used again.
    const size_t made = Halves(false).size();
    EXPECT_GE(stored, 2u);
    EXPECT_EQ(stored, made) << "every half ever made is back";
    // The next rocket flies two of the same objects.
    Load(LevelText(3, 1, {2, 8, 3}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(1, 0));
    Step(100);
    EXPECT_EQ(StoredHalves(), stored - 2);
    EXPECT_EQ(Halves(false).size(), made) << "no new half was made";
    ExpectCleanBoard();
}

}  // namespace
}  // namespace Quorvel::testing
