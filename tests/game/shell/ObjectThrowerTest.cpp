/*
 * Flies a balloon frame by frame and checks arrival, pursuit of a moving target, and dismissal.
 * ThrowToPosition takes the target and two callbacks, one run after each step and one on arrival,
 * and ChangeTargetPos redirects a flight under way from within the step callback.
 */
#include "game/shell/ObjectThrower.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

class ObjectThrowerTest : public ShellUiTest {
protected:
    ObjectThrowerTest() {
        balloon = &world->CreateObject("Balloon");
        thrower = &balloon->AddComponent<ObjectThrower>();
        thrower->reachDistance = 0.1f;
        thrower->throwDirection = {0.2f, 0, 0};
    }
    engine::GameObject* balloon = nullptr;
    ObjectThrower* thrower = nullptr;
};

TEST_F(ObjectThrowerTest, ATargetWithinReachIsDoneAtOnce) {
    bool done = false;
    // The target is 0.05 away and the reach is 0.1, so no step is needed and no frame is run.
    thrower->ThrowToPosition({0.05f, 0, 0}, nullptr, [&] { done = true; });
    EXPECT_TRUE(done) << "inside ThrowToPosition";
}

TEST_F(ObjectThrowerTest, ReachesATargetThatKeepsMoving) {
    int steps = 0, doneCalls = 0;
    engine::Vec3 target{6, 4, 0};
    thrower->ThrowToPosition(
        target,
        [&] {
            ++steps;
            target.y -= 0.05f;  // a falling block
            thrower->ChangeTargetPos(target);
        },
        [&] { ++doneCalls; });
    // Checked before the first step, while the target is still at (6, 4): about 33.7 degrees.
    EXPECT_NEAR(balloon->transform().rotation(), std::atan2(4.0f, 6.0f) * engine::kRad2Deg, 1e-3) << "faces it";
    int frames = 0;
    // The cap on frames ends the loop if the balloon never catches up.
    while (doneCalls == 0 && frames < 600) {
        Step();
        ++frames;
        EXPECT_EQ(steps, frames) << "moving runs after every step";
    }
    EXPECT_EQ(doneCalls, 1);
    EXPECT_LE(engine::Vec3::Distance(balloon->transform().position(), target), 0.1f);
    Step(10);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(steps, frames) << "the flight is over";
}

TEST_F(ObjectThrowerTest, DismissingHidesStopsAndDestroysLater) {
    engine::GameObject& trail = balloon->CreateChild("Trail");
    auto& sparks = trail.AddComponent<engine::ParticleSystem>();
    sparks.Play();
    engine::GameObject& shape = balloon->CreateChild("Shape");
    thrower->objectToDeactive = {&shape};
    thrower->particleSystems = {&sparks};
    thrower->destroyDelay = 0.5f;
    engine::Ref<engine::GameObject> ref(balloon);
    thrower->DestroySelf();
    EXPECT_FALSE(shape.activeSelf());
    EXPECT_FALSE(sparks.isPlaying());
    // 0.45 s is short of the 0.5 s delay; the next 0.1 s passes it.
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Quorvel::testing
