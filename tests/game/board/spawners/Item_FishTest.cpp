// The fish: a pick puts a bubble over a block at once, hidden and held while the flying bubble
// travels; the bubble shows when it arrives, or pops when its block went meanwhile; the fish
// sleeps once no bubble is needed, and with no block to aim at it throws nothing.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/obstacles/Item_Bubble.h"
#include "game/board/pieces/spawners/Item_Fish.h"

namespace Quorvel::testing {
namespace {

class FishTest : public SpawnersTest {
protected:
    Item_Fish* Fish() const { return Piece<Item_Fish>(ItemType::Fish); }
    bool Asleep() const { return Fish()->FishRenderer->sprite == Fish()->SleepFish; }
    int Flying() const {
        int n = 0;
        for (engine::SpriteRenderer* r : world->FindObjectsOfType<engine::SpriteRenderer>())
            if (r->gameObject().name() == SpawnerCatalogue::kFlyingBubble && !r->gameObject().IsDestroying()) ++n;
        return n;
    }
};

TEST_F(FishTest, APickCoversABlockWithABubbleThatShowsWhenTheFlightArrives) {
    Load(Fixture("spawn"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Fish(), nullptr);
    EXPECT_FALSE(Asleep());

    ASSERT_TRUE(Tap(6, 0));  // the blue pair beside the fish
    ASSERT_EQ(OnBoard(ItemType::Bubble), 1);
    Item* bubble = grid->GetItemsOfType(ItemType::Bubble)[0];
    EXPECT_TRUE(bubble->isLocked());
    EXPECT_FALSE(bubble->contentContainer->activeSelf());
    EXPECT_EQ(Flying(), 1);
    EXPECT_EQ(SoundCount("item_fish"), 1);
    EXPECT_FALSE(Asleep()) << "one more bubble is needed";

    const double flight = Item_Fish::FlightSeconds(Fish()->BubbleStartPosition->transform().position(),
                                                   {static_cast<float>(bubble->x), static_cast<float>(bubble->y), 0});
    Step(flight * 1000 - 20);
    EXPECT_TRUE(bubble->isLocked()) << "still in the air";
    Step(40);
    EXPECT_FALSE(bubble->isLocked());
    EXPECT_TRUE(bubble->contentContainer->activeSelf());
    EXPECT_EQ(Flying(), 0);
    ASSERT_TRUE(Settle());

    // The second bubble is the last one needed: the fish falls asleep as it is made.
    Fish()->Explode();
    EXPECT_EQ(OnBoard(ItemType::Bubble), 2);
    EXPECT_TRUE(Asleep());
    Fish()->Explode();
    EXPECT_EQ(OnBoard(ItemType::Bubble), 2) << "enough bubbles";
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(FishTest, WithNoBlockToAimAtItThrowsNothingAndStaysAwake) {
    // The fish and an iron box only.
    Load(LevelText(3, 2, {81, 0, 0, 0, 80, 80}, R"("goals":[{"type":33,"count":2}])"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Fish(), nullptr);
    Fish()->Explode();
    EXPECT_EQ(OnBoard(ItemType::Bubble), 0);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(SoundCount("item_fish"), 0);
    EXPECT_FALSE(Asleep());
}

TEST_F(FishTest, ABubbleWhoseBlockWentWhileItFlewPopsOnArrival) {
    // The only block sits under an iron box, so nothing falls into its cell once it goes.
    Load(LevelText(3, 2, {81, 0, 0, 0, 2, 80}, R"("goals":[{"type":33,"count":2}])"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Fish(), nullptr);
    Fish()->Explode();
    ASSERT_EQ(OnBoard(ItemType::Bubble), 1);
    Item* bubble = grid->GetItemsOfType(ItemType::Bubble)[0];
    ASSERT_EQ(bubble->x, 2);
    ASSERT_EQ(bubble->y, 0);
    engine::Ref<Item> ref(bubble);
    Step(50);
    At(2, 0)->Suspend();  // a booster took the block
    ASSERT_TRUE(ref);
    EXPECT_FALSE(bubble->isSuspended) << "held by the fish, it waits for its flight";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(!ref || bubble->isSuspended);
    EXPECT_EQ(Reached(ItemType::Bubble), 1);
    EXPECT_EQ(TypeAt(2, 0), -1);
}

TEST_F(FishTest, FlightsTakeTheirLongerAxisAtSevenUnitsASecondAndNeverNoTime) {
    struct Case {
        engine::Vec3 from, to;
        float seconds;
    };
    for (const Case& c : {Case{{0, 0, 0}, {7, 0, 0}, 1.0f}, Case{{1, 5, 0}, {4, -2, 0}, 1.0f},
                          Case{{0, 0, 0}, {3.5f, 1, 0}, 0.5f}, Case{{2, 3, 0}, {2, 3, 0}, Item_Fish::kShortestFlight}}) {
        EXPECT_FLOAT_EQ(Item_Fish::FlightSeconds(c.from, c.to), c.seconds);
    }
    // A bubble blown from a mouth right over its block still arrives, in one short flight.
    Load(LevelText(3, 2, {81, 0, 0, 0, 2, 80}, R"("goals":[{"type":33,"count":2}])"));
    ASSERT_TRUE(Settle());
    Fish()->BubbleStartPosition->transform().setPosition({2, 0, 0});
    Fish()->Explode();
    Item* bubble = grid->GetItemsOfType(ItemType::Bubble)[0];
    Step(Item_Fish::kShortestFlight * 1000 + 20);
    EXPECT_FALSE(bubble->isLocked());
    EXPECT_TRUE(bubble->contentContainer->activeSelf());
}

}  // namespace
}  // namespace Quorvel::testing
