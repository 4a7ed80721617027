// The balloon thrower: a pick throws a balloon onto a block, which leaves the board when the
// balloon lands in its cell; no more balloons fly than the goal still needs beyond those on the
// board and in the air; a block already under a balloon is not aimed at again.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_BalloonThrower.h"
#include "game/shell/ObjectThrower.h"

namespace Quorvel::testing {
namespace {

class BalloonThrowerTest : public SpawnersTest {
protected:
    Item_BalloonThrower* Thrower() const { return Piece<Item_BalloonThrower>(ItemType::BalloonThrower); }
    // Thrown balloons still showing (a landed one hides its look and goes a little later).
    int BalloonsInTheAir() const {
        int n = 0;
        for (ObjectThrower* t : world->FindObjectsOfType<ObjectThrower>())
            if (!t->gameObject().IsDestroying() && !t->objectToDeactive.empty() && t->objectToDeactive[0]->activeSelf()) ++n;
        return n;
    }
};

TEST_F(BalloonThrowerTest, APickThrowsABalloonThatTakesTheCellOfItsBlock) {
    Load(Fixture("spawn"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Thrower(), nullptr);
    EXPECT_FALSE(Thrower()->isRightSide);

    // The blue pair beside the thrower.
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 1);
    const std::vector<Item*> held = Locked();
    ASSERT_EQ(held.size(), 1u);
    Item* block = held[0];
    ASSERT_TRUE(block->isBlock());
    const int bx = block->x, by = block->y;
    const int blockType = ToInt(block->itemType);
    events.clear();

    ASSERT_TRUE(Settle());
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 0);
    EXPECT_EQ(OnBoard(ItemType::Pickable_Balloon), 1);
    EXPECT_EQ(Count("removed:" + std::to_string(blockType)), 1) << "the block under the balloon left the board";
    EXPECT_EQ(Count("created:34"), 1);
    Item* balloon = grid->GetItemsOfType(ItemType::Pickable_Balloon)[0];
    EXPECT_TRUE(balloon->contentContainer->activeSelf());
    EXPECT_FALSE(balloon->isLocked());
    EXPECT_EQ(balloon->x, bx);
    EXPECT_LE(balloon->y, by) << "balloons fall like blocks";
    EXPECT_EQ(Reached(ItemType::Pickable_Balloon), 0);
    EXPECT_EQ(BalloonsInTheAir(), 0);
    ExpectConsistent();
}

TEST_F(BalloonThrowerTest, NoMoreBalloonsFlyThanTheGoalStillNeeds) {
    // Goal 3 with two balloons on the board: one throw, then nothing while it flies.
    Load(LevelText(4, 3, {96, 0, 34, 0, 0, 34, 2, 3, 4, 5, 6, 7}, R"("goals":[{"type":34,"count":3}])"));
    ASSERT_TRUE(Settle());
    Item_BalloonThrower* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    ASSERT_EQ(OnBoard(ItemType::Pickable_Balloon), 2);

    thrower->Explode();
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 1);
    EXPECT_EQ(BalloonsInTheAir(), 1);
    Frame();
    thrower->Explode();
    thrower->OnPicked();
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 1);
    EXPECT_EQ(BalloonsInTheAir(), 1);
    EXPECT_EQ(Locked().size(), 1u);

    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnBoard(ItemType::Pickable_Balloon), 3);
    thrower->Explode();
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 0) << "three on the board: enough";
    EXPECT_TRUE(thrower->IsShown()) << "hits never remove the thrower";
    EXPECT_EQ(At(0, 0), thrower);
}

TEST_F(BalloonThrowerTest, TwoBalloonsInTheAirAimAtTwoBlocks) {
    Load(LevelText(4, 2, {96, 0, 0, 0, 2, 3, 4, 5}, R"("goals":[{"type":34,"count":5}])"));
    ASSERT_TRUE(Settle());
    Item_BalloonThrower* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    // Both draws take the first candidate: the second throw must not find the first's block.
    BoardRandom::Script({0, 0});
    thrower->Explode();
    thrower->Explode();
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 2);
    EXPECT_EQ(Locked().size(), 2u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnBoard(ItemType::Pickable_Balloon), 2);
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 0);
    ExpectConsistent();
}

TEST_F(BalloonThrowerTest, AThrowerInTheRightHalfFacesLeftAndThrowsFromThatSide) {
    Load(LevelText(4, 2, {2, 3, 4, 5, 96, 0, 0, 0}, R"("goals":[{"type":34,"count":5}])"));
    ASSERT_TRUE(Settle());
    Item_BalloonThrower* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    EXPECT_TRUE(thrower->isRightSide);
    engine::GameObject* art = thrower->contentContainer->child(0);
    EXPECT_LT(art->transform().localScale().x, 0);
    // The balloon leaves from the mirrored cup, over the left cell of the thrower.
    EXPECT_LT(thrower->BalloonStartPosition->transform().position().x, 2.5f);
    thrower->Explode();
    const auto flying = world->FindObjectsOfType<ObjectThrower>();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->gameObject().name(), SpawnerCatalogue::kRightSideBalloon);
}

TEST_F(BalloonThrowerTest, ABlockHitWhileItsBalloonFliesStillGivesWayToTheBalloon) {
    // T T Rv G / T T B R: the balloon is aimed at the blue, then the rocket above it goes off.
    Load(LevelText(4, 2, {96, 0, 0, 0, 2, 9, 3, 4}, R"("goals":[{"type":34,"count":3}])"));
    ASSERT_TRUE(Settle());
    BoardRandom::Script({0});  // the first idle block from the bottom left: the blue
    Thrower()->Explode();
    ASSERT_EQ(Locked().size(), 1u);
    ASSERT_EQ(Locked()[0], At(2, 0));
    Frame();
    At(2, 1)->Explode();
    ASSERT_TRUE(Settle(10000));
    EXPECT_EQ(Count("removed:2"), 1) << "the blue left the board once";
    ASSERT_EQ(OnBoard(ItemType::Pickable_Balloon), 1);
    EXPECT_EQ(grid->GetItemsOfType(ItemType::Pickable_Balloon)[0]->x, 2);
    EXPECT_EQ(Item_BalloonThrower::pendingBalloonCount, 0);
    EXPECT_EQ(BalloonsInTheAir(), 0);
    ExpectConsistent();
}

TEST_F(BalloonThrowerTest, ABoardReloadedWhileABalloonFliesLeavesNoBalloonBehind) {
    Load(Fixture("spawn"));
    ASSERT_TRUE(Settle());
    Thrower()->Explode();
    Frame();
    Load(LevelText(2, 1, {2, 3}));
    Step(2000);
    EXPECT_TRUE(world->FindObjectsOfType<ObjectThrower>().empty());
    ExpectConsistent();
}

}  // namespace
}  // namespace Quorvel::testing
