// The potato farm: every touching blasted block and every explosion gives up a potato while the
// potato goal still needs more than are on their way; the farm goes with its last potato, or with
// the next hit once the goal is complete; a potato answers for the level's pending work until it
// has collected itself, also after its farm has gone.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_CarrotAndPotato.h"
#include "game/board/pieces/spawners/Item_PotatoFarm.h"

namespace Quorvel::testing {
namespace {

class PotatoFarmTest : public SpawnersTest {
protected:
    Item_PotatoFarm* Farm() const { return Piece<Item_PotatoFarm>(ItemType::PotatoFarm); }
};

TEST_F(PotatoFarmTest, TheLastTwoPotatoesLeaveWithOneBlastAndTheFarmGoesWhileTheyAreOnTheirWay) {
    Load(Fixture("spawn"));  // potato goal 5, four potatoes on the farm
    ASSERT_TRUE(SettleAndCollect());
    Item_PotatoFarm* farm = Farm();
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Carrots.size(), 4u);
    farm->Explode();
    farm->Explode();
    EXPECT_EQ(Item_PotatoFarm::pendingCarrotCount, 2);
    ASSERT_TRUE(SettleAndCollect());
    ASSERT_EQ(Reached(ItemType::Pickable_Potato), 2);
    ASSERT_EQ(farm->Carrots.size(), 2u);
    engine::Ref<Item> ref(farm);

    // Both blocks of the blue pair touch the farm: two picks in one tap.
    ASSERT_TRUE(Tap(6, 3));
    EXPECT_EQ(OnBoard(ItemType::Pickable_Potato), 2);
    EXPECT_TRUE(!ref || farm->isSuspended) << "the farm goes with its last potato";
    EXPECT_NE(At(4, 3), ref.get());
    // With the farm gone the potatoes still keep the level's end waiting.
    EXPECT_EQ(PendingPieces(), 2);
    ASSERT_TRUE(StepUntil([&] { return PendingPieces() == 0; }, 3000));
    EXPECT_EQ(Reached(ItemType::Pickable_Potato), 4);
    EXPECT_EQ(SoundCount("item_potato_pick"), 4);
    ASSERT_TRUE(SettleAndCollect());
    ExpectConsistent();
}

TEST_F(PotatoFarmTest, PotatoesComeOnlyWhileTheGoalNeedsMoreThanAreOnTheirWay) {
    struct Case {
        const char* goals;
        int hits;
        int potatoes;  // made by the hits
        bool farmStays;
    };
    for (const Case& c : {Case{R"("goals":[{"type":60,"count":2}])", 3, 2, true},
                          Case{R"("goals":[{"type":50,"count":2}])", 3, 0, true},
                          Case{R"("goals":[{"type":60,"count":9}])", 4, 4, false}}) {
        SCOPED_TRACE(c.goals);
        Load(LevelText(3, 2, {82, 0, 0, 0, 2, 3}, c.goals));
        ASSERT_TRUE(SettleAndCollect());
        Item_PotatoFarm* farm = Farm();
        ASSERT_NE(farm, nullptr);
        engine::Ref<Item> ref(farm);
        events.clear();
        for (int hit = 0; hit < c.hits && ref && !farm->isSuspended; ++hit) farm->Explode();
        EXPECT_EQ(Count("created:60"), c.potatoes);
        EXPECT_EQ(ref && !farm->isSuspended, c.farmStays);
        ASSERT_TRUE(SettleAndCollect());
    }
}

TEST_F(PotatoFarmTest, OnceThePotatoGoalIsCompleteTheNextHitTakesTheFarm) {
    Load(LevelText(3, 2, {82, 0, 0, 0, 2, 3}, R"("goals":[{"type":60,"count":1}])"));
    ASSERT_TRUE(SettleAndCollect());
    Item_PotatoFarm* farm = Farm();
    farm->Explode();
    ASSERT_TRUE(SettleAndCollect());
    ASSERT_EQ(Reached(ItemType::Pickable_Potato), 1);
    engine::Ref<Item> ref(farm);
    farm->Explode();
    EXPECT_TRUE(!ref || farm->isSuspended);
    EXPECT_EQ(SoundCount(SpawnerCatalogue::kFarmSound), 1);
    EXPECT_EQ(Count("created:60"), 1);
    ASSERT_TRUE(SettleAndCollect());
    ExpectConsistent();
}

}  // namespace
}  // namespace Quorvel::testing
