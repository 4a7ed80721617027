// Ball boxes: one ball per colour for the level's colours, a coloured box throwing for every
// touching block of its colour, explosions throwing while the Ball goal wants balls and bursting
// the box once it does not, and the box that threw its last ball leaving only after its fall.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_BallBox.h"

namespace Quorvel::testing {
namespace {

class BallBoxTest : public SpawnersTest {
protected:
    Item_BallBox* Box() const { return Piece<Item_BallBox>(ItemType::BallBox); }
    // The colours whose ball is still in the box and shown.
    std::vector<int> ReadyColours(const Item_BallBox& box) const {
        const engine::Ref<engine::GameObject>* inBox[6] = {&box.CBlueBox,   &box.CRedBox,    &box.CGreenBox,
                                                            &box.CYellowBox, &box.CPurpleBox, &box.COrangeBox};
        std::vector<int> out;
        for (int c = 0; c < 6; ++c)
            if (const engine::GameObject* b = inBox[c]->get(); b && b->activeSelf()) out.push_back(c);
        return out;
    }
    bool HoldsCell(const Item* piece, int x, int y) const { return At(x, y) == piece; }
};

TEST_F(BallBoxTest, EachColourThrowsItsBallOnceWhateverTheBlastSize) {
    // B B . / Bx Bx R / Bx Bx R, the box's two reds on its right and a red pair above it.
    Load(LevelText(3, 4, {83, 0, 3, 5, 0, 0, 3, 6, 3, 3, 5, 4}, R"("goals":[{"type":84,"count":8}],"colorCount":6)"));
    ASSERT_TRUE(Settle());
    Item_BallBox* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(ReadyColours(*box).size(), 6u) << "the level uses all six colours";

    ASSERT_TRUE(Tap(2, 0));  // both reds touch the box
    EXPECT_EQ(Reached(ItemType::Ball), 1);
    EXPECT_EQ(SoundCount("ball"), 1);
    EXPECT_FALSE(box->CRedBox) << "the red ball has left the box";
    ASSERT_TRUE(Settle());

    ASSERT_TRUE(Tap(0, 2));  // another red blast next to it
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Reached(ItemType::Ball), 1) << "no red ball is left";
    EXPECT_EQ(ReadyColours(*box).size(), 5u);
    EXPECT_TRUE(HoldsCell(box, 0, 0));
    ExpectConsistent();
}

TEST_F(BallBoxTest, TheColouredBoxThrowsOneBallForEveryTouchingBlockOfItsColour) {
    Load(Fixture("ballbox"));
    ASSERT_TRUE(Settle());
    auto* green = Piece<Item_BallBoxColored>(ItemType::BallBoxColored_Green);
    ASSERT_NE(green, nullptr);
    ASSERT_EQ(green->CBalls.size(), 4u);

    // Four greens, three of them next to the green box, one only diagonal to it.
    ASSERT_TRUE(Tap(3, 2));
    EXPECT_EQ(Reached(ItemType::Ball), 3);
    EXPECT_EQ(SoundCount("ball"), 3) << "asked for each ball; the facade filters repeats";
    EXPECT_EQ(green->CBalls.size(), 1u);
    EXPECT_EQ(green->CBallsShadow.size(), 1u);
    EXPECT_EQ(ReadyColours(*Box()).size(), 6u) << "the other box heard no block of its own";

    // Reds next to the colour box do not count for the green box, but do for the other one.
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_EQ(Reached(ItemType::Ball), 4);
    EXPECT_EQ(green->CBalls.size(), 1u);
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(BallBoxTest, AnExplosionThrowsABallWhileTheGoalWantsOneAndBurstsTheBoxAfter) {
    struct Case {
        int goal;
        int reachedBefore;
        int thrown;
        bool stays;
    };
    for (const Case c : {Case{5, 0, 1, true}, Case{1, 1, 0, false}}) {
        SCOPED_TRACE("goal " + std::to_string(c.goal) + ", reached " + std::to_string(c.reachedBefore));
        // Bx Bx Y / Bx Bx Rh: the rocket's left half runs through the box.
        Load(LevelText(3, 2, {83, 0, 0, 0, 8, 5}, R"("colorCount":6,"goals":[{"type":84,"count":)" + std::to_string(c.goal) + "}]"));
        ASSERT_TRUE(Settle());
        grid->reachedGoals[ItemType::Ball] = c.reachedBefore;
        Item_BallBox* box = Box();
        ASSERT_NE(box, nullptr);
        engine::Ref<Item> ref(box);
        sounds.clear();

        ASSERT_TRUE(Tap(2, 0));
        ASSERT_TRUE(StepUntil([&] { return Reached(ItemType::Ball) > c.reachedBefore || !ref || box->isSuspended; }));
        // Checked in the frame of the hit.
        EXPECT_EQ(Reached(ItemType::Ball), c.reachedBefore + c.thrown);
        if (c.stays) {
            EXPECT_TRUE(HoldsCell(box, 0, 0) && HoldsCell(box, 1, 1));
            EXPECT_EQ(ReadyColours(*box).size(), 5u);
        } else {
            EXPECT_TRUE(!ref || box->isSuspended);
            EXPECT_FALSE(HoldsCell(ref.get(), 0, 0));
            EXPECT_FALSE(HoldsCell(ref.get(), 1, 1));
            EXPECT_EQ(SoundCount("item_ballbox_blast"), 1);
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(static_cast<bool>(ref), c.stays);
        ExpectConsistent();
    }
}

TEST_F(BallBoxTest, OnlyTheLevelsColoursAreInTheBoxAndItGoesAfterItsLastBallHasFallen) {
    // Level 5 with no colour counts plays four colours; the box was made while the loader still
    // offered all six.
    Load(R"({"level":5,"width":4,"height":3,"cells":[83,0,0, 0,0,0, 0,0,0, 0,0,0],)"
         R"("goals":[{"type":84,"count":10}],"points":[1,2,3],"moves":20})",
         5);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(grid->availableRandomBlockColors.size(), 4u);
    Item_BallBox* box = Box();
    ASSERT_NE(box, nullptr);
    std::vector<int> level;
    for (ItemType t : grid->availableRandomBlockColors) level.push_back(ColourIndexOfBlock(t));
    std::sort(level.begin(), level.end());
    EXPECT_EQ(ReadyColours(*box), level);
    EXPECT_FALSE(box->OrangeBox->activeSelf());
    EXPECT_FALSE(box->OrangeShadow->activeSelf());

    engine::Ref<Item> ref(box);
    for (int hit = 1; hit <= 4; ++hit) {
        box->Explode();
        EXPECT_EQ(Reached(ItemType::Ball), hit);
    }
    // The fourth ball was its last: it has burst and given up its cells at once...
    EXPECT_TRUE(box->isExploded);
    EXPECT_FALSE(HoldsCell(box, 0, 0));
    EXPECT_EQ(SoundCount("item_ballbox_blast"), 1);
    // ...and waits for the ball's drop. A hit meanwhile changes nothing.
    Step(500);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(0, 0)))) << "the blocks above have already fallen in";
    box->Explode();
    EXPECT_EQ(Reached(ItemType::Ball), 4);
    EXPECT_EQ(SoundCount("item_ballbox_blast"), 1);
    Step(600);
    EXPECT_FALSE(ref) << "gone once the last ball has dropped off the board";
    ASSERT_TRUE(Settle());
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(x, y)))) << "refilled";
    ExpectConsistent();
}

TEST_F(BallBoxTest, BallsAreLaidOutInTwoRowsFromTheSameX) {
    Load(Fixture("ballbox"));
    ASSERT_TRUE(Settle());
    Item_BallBox* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->countInRow, 3);
    const engine::GameObject* balls[6] = {box->BlueBox.get(),   box->RedBox.get(),    box->GreenBox.get(),
                                          box->YellowBox.get(), box->PurpleBox.get(), box->OrangeBox.get()};
    for (int i = 0; i < 6; ++i) {
        const engine::Vec3 p = balls[i]->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, box->offsetX - box->space + (i % 3) * box->space) << i;
        EXPECT_FLOAT_EQ(p.y, box->rowsY[static_cast<size_t>(i / 3)]) << i;
    }
    // A box of four colours: two rows of two.
    auto* green = Piece<Item_BallBoxColored>(ItemType::BallBoxColored_Green);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->countInRow, 2);
    EXPECT_FLOAT_EQ(green->Balls[2]->transform().localPosition().x, green->offsetX - green->space / 2);
}

TEST_F(BallBoxTest, ABombOnABoxWithItsLastBallLeavesNothingHeld) {
    // Bx Bx Y / Bx Bx Bm: five balls thrown first, the bomb throws the last.
    Load(LevelText(3, 2, {83, 0, 0, 0, 10, 5}, R"("colorCount":6,"goals":[{"type":84,"count":9}])"));
    ASSERT_TRUE(Settle());
    Item_BallBox* box = Box();
    ASSERT_NE(box, nullptr);
    for (int hit = 0; hit < 5; ++hit) box->Explode();
    ASSERT_EQ(ReadyColours(*box).size(), 1u);
    engine::Ref<Item> ref(box);
    ASSERT_TRUE(Tap(2, 0));
    ASSERT_TRUE(StepUntil([&] { return Reached(ItemType::Ball) == 6; }));
    EXPECT_FALSE(HoldsCell(box, 0, 0)) << "free at once, though the bomb still holds the box";
    ASSERT_TRUE(Settle(10000));
    EXPECT_FALSE(ref);
    EXPECT_EQ(Reached(ItemType::Ball), 6);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_GE(TypeAt(x, y), 2) << "refilled";
    ExpectConsistent();
}

}  // namespace
}  // namespace Quorvel::testing
