// Bears are collected when a fall ends on the lowest playable row of their column, holes below
// included; explosions pass them by.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_PickableOnGround.h"

namespace Quorvel::testing {
namespace {

class PickableOnGroundTest : public SpawnersTest {};

TEST_F(PickableOnGroundTest, ABearLandingOnTheLowestPlayableRowIsCollected) {
    // Column 0 is # # B Bear R from the bottom: its ground is row 2.
    Load(Fixture("bear"));
    ASSERT_TRUE(Settle());
    auto* bear = Piece<Item_Bear>(ItemType::PickableOnGround_Bear);
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->y, 3) << "resting above the ground is not landing";
    EXPECT_EQ(Reached(ItemType::PickableOnGround_Bear), 0);
    engine::Ref<Item> ref(bear);

    ASSERT_TRUE(Tap(0, 2));
    ASSERT_TRUE(StepUntil([&] { return !ref || bear->isSuspended; }));
    EXPECT_EQ(bear->y, 2);
    EXPECT_EQ(bear->groundY, 2);
    EXPECT_EQ(Reached(ItemType::PickableOnGround_Bear), 1);
    EXPECT_EQ(SoundCount(SpawnerCatalogue::kBearSound), 1);
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(PickableOnGroundTest, TheLandingSquashesTheBearBeforeItGoes) {
    Load(Fixture("bear"));
    ASSERT_TRUE(Settle());
    auto* bear = Piece<Item_Bear>(ItemType::PickableOnGround_Bear);
    ASSERT_NE(bear, nullptr);
    ASSERT_TRUE(Tap(0, 2));
    ASSERT_TRUE(StepUntil([&] { return bear->isLocked() && bear->y == 2 && !bear->isMoving; }));
    // Locked for the squash; nothing may tap or move it.
    const double landed = Now();
    ASSERT_TRUE(StepUntil([&] { return bear->isSuspended; }, 1000));
    EXPECT_NEAR(Now() - landed, Item_PickableOnGround::kSquashSeconds, 2 * kFrame);
}

TEST_F(PickableOnGroundTest, ABearPlacedOnItsGroundIsCollectedAtOnce) {
    // Two bears stacked on the ground of their column.
    Load(LevelText(2, 3, {71, 71, 3, 5, 4, 5}, R"("goals":[{"type":71,"count":2}])"));
    ASSERT_TRUE(StepUntil([&] { return Reached(ItemType::PickableOnGround_Bear) == 1; }, 300));
    // The upper bear falls onto the ground next.
    ASSERT_TRUE(StepUntil([&] { return Reached(ItemType::PickableOnGround_Bear) == 2; }, 2000));
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(PickableOnGroundTest, ARocketPassesABearBy) {
    // R Bear above the ground row; a horizontal rocket beside the bear.
    Load(LevelText(3, 3, {3, 71, 4, 5, 8, 6, 4, 2, 5}, R"("goals":[{"type":71,"count":1}])"));
    ASSERT_TRUE(Settle());
    auto* bear = Piece<Item_Bear>(ItemType::PickableOnGround_Bear);
    ASSERT_NE(bear, nullptr);
    ASSERT_TRUE(Tap(1, 1));
    ASSERT_TRUE(Settle(10000));
    EXPECT_EQ(At(0, 1), bear);
    EXPECT_FALSE(bear->isExploded);
    EXPECT_TRUE(bear->contentContainer->activeSelf());
    EXPECT_EQ(Reached(ItemType::PickableOnGround_Bear), 0);
    ExpectConsistent();
}

TEST_F(PickableOnGroundTest, ABearBackFromThePoolFindsTheGroundOfItsNewBoard) {
    // Collected on row 2 above two holes...
    Load(Fixture("bear"));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> first(Piece<Item_Bear>(ItemType::PickableOnGround_Bear));
    ASSERT_TRUE(Tap(0, 2));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Reached(ItemType::PickableOnGround_Bear), 1);
    Step(ItemFactory::kCacheDelaySeconds * 1000 + 100);
    // ...and handed out again in the same column of a board without holes, resting on row 2.
    Load(LevelText(2, 4, {2, 3, 71, 4, 5, 6, 2, 3}, R"("goals":[{"type":71,"count":1}])"));
    auto* bear = Piece<Item_Bear>(ItemType::PickableOnGround_Bear);
    ASSERT_EQ(bear, first.get()) << "the same bear, reused";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(At(0, 2), bear) << "row 2 is no ground here";
    EXPECT_EQ(Reached(ItemType::PickableOnGround_Bear), 0);
}

}  // namespace
}  // namespace Quorvel::testing
