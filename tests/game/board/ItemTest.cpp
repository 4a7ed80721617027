#include "game/board/Item.h"

#include "BoardTestSupport.h"

namespace Quorvel::testing {
namespace {

// Counts the hooks the base calls.
class ProbeItem : public Item {
public:
    int explodes = 0, moveStarts = 0, moveEnds = 0;
    void OnExplode() override {
        ++explodes;
        Item::OnExplode();
    }
    void OnMoveStarted() override { ++moveStarts; }
    void OnMoveFinished() override {
        ++moveEnds;
        Item::OnMoveFinished();
    }
};

constexpr ItemType kProbe = ItemType::Pickable_Cherry;

class ItemTest : public BoardTest {
protected:
    ItemTest() { StandIn<ProbeItem>(kProbe); }
    ProbeItem* Probe(int x, int y) { return dynamic_cast<ProbeItem*>(At(x, y)); }
};

TEST_F(ItemTest, KeepAliveHoldsTheCellsOfASuspendedPieceUntilTheLastRelease) {
    Load(RowLevel(2));
    ASSERT_TRUE(Settle());
    Item* block = At(0, 0);
    block->KeepAliveAfterSuspend();
    block->KeepAliveAfterSuspend();
    block->Suspend();
    EXPECT_FALSE(block->IsShown());
    EXPECT_TRUE(block->isStaticObject);
    EXPECT_TRUE(block->IsSuspenedButAlive());
    Frame();
    EXPECT_EQ(At(0, 0), block) << "nothing falls into its cell";
    block->DontKeepAliveAfterSuspend();
    EXPECT_EQ(At(0, 0), block);
    EXPECT_FALSE(grid->itemFactory->IsCached(block));
    block->DontKeepAliveAfterSuspend();
    EXPECT_NE(At(0, 0), block);
    EXPECT_TRUE(grid->itemFactory->IsCached(block));
    EXPECT_EQ(block->lockCount, 0);
}

TEST_F(ItemTest, ASuspendedPieceIsReusedOnlyAfterItsQuarantine) {
    Load(RowLevel(1));
    ASSERT_TRUE(Settle());
    Item* old = At(0, 0);
    old->Suspend();
    Item* soon = grid->CreateItem(ItemType::BlueBlock, 5, 13, true);
    EXPECT_NE(soon, old) << "a just-suspended piece may still be in use by an effect";
    Step(2100);
    Item* later = grid->CreateItem(ItemType::BlueBlock, 5, 13, true);
    EXPECT_EQ(later, old);
    EXPECT_FALSE(later->isSuspended);
    EXPECT_TRUE(later->IsShown());
    EXPECT_EQ(later->x, 5);
}

TEST_F(ItemTest, APieceEntersThePoolOnce) {
    Load(RowLevel(1));
    ASSERT_TRUE(Settle());
    Item* block = At(0, 0);
    block->Suspend();
    grid->itemFactory->CacheItem(block);
    Step(2100);
    size_t copies = 0;
    for (const auto& r : grid->itemFactory->itemsCache[ItemType::BlueBlock]) copies += r.get() == block;
    EXPECT_EQ(copies, 1u);
}

TEST_F(ItemTest, ADestroyedPieceReleasedByAnEffectNeverEntersThePool) {
    Load(RowLevel(1));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> held(At(0, 0));
    held->KeepAliveAfterSuspend();
    held->Lock(nullptr);
    held->Suspend();
    // The piece destroys its own object on suspension, as a disco ball does; the effect that
    // still holds it lets go in the same frame and in a later one.
    held->gameObject().Destroy();
    held->Unlock(nullptr);
    held->DontKeepAliveAfterSuspend();
    held->Explode();
    EXPECT_FALSE(grid->itemFactory->IsCached(held.get()));
    Frame();
    EXPECT_FALSE(held) << "the handle reads as absent";
    if (Item* h = held.get()) h->DontKeepAliveAfterSuspend();
    Step(2500);
    Item* fresh = grid->CreateItem(ItemType::BlueBlock, 3, 13, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsGone());
    for (const auto& [type, list] : grid->itemFactory->itemsCache)
        for (const auto& r : list) EXPECT_TRUE(r.IsAlive());
}

// A wobble is stopped only by whoever started it; a piece that leaves the board meanwhile must
// not go on wobbling unseen, or the board never comes to rest.
TEST_F(ItemTest, APieceOffTheBoardDoesNotWobble) {
    struct Case {
        const char* name;
        bool shakeBeforeSuspend;
    };
    for (const Case& c : {Case{"wobbling when taken", true}, Case{"asked to wobble once taken", false}}) {
        SCOPED_TRACE(c.name);
        Load(RowLevel(2));
        ASSERT_TRUE(Settle());
        Item* block = At(0, 0);
        block->KeepAliveAfterSuspend();  // held by an effect, as a disco ball holds its targets
        if (c.shakeBeforeSuspend) {
            block->StartShake();
            Step(100);
            ASSERT_TRUE(block->isShaking);
        }
        block->Suspend();
        if (!c.shakeBeforeSuspend) block->StartShake();
        EXPECT_FALSE(block->isShaking);
        block->DontKeepAliveAfterSuspend();
        EXPECT_TRUE(grid->itemFactory->IsCached(block));
        EXPECT_TRUE(Settle(5000)) << "no wobble runs on in the pool";
    }
}

TEST_F(ItemTest, MovingAgainDuringAMoveKeepsOneLock) {
    Load(LevelText(1, 6, {3, 2, 4, 5, 6, 7}));
    ASSERT_TRUE(Settle());
    Item* top = At(0, 5);
    for (int y = 0; y < 5; ++y) At(0, y)->Suspend();
    Frame();
    ASSERT_TRUE(top->IsMoving());
    EXPECT_EQ(top->lockCount, 1);
    EXPECT_EQ(top->y, 0);
    // Sent back up while still falling, into a cell a newcomer leaves.
    At(0, 3)->Suspend();
    ASSERT_TRUE(top->Move(0, 3, true, 1, true));
    EXPECT_EQ(top->lockCount, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(top->lockCount, 0);
}

TEST_F(ItemTest, CreationOnItsOwnCellLocksAndUnlocksInTheCallAndAsksForAPass) {
    // The cell under the static box is never filled, so the probe can be made there.
    Load(LevelText(1, 2, {0, ToInt(kStaticBox)}));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(At(0, 0), nullptr);
    ASSERT_FALSE(grid->processingItems);
    auto* made = dynamic_cast<ProbeItem*>(grid->CreateItem(kProbe, 0, 0, false));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(At(0, 0), made);
    EXPECT_EQ(made->lockCount, 0);
    EXPECT_EQ(made->moveStarts, 1);
    EXPECT_EQ(made->moveEnds, 1);
    EXPECT_TRUE(grid->processingItems);
}

TEST_F(ItemTest, AFiveCellFallUnlocksAtSixtyPercentOfItsSettleAndRestsAfterIt) {
    Load(LevelText(1, 6, {3, 4, 5, 6, 7, 2}));
    ASSERT_TRUE(Settle());
    Item* top = At(0, 5);
    for (int y = 0; y < 5; ++y) At(0, y)->Suspend();
    Frame();  // the pass starts the fall
    ASSERT_TRUE(top->IsMoving());
    const double start = Now();
    double unlockedAt = -1, restAt = -1;
    while (Now() - start < 1) {
        Frame();
        if (unlockedAt < 0 && !top->isLocked()) unlockedAt = Now() - start;
        if (restAt < 0 && top->content()->localPosition().Length() < 1e-6f) restAt = Now() - start;
    }
    // 5 / 30 / 0.7 for the drop, then 0.1 / 0.7 for the settle, unlocking at 60 % of it.
    EXPECT_NEAR(unlockedAt, 5.0 / 30 / 0.7 + 0.6 * 0.1 / 0.7, kFrame + 1e-6);
    EXPECT_NEAR(restAt, 5.0 / 30 / 0.7 + 0.1 / 0.7, kFrame + 1e-6);
}

TEST_F(ItemTest, ExplodeRunsOnceAndUnlockStopsAtZero) {
    Load(LevelText(2, 1, {ToInt(kProbe), 2}));
    ProbeItem* p = Probe(0, 0);
    ASSERT_NE(p, nullptr);
    int exploded = 0;
    p->OnExploded.Connect(grid, [&](Item*) { ++exploded; });
    p->Explode();
    p->Explode();
    EXPECT_EQ(p->explodes, 1);
    EXPECT_EQ(exploded, 1);
    EXPECT_FALSE(p->contentContainer->activeSelf()) << "the base explosion hides the content";
    p->Unlock(nullptr);
    EXPECT_EQ(p->lockCount, 0);
    p->Lock(nullptr);
    p->Lock(nullptr);
    EXPECT_FALSE(p->collider->enabled());
    p->Unlock(nullptr);
    EXPECT_FALSE(p->collider->enabled()) << "collider back only at 0";
    p->Unlock(nullptr);
    EXPECT_TRUE(p->collider->enabled());
}

TEST_F(ItemTest, APieceThatFillsNoSpaceMovesOntoAnOccupiedCellAndClaimsNothing) {
    Load(LevelText(2, 1, {2, 3}));
    Item* overlay = grid->CreateItem(kOverlay, 0, 0, true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(TypeAt(0, 0), 2);
    EXPECT_TRUE(overlay->Move(1, 0, false, 1, true));
    EXPECT_EQ(overlay->x, 1);
    EXPECT_EQ(TypeAt(1, 0), 3);
    EXPECT_TRUE(overlay->managedCells.empty());
}

TEST_F(ItemTest, MovingOntoAFilledCellIsRefused) {
    Load(LevelText(2, 1, {2, 3}));
    Item* blue = At(0, 0);
    EXPECT_FALSE(blue->Move(1, 0, false, 1, true));
    EXPECT_EQ(blue->x, 0);
    EXPECT_EQ(At(0, 0), blue);
    EXPECT_TRUE(blue->Move(0, 0, true, 1, true)) << "its own anchor";
}

TEST_F(ItemTest, InitResetsAReusedPieceOnly) {
    Load(RowLevel(1));
    ASSERT_TRUE(Settle());
    Item* block = At(0, 0);
    block->isCollectable = false;
    block->SetIsExploded();
    block->Lock(nullptr);
    block->OnExploded.Connect([](Item*) {}).Release();
    block->Suspend();
    Step(2100);
    Item* again = grid->CreateItem(ItemType::BlueBlock, 0, 13, true);
    ASSERT_EQ(again, block);
    EXPECT_TRUE(again->isCollectable);
    EXPECT_FALSE(again->isExploded);
    EXPECT_EQ(again->lockCount, 0);
    EXPECT_EQ(again->OnExploded.handlerCount(), 0u);
    EXPECT_EQ(again->transform().localScale(), engine::Vec3::One());
}


// The group search marks what it has taken in; the marks of one search must not hide members from
// the next, and what the caller already holds counts as taken in (and is not walked through).
TEST_F(ItemTest, GroupSearchesRepeatAndRespectWhatTheSetAlreadyHolds) {
    // Columns left to right, each bottom to top: a blue ring with a red centre, blue arm at (3,1).
    Load(LevelText(4, 3, {2, 2, 2, 2, 3, 2, 2, 2, 2, 3, 2, 3}));
    ASSERT_TRUE(Settle());
    auto positions = [](const std::vector<Item*>& set) {
        std::vector<std::pair<int, int>> out;
        for (const Item* i : set) out.push_back({i->x, i->y});
        return out;
    };
    Item* start = At(0, 0);
    const std::vector<std::pair<int, int>> ring = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {3, 1}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("search " + std::to_string(round));
        std::vector<Item*> group;
        EXPECT_EQ(start->GetSameTypeCountAroundRecursive(start, group), 9);
        EXPECT_EQ(positions(group), ring);
    }
    // A caller holding (0,2) and (2,0): the walk goes round the other way and stops at them.
    std::vector<Item*> held = {At(0, 2), At(2, 0)};
    EXPECT_EQ(start->GetSameTypeCountAroundRecursive(start, held), 3);
    EXPECT_EQ(positions(held), (std::vector<std::pair<int, int>>{{0, 2}, {2, 0}, {0, 0}, {0, 1}, {1, 0}}));
    std::vector<Item*> self = {start};
    EXPECT_EQ(start->GetSameTypeCountAroundRecursive(start, self), 8) << "the start itself is not counted twice";
}

}  // namespace
}  // namespace Quorvel::testing
