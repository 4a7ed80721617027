/*
 * Sets bombs off by a tap or by a rocket and checks which pieces of the square around them are
 * hit, in what order, and how long they are held. A blast hits its pieces at once but keeps them
 * and the bomb in place for 0.3 s, so the board refills only after that. The square is gathered by
 * GetItemsInSquare, which the last test calls directly without any blast.
 */
#include "game/board/pieces/Item_Bomb.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 1.0 / 120 + 1e-6;

class BombTest : public SpecialsTest {};

// BOMB-CORNER: the bomb at (0,0) of a 3 x 3 board.
TEST_F(BombTest, ACornerBombHitsTheThreeCellsOnTheBoardAndHoldsThem) {
    Load(LevelText(3, 3, {10, 2, 3, 4, 5, 6, 7, 2, 3}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> bomb(At(0, 0));
    const std::vector<engine::Ref<Item>> hit{At(0, 1), At(1, 0), At(1, 1)};
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_EQ(removals.size(), 3u);
    // The pairs read (0, 1), (1, 0), (1, 1): column by column, and within a column from the bottom
    // up.
    EXPECT_EQ((std::vector<int>{removals[0].x, removals[0].y, removals[1].x, removals[1].y, removals[2].x, removals[2].y}),
              (std::vector<int>{0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(sounds, std::vector<std::string>{"item_special_bomb"});
    StepTo(0.3 - 0.02);
    for (const auto& r : hit) EXPECT_TRUE(r->IsSuspenedButAlive());
    EXPECT_FALSE(bomb->isSuspended);
    StepTo(0.3 + kTol);
    for (const auto& r : hit) EXPECT_FALSE(r->IsSuspenedButAlive()) << "released together";
    EXPECT_TRUE(bomb->isSuspended);
    EXPECT_TRUE(grid->itemFactory->IsCached(bomb.get()));
    ExpectCleanBoard();
}

// BOMB-CHAIN: Bm Bm O / G B P / R Rv Y; the vertical rocket sets the top-middle bomb off.
TEST_F(BombTest, ABombInTheSquareGoesOffAChainLinkLaterAndTheFirstIsNotSetOffAgain) {
    Load(LevelText(3, 3, {3, 4, 10, 9, 2, 10, 5, 6, 7}));
    ASSERT_TRUE(Settle());
    std::vector<double> firstBlasts, secondBlasts;
    auto* first = At(1, 2);
    auto* second = At(0, 2);
    first->OnExploded.Connect(first, [&](Item*) { firstBlasts.push_back(Since()); });
    second->OnExploded.Connect(second, [&](Item*) { secondBlasts.push_back(Since()); });
    Mark();
    ASSERT_TRUE(Tap(1, 0));
    StepTo(1.5);
    ASSERT_EQ(firstBlasts.size(), 1u);
    ASSERT_EQ(secondBlasts.size(), 1u);
    EXPECT_NEAR(firstBlasts[0], 0.5 / 2.8, kTol) << "the rocket half reaches it";
    // The first bomb goes off at 0.5 / 2.8 = 0.179 s and the second at about 0.379 s. With a hold
    // of 0.3 s the first is still in its cell then, inside the second one's square, so the single
    // entry in firstBlasts shows that it was passed over.
    EXPECT_NEAR(secondBlasts[0] - firstBlasts[0], 0.2, kTol);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "item_special_bomb"), 2);
    ExpectCleanBoard();
}

TEST_F(BombTest, WithRangeZeroItStillSoundsAndHoldsItselfButHitsNothing) {
    Load(LevelText(3, 1, {2, 10, 3}));
    ASSERT_TRUE(Settle());
    // With range 0 the square shrinks to the bomb's own cell, so the blocks on both sides must
    // stay.
    grid->gameConfig.bombExplodeRange = 0;
    engine::Ref<Item> bomb(At(1, 0));
    Mark();
    ASSERT_TRUE(Tap(1, 0));
    EXPECT_EQ(sounds, std::vector<std::string>{"item_special_bomb"});
    StepTo(0.28);
    EXPECT_TRUE(bomb->isLocked());
    EXPECT_FALSE(bomb->isSuspended);
    StepTo(0.3 + kTol);
    EXPECT_TRUE(bomb->isSuspended);
    EXPECT_EQ(RemovalsOf(2) + RemovalsOf(3), 0);
    ExpectCleanBoard();
}

TEST_F(BombTest, APiecePartlyInsideTheSquareIsHitOnce) {
    ItemSettings wide;
    wide.width = 2;
    wide.height = 2;
    wide.staticObject = true;
    StandIn<CountingItem>(ItemType::Pickable_MagicianHat, wide);
    // The bomb at (0,0); the hat over (1..2, 0..1) meets the square at two cells.
    Load(LevelText(3, 2, {10, 2, 49, 0, 0, 0}));
    ASSERT_TRUE(Settle());
    auto* hat = dynamic_cast<CountingItem*>(At(1, 0));
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(Tap(0, 0));
    // The square covers (0..1, 0..1) and meets the hat at (1, 0) and (1, 1). Hitting cell by cell
    // would give 2 here.
    EXPECT_EQ(hat->hits, 1);
    ASSERT_TRUE(Settle());
    // Every lock the blast took on the hat must have been given back, or it would stay held for
    // good.
    EXPECT_EQ(hat->lockCount, 0);
}

TEST_F(BombTest, TheSquareIsGatheredColumnByColumnBottomToTopOncePerPiece) {
    ItemSettings tall;
    tall.height = 2;
    tall.staticObject = true;
    StandIn(ItemType::Pickable_Cherry, tall);
    Load(LevelText(3, 3, {2, 53, 0, 3, 10, 4, 5, 6, 7}));
    ASSERT_TRUE(Settle());
    std::vector<std::pair<int, int>> at;
    // The last argument is the piece to leave out, here the bomb in the middle. The tall piece
    // fills (0, 1) and (0, 2) but is listed once, at its anchor, so nine cells give 9 - 1 - 1 = 7
    // entries.
    for (Item* i : Item_Bomb::GetItemsInSquare(*grid, 1, 1, 1, At(1, 1))) at.emplace_back(i->x, i->y);
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
}

}  // namespace
}  // namespace Quorvel::testing
