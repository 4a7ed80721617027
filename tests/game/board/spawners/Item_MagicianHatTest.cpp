// The magician hat: picks and explosions pull carrots out, as many as the carrot goal still needs
// beyond those on their way; a pick is refused while the hat is held, an explosion never is; a
// carrot collects itself when its entrance ends, and until then the level has work pending.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_CarrotAndPotato.h"
#include "game/board/pieces/spawners/Item_MagicianHat.h"

namespace Quorvel::testing {
namespace {

class MagicianHatTest : public SpawnersTest {
protected:
    Item_MagicianHat* Hat() const { return Piece<Item_MagicianHat>(ItemType::Pickable_MagicianHat); }
};

TEST_F(MagicianHatTest, ABlastBesideTheHatPullsOutACarrotThatCollectsItself) {
    Load(Fixture("spawn"));
    ASSERT_TRUE(SettleAndCollect());
    Item_MagicianHat* hat = Hat();
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(Tap(2, 3));  // the blue pair beside the hat: one pick for the whole blast
    EXPECT_EQ(Item_MagicianHat::pendingCarrotCount, 1);
    ASSERT_EQ(OnBoard(ItemType::Pickable_Carrot), 1);
    Item* carrot = grid->GetItemsOfType(ItemType::Pickable_Carrot)[0];
    EXPECT_EQ(carrot->x, hat->x);
    EXPECT_EQ(carrot->y, hat->y + 2);
    EXPECT_EQ(SoundCount("item_magichat"), 1);
    // The match's end-of-level wait sees the carrot coming, from the hat and from the carrot.
    EXPECT_EQ(PendingPieces(), 2);

    ASSERT_TRUE(SettleAndCollect());
    EXPECT_EQ(Reached(ItemType::Pickable_Carrot), 1);
    EXPECT_EQ(Item_MagicianHat::pendingCarrotCount, 0);
    EXPECT_EQ(PendingPieces(), 0);
    EXPECT_EQ(OnBoard(ItemType::Pickable_Carrot), 0);
    EXPECT_EQ(At(0, 3), hat) << "the hat stays";
    ExpectConsistent();
}

TEST_F(MagicianHatTest, NoMoreCarrotsComeThanTheGoalStillNeeds) {
    Load(Fixture("spawn"));  // carrot goal 2
    ASSERT_TRUE(SettleAndCollect());
    Item_MagicianHat* hat = Hat();
    for (int hit = 0; hit < 4; ++hit) hat->Explode();
    EXPECT_EQ(OnBoard(ItemType::Pickable_Carrot), 2);
    EXPECT_EQ(Item_MagicianHat::pendingCarrotCount, 2);
    ASSERT_TRUE(SettleAndCollect());
    EXPECT_EQ(Reached(ItemType::Pickable_Carrot), 2);
    hat->Explode();
    EXPECT_EQ(OnBoard(ItemType::Pickable_Carrot), 0) << "the goal is complete";
    EXPECT_FALSE(hat->isExploded);
}

TEST_F(MagicianHatTest, AHeldHatRefusesPicksButARocketHalfPassingItStillProduces) {
    // A horizontal rocket on the hat's lower row: its left half holds and hits the hat.
    Load(LevelText(4, 3, {49, 0, 5, 0, 0, 6, 8, 2, 4, 3, 2, 5}, R"("goals":[{"type":50,"count":3}])"));
    ASSERT_TRUE(SettleAndCollect());
    Item_MagicianHat* hat = Hat();
    ASSERT_NE(hat, nullptr);

    hat->Lock(nullptr);
    hat->OnPicked();
    EXPECT_EQ(OnBoard(ItemType::Pickable_Carrot), 0) << "a pick of a held hat";
    hat->Unlock(nullptr);

    ASSERT_TRUE(Tap(2, 0));
    ASSERT_TRUE(StepUntil([&] { return OnBoard(ItemType::Pickable_Carrot) > 0; }, 2000));
    EXPECT_TRUE(hat->isLocked()) << "the rocket's path holds the hat as it hits";
    ASSERT_TRUE(SettleAndCollect(10000));
    EXPECT_EQ(Reached(ItemType::Pickable_Carrot), 1);
    EXPECT_EQ(At(0, 0), hat);
    ExpectConsistent();
}

TEST_F(MagicianHatTest, ACarrotStillOnItsWayKeepsTheLevelWaitingEvenWithoutItsHat) {
    Load(Fixture("spawn"));
    ASSERT_TRUE(SettleAndCollect());
    Hat()->Explode();
    Item* carrot = grid->GetItemsOfType(ItemType::Pickable_Carrot)[0];
    // Another level's hat resets the shared counter; the carrot still answers for itself.
    Item_MagicianHat::pendingCarrotCount = 0;
    EXPECT_EQ(PendingPieces(), 1);
    EXPECT_TRUE(carrot->HasPendingToEndGame());
    ASSERT_TRUE(SettleAndCollect());
    EXPECT_EQ(PendingPieces(), 0);
    EXPECT_EQ(Reached(ItemType::Pickable_Carrot), 1);
}

TEST_F(MagicianHatTest, ACarrotBackFromThePoolPlaysItsEntranceAndCollectsItselfAgain) {
    Load(Fixture("spawn"));
    ASSERT_TRUE(SettleAndCollect());
    Hat()->Explode();
    engine::Ref<Item> first(grid->GetItemsOfType(ItemType::Pickable_Carrot)[0]);
    ASSERT_TRUE(SettleAndCollect());
    Step(ItemFactory::kCacheDelaySeconds * 1000 + 100);  // ready to be handed out again
    Hat()->Explode();
    ASSERT_EQ(OnBoard(ItemType::Pickable_Carrot), 1);
    EXPECT_EQ(grid->GetItemsOfType(ItemType::Pickable_Carrot)[0], first.get()) << "the same carrot, reused";
    ASSERT_TRUE(SettleAndCollect());
    EXPECT_EQ(Reached(ItemType::Pickable_Carrot), 2);
}

}  // namespace
}  // namespace Quorvel::testing
