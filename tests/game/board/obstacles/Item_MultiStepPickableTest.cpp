// Layered crates: one layer per hit, the last one with the piece; several picks in one tap only
// where allowed, and a disco ball's targets each take a layer.
#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_MultiStepPickable.h"

namespace Quorvel::testing {
namespace {

class MultiStepPickableTest : public ObstaclesTest {
protected:
    Item_MultiStepPickable* Crate(int x, int y) const { return Obstacle<Item_MultiStepPickable>(x, y); }
};

TEST_F(MultiStepPickableTest, EachBlastTakesOneLayerAndShowsTheNext) {
    // PICK with a 3-step crate in place of the balloon: a 4-blast touching it twice.
    Load(LevelText(3, 2, {2, 2, 48, 2, 3, 2}));
    ASSERT_TRUE(Settle());
    Item_MultiStepPickable* crate = Crate(1, 0);
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->BGSteps.size(), 3u);
    EXPECT_EQ(crate->BGRenderer->sprite, crate->BGSteps[0]);
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(crate->Step, 1);
    EXPECT_EQ(crate->BGRenderer->sprite, crate->BGSteps[1]);
    EXPECT_TRUE(crate->IsShown() && crate->contentContainer->activeSelf()) << "the next layer shows";
    EXPECT_FALSE(crate->isExploded) << "the next hit must reach it";
    EXPECT_EQ(SoundCount("item_box_layer_1"), 1);
    // Two more hits (explosions now) take the other layers; the last one takes the crate.
    crate->Explode();
    EXPECT_EQ(crate->BGRenderer->sprite, crate->BGSteps[2]);
    EXPECT_EQ(Count("removed:48"), 0);
    crate->Explode();
    EXPECT_EQ(Count("removed:48"), 1);
    EXPECT_EQ(SoundCount("item_box"), 1);
    ExpectCleanBoard();
}

TEST_F(MultiStepPickableTest, AMultiPickCrateLosesALayerPerTouchingBlockInOneTap) {
    // B B B / B 3x B: five blues blast (no rocket here), three of them touch the crate.
    BlastGroupsUpTo(5);
    Load(LevelText(3, 2, {2, 2, 48, 2, 2, 2}));
    ASSERT_TRUE(Settle());
    Crate(1, 0)->canBePickedMultiTimePerMove = true;
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(Count("removed:48"), 1) << "three layers in one tap";
    ExpectCleanBoard();
}

TEST_F(MultiStepPickableTest, ARedDiscoBallWithTwoTargetsNextToATwoStepCrateTakesBothLayers) {
    // Disco (0,0); reds at (1,0) left of the crate and (2,1) above it.
    Load(LevelText(3, 2, {12, 4, 3, 5, 59, 3}));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Crate(2, 0), nullptr);
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(Count("removed:59"), 0) << "the ball blasts its targets later";
    ASSERT_TRUE(Settle(10000));
    EXPECT_EQ(Count("removed:59"), 1);
    EXPECT_EQ(SoundCount("item_box_layer_1"), 1);
    EXPECT_EQ(SoundCount("item_box"), 1);
    ExpectCleanBoard();
}

TEST_F(MultiStepPickableTest, ACrateHeldByARocketInFlightStillTakesAPickAndThenTheRocketsHit) {
    // A horizontal rocket at (0,0) locks its row, the 2-step crate at (8,0) with it; while the
    // half is on its way, a blue pair above the crate blasts and takes a layer; the half then
    // takes the other one.
    std::vector<int> cells;
    for (int x = 0; x < 9; ++x) {
        cells.push_back(x == 0 ? 8 : x == 8 ? 59 : (x % 2 ? 4 : 5));
        cells.push_back(x >= 7 ? 2 : (x % 2 ? 6 : 7));
    }
    Load(LevelText(9, 2, cells));
    ASSERT_TRUE(Settle());
    Item_MultiStepPickable* crate = Crate(8, 0);
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(Tap(0, 0));
    Step(100);
    ASSERT_TRUE(crate->isLocked()) << "the rocket holds its path";
    ASSERT_TRUE(Tap(7, 1));
    EXPECT_EQ(crate->Step, 1);
    EXPECT_EQ(Count("removed:59"), 0);
    ASSERT_TRUE(Settle(10000));
    EXPECT_EQ(Count("removed:59"), 1);
    ExpectCleanBoard();
}

TEST_F(MultiStepPickableTest, ACrateBackFromThePoolStartsWithAllItsLayers) {
    Load(LevelText(2, 1, {59, 3}));
    ASSERT_TRUE(Settle());
    Item_MultiStepPickable* crate = Crate(0, 0);
    crate->Explode();
    crate->Explode();
    ASSERT_TRUE(crate->isSuspended);
    Step(2100);
    ASSERT_TRUE(grid->itemFactory->IsCached(crate));
    At(1, 0)->Suspend();
    auto* again = dynamic_cast<Item_MultiStepPickable*>(grid->CreateItem(ItemType::Pickable_2StepBox, 1, 0, true));
    ASSERT_EQ(again, crate) << "the pooled crate is handed out";
    EXPECT_EQ(again->Step, 0);
    EXPECT_EQ(again->BGRenderer->sprite, again->BGSteps[0]);
    again->Explode();
    EXPECT_FALSE(again->isSuspended) << "two hits again";
}

}  // namespace
}  // namespace Quorvel::testing
