// The lock and the gem box over several moves: a lock opened in one move closes at the end of the
// next unless hit again; a gem box opens and closes every move and only goes while open.
#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_GemBox.h"
#include "game/board/pieces/obstacles/Item_Lock.h"

namespace Quorvel::testing {
namespace {

class LockTest : public ObstaclesTest {
protected:
    // LOCK-GEM: B B R R / L Y G Gb: the blue pair touches the lock, the red pair the gem box.
    // New blocks are yellow, so the pairs stay the only moves near them.
    void LoadLockGem() {
        Load(Fixture("lock_gem"));
        grid->availableRandomBlockColors = {ItemType::YellowBlock};
        ASSERT_TRUE(Settle());
        lock = Obstacle<Item_Lock>(0, 0);
        gem = Obstacle<Item_GemBox>(3, 0);
        ASSERT_TRUE(lock && gem);
    }
    // A move that does not touch the lock: a green pair made next to it, diagonally.
    void NeutralMove() {
        ASSERT_NE(grid->CreateItem(ItemType::GreenBlock, 1, 1, true), nullptr);
        ASSERT_NE(grid->CreateItem(ItemType::GreenBlock, 2, 1, true), nullptr);
        ASSERT_NE(grid->CreateItem(ItemType::PurpleBlock, 1, 0, true), nullptr);
        ASSERT_NE(grid->CreateItem(ItemType::OrangeBlock, 0, 1, true), nullptr);
        ASSERT_NE(grid->CreateItem(ItemType::OrangeBlock, 3, 1, true), nullptr);
        ASSERT_NE(grid->CreateItem(ItemType::OrangeBlock, 2, 0, true), nullptr);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Tap(1, 1));
        ASSERT_TRUE(Settle());
    }
    Item_Lock* lock = nullptr;
    Item_GemBox* gem = nullptr;
};

TEST_F(LockTest, ALockOpenedInOneMoveClosesAfterTheNextUnlessHitAgain) {
    LoadLockGem();
    EXPECT_FALSE(lock->isOpened);
    EXPECT_TRUE(lock->animator->IsInState("Lock_Close"));
    ASSERT_TRUE(Tap(0, 1));  // move 1 hits the lock
    EXPECT_TRUE(lock->isOpened);
    EXPECT_EQ(SoundCount("item_lock_openclose"), 1);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(lock->isOpened) << "open for the rest of the move that opened it";
    EXPECT_FALSE(lock->justOpened);
    EXPECT_TRUE(lock->animator->GetBool("Open"));
    NeutralMove();  // move 2 does not hit it
    EXPECT_FALSE(lock->isOpened) << "closed when the board came to rest after the next move";
    EXPECT_FALSE(lock->animator->GetBool("Open"));
    EXPECT_EQ(SoundCount("item_lock_openclose"), 2);
    EXPECT_FALSE(lock->isExploded) << "a closed lock must take the next hit";
    EXPECT_EQ(Count("removed:54"), 0);
}

TEST_F(LockTest, AnOpenLockHitInTheNextMoveGoes) {
    LoadLockGem();
    ASSERT_TRUE(Tap(0, 1));
    ASSERT_TRUE(Settle());
    // Move 2: a new blue pair on the lock.
    ASSERT_NE(grid->CreateItem(ItemType::BlueBlock, 0, 1, true), nullptr);
    ASSERT_NE(grid->CreateItem(ItemType::BlueBlock, 1, 1, true), nullptr);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(0, 1));
    EXPECT_EQ(Count("removed:54"), 1);
    EXPECT_EQ(SoundCount("lock_blast"), 1);
    ExpectCleanBoard();
}

TEST_F(LockTest, TwoHitsInOneMoveOpenAndRemoveALock) {
    LoadLockGem();
    lock->Explode();
    EXPECT_TRUE(lock->isOpened);
    lock->Explode();
    EXPECT_EQ(Count("removed:54"), 1);
}

TEST_F(LockTest, AGemBoxThatStartsOpenIsClosedAfterTheFirstMoveAndAHitWhileClosedChangesNothing) {
    LoadLockGem();
    EXPECT_TRUE(gem->isOpened) << "61 starts open";
    EXPECT_TRUE(gem->openLook->activeSelf());
    ASSERT_TRUE(Tap(0, 1));  // move 1, away from the gem box
    EXPECT_FALSE(gem->isOpened);
    EXPECT_EQ(SoundCount("gembox_door"), 1);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(gem->isOpened);
    EXPECT_TRUE(gem->closedLook->activeSelf());
    // Move 2: the red pair hits it while closed; the move then opens it.
    ASSERT_TRUE(Tap(2, 1));
    EXPECT_EQ(Count("removed:61"), 0);
    EXPECT_EQ(SoundCount("gembox_pick"), 0);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(gem->isOpened);
    // While open, any hit takes it; it counts for the gem box goal.
    gem->Explode();
    EXPECT_EQ(Count("removed:61"), 1);
    EXPECT_EQ(Reached(ItemType::Pickable_GemBox), 1);
    EXPECT_EQ(SoundCount("gembox_pick"), 1);
}

TEST_F(LockTest, APlainGemBoxStartsClosedAndAReusedOpenedOneStartsOpen) {
    Load(LevelText(2, 1, {55, 61}));
    ASSERT_TRUE(Settle());
    auto* closed = Obstacle<Item_GemBox>(0, 0);
    auto* opened = Obstacle<Item_GemBox>(1, 0);
    EXPECT_FALSE(closed->isOpened);
    EXPECT_TRUE(opened->animator->GetBool("Open"));
    opened->Explode();
    Step(2100);
    ASSERT_TRUE(grid->itemFactory->IsCached(opened));
    auto* again = dynamic_cast<Item_GemBox*>(grid->CreateItem(ItemType::Pickable_GemBoxOpened, 1, 0, true));
    ASSERT_EQ(again, opened);
    EXPECT_TRUE(again->isOpened);
}

}  // namespace
}  // namespace Quorvel::testing
