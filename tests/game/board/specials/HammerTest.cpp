/*
 * Swings the hammer at single cells and follows one use through: the target is locked at once,
 * smashed after the flight, and the hammer then flies off. The lock belongs to the piece and not
 * to the cell, which matters when the board changes during the flight. The tests therefore remove
 * the target, or the blocks under it, before the blow falls and check what is hit and what falls
 * afterwards.
 */
#include "game/board/helps/Hammer.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 2.0 / 120 + 1e-6;
const engine::Vec3 kStart{2, 12, 0};

class HammerTest : public SpecialsTest {
protected:
    void LoadBoard() {
        Load(LevelText(3, 3, {2, 2, 3, 4, 4, 5, 6, 6, 7}));
        ASSERT_TRUE(Settle());
        // Loading and settling may sound too; cleared here, the list holds just what the hammer
        // plays.
        sounds.clear();
    }
    bool HammerLeft() { return !world->FindObjectsOfType<Hammer>(true).empty(); }
};

TEST_F(HammerTest, FliesInSmashesThePieceAtTheBlowAndFliesOff) {
    LoadBoard();
    engine::Ref<Item> target(At(1, 1));
    Mark();
    ASSERT_TRUE(Hammer::Create(*grid, 1, 1, kStart));
    EXPECT_TRUE(target->isLocked());
    EXPECT_EQ(sounds, std::vector<std::string>{"booster_hammer_enter"});
    StepTo(1.2);
    EXPECT_FALSE(target->isExploded) << "the blow comes a quarter second after the hammer arrives";
    StepTo(1.35);
    EXPECT_TRUE(target->isSuspended);
    // The hammer arrives at 1.0 s and strikes at 1.25 s. The margin of 3 * kTol is about 0.05 s,
    // which keeps the blow between the looks at 1.2 s and 1.35 s.
    EXPECT_NEAR(RemovedAt(1, 1), 1.0 + 0.25, 3 * kTol);
    EXPECT_TRUE(HammerLeft());
    StepTo(2.7);
    EXPECT_FALSE(HammerLeft()) << "gone once it has flown off";
    EXPECT_EQ(sounds, (std::vector<std::string>{"booster_hammer_enter", "booster_hammer_use", "booster_hammer_exit"}));
    ExpectCleanBoard();
}

TEST_F(HammerTest, RefusesALockedOrMissingTargetAndLeavesNoHammer) {
    LoadBoard();
    At(0, 0)->Lock(nullptr);  // as a falling piece is
    EXPECT_FALSE(Hammer::Create(*grid, 0, 0, kStart));
    EXPECT_FALSE(Hammer::Create(*grid, 5, 5, kStart)) << "off the board";
    // No frame runs between this and the call below, so nothing can fall or be filled into the
    // cell first.
    At(2, 2)->Suspend();
    EXPECT_FALSE(Hammer::Create(*grid, 2, 2, kStart)) << "an empty cell";
    EXPECT_TRUE(sounds.empty()) << "the hammer refuses before any sound";
    Frame();
    EXPECT_FALSE(HammerLeft());
    At(0, 0)->Unlock(nullptr);
    ExpectCleanBoard();
}

TEST_F(HammerTest, APieceThatFellIntoTheCellDuringTheFlightIsLeftAlone) {
    LoadBoard();
    engine::Ref<Item> target(At(1, 0));
    Mark();
    ASSERT_TRUE(Hammer::Create(*grid, 1, 0, kStart));
    StepTo(0.3);
    target->Suspend();  // a bomb or rocket took it meanwhile
    // At 1.0 s the cell has been filled again but the blow is still a quarter second off. The look
    // at 1.5 s comes after it, so a hammer that struck whatever lay in the cell would show.
    StepTo(1.0);
    engine::Ref<Item> fallen(At(1, 0));
    ASSERT_TRUE(fallen);
    ASSERT_NE(fallen.get(), target.get());
    StepTo(1.5);
    EXPECT_FALSE(fallen->isExploded) << "only the piece it locked is smashed";
    EXPECT_EQ(At(1, 0), fallen.get());
    ExpectCleanBoard();
}

// Found by the soak: the hammer holds a piece that survives its blow while the cells below it
// empty; when the hammer lets go, the piece falls and the column fills.
TEST_F(HammerTest, APieceItLetsGoFallsIntoCellsEmptiedMeanwhile) {
    StandIn<SurvivorItem>(ItemType::Pickable_Cherry);
    // One column: two blues, the survivor on top.
    Load(LevelText(1, 3, {2, 2, ToInt(ItemType::Pickable_Cherry)}));
    ASSERT_TRUE(Settle());
    auto* survivor = dynamic_cast<SurvivorItem*>(At(0, 2));
    ASSERT_NE(survivor, nullptr);
    ASSERT_TRUE(Hammer::Create(*grid, 0, 2, kStart));
    ASSERT_TRUE(Tap(0, 0)) << "the blues go while the hammer holds the piece above them";
    // 200 ms is well short of the blow at 1.25 s, so the survivor is still locked while two empty
    // cells lie below it.
    Step(200);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 2), survivor) << "held, it cannot fall";
    ExpectCleanBoard();
    EXPECT_EQ(survivor->hits, 1);
    EXPECT_EQ(At(0, 0), survivor) << "let go, it fell";
}

}  // namespace
}  // namespace Quorvel::testing
