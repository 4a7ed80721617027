// Bowling: pins fly out one per explosion and count for the BowlingItem goal, the lane goes once
// its last pin has dropped off the board, and once the goal is complete it stays; blasts next to
// it pick nothing. The bowling ball goes with one explosion and ignores blasts.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_Bowling.h"

namespace Quorvel::testing {
namespace {

class BowlingTest : public SpawnersTest {
protected:
    // Bw Bw B / Bw Bw B / R R Y: a blue pair on its right, a red pair under it.
    void LoadLane(int goal) {
        Load(LevelText(3, 3, {3, 87, 0, 3, 0, 0, 5, 2, 2}, R"("goals":[{"type":88,"count":)" + std::to_string(goal) + "}]"));
        ASSERT_TRUE(Settle());
    }
    Item_Bowling* Lane() const { return Piece<Item_Bowling>(ItemType::Bowling); }
};

TEST_F(BowlingTest, ExplosionsThrowItsPinsAndTheLaneGoesWhenTheLastHasFallen) {
    LoadLane(10);
    Item_Bowling* lane = Lane();
    ASSERT_NE(lane, nullptr);
    const size_t pins = lane->Items.size();
    ASSERT_GE(pins, 2u);
    engine::Ref<Item> ref(lane);

    // Blasts next to the lane pick nothing.
    ASSERT_TRUE(Tap(2, 1));
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Reached(ItemType::BowlingItem), 0);
    EXPECT_EQ(lane->Items.size(), pins);

    for (size_t hit = 1; hit < pins; ++hit) lane->Explode();
    EXPECT_EQ(Reached(ItemType::BowlingItem), static_cast<int>(pins) - 1);
    EXPECT_EQ(At(0, 1), lane) << "it stands while a pin is left";
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(ref);

    lane->Explode();
    EXPECT_EQ(Reached(ItemType::BowlingItem), static_cast<int>(pins));
    EXPECT_TRUE(lane->isExploded);
    EXPECT_NE(At(0, 1), lane) << "its cells are free at once";
    Step(500);
    EXPECT_TRUE(ref) << "the last pin is still falling";
    Step(600);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SoundCount("bowling"), static_cast<int>(pins));
    ExpectConsistent();
}

TEST_F(BowlingTest, WithItsGoalCompleteItOnlySoundsAndStays) {
    LoadLane(2);
    Item_Bowling* lane = Lane();
    ASSERT_NE(lane, nullptr);
    const size_t pins = lane->Items.size();
    for (int hit = 0; hit < 6; ++hit) lane->Explode();
    EXPECT_EQ(Reached(ItemType::BowlingItem), 2);
    EXPECT_EQ(lane->Items.size(), pins - 2);
    EXPECT_EQ(SoundCount("bowling"), 6);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(At(0, 1), lane);
    EXPECT_EQ(At(1, 2), lane);
    EXPECT_FALSE(lane->isExploded);
}

TEST_F(BowlingTest, ARocketThroughTheLaneThrowsOnePin) {
    // Rv on the lane's column: its upper half runs through the lane.
    Load(LevelText(2, 4, {9, 87, 0, 5, 6, 0, 0, 4}, R"("goals":[{"type":88,"count":5}])"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Lane(), nullptr);
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle(10000));
    EXPECT_EQ(Reached(ItemType::BowlingItem), 1);
    ASSERT_NE(Lane(), nullptr);
    ExpectConsistent();
}

TEST_F(BowlingTest, TheBowlingBallGoesWithOneExplosionAndIgnoresBlasts) {
    // The ball with a blue pair beside it.
    Load(LevelText(2, 3, {89, 2, 4, 5, 2, 3}, R"("goals":[{"type":89,"count":1}])"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(TypeAt(0, 0), 89);
    ASSERT_TRUE(Tap(1, 1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnBoard(ItemType::BowlingBall), 1) << "a blast beside it is no hit";
    Item* ball = grid->GetItemsOfType(ItemType::BowlingBall)[0];
    ball->Explode();
    EXPECT_EQ(SoundCount("item_bowlingball"), 1);
    EXPECT_TRUE(ball->isSuspended);
    EXPECT_EQ(Reached(ItemType::BowlingBall), 1);
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

}  // namespace
}  // namespace Quorvel::testing
