/*
 * Checks that an object is removed, or just hidden, once its animation has played through one
 * time. The component works with an animator on its own object or on a child and checks it every
 * 0.5 s, so the removal falls on a multiple of that step.
 */
#include "game/shell/AutoDestructAnimator.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/render/Animator.h"

namespace Quorvel::testing {
namespace {

using AutoDestructAnimatorTest = ShellUiTest;

// Removed at the first 0.5 s check after one full play, whatever the clip's length.
TEST_F(AutoDestructAnimatorTest, RemovesItsObjectOnceTheAnimationHasPlayedOnce) {
    struct Row {
        float length;
        bool loop;
        double removedAt;
    };
    // A 0.6 s clip is unfinished at the 0.5 s check and goes at 1.0 s; a 0.25 s loop goes at 0.5
    // s, after two plays.
    for (Row r : {Row{0.6f, false, 1.0}, Row{2.0f, false, 2.0}, Row{3.0f, true, 3.0}, Row{0.25f, true, 0.5}}) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState({"Play", r.length, r.loop});
        engine::GameObject& go = world->CreateObject("Burst");
        go.CreateChild("Art").AddComponent<engine::Animator>(controller);
        go.AddComponent<AutoDestructAnimator>();
        // The reference turns false when the object is gone, which ends the loop; the 10 s limit
        // ends it otherwise.
        engine::Ref<engine::GameObject> ref(&go);
        const double start = Now();
        while (ref && Now() < start + 10) Step();
        EXPECT_NEAR(Now() - start, r.removedAt, 2 * kFrame) << r.length << (r.loop ? " s, looping" : " s");
    }
}

TEST_F(AutoDestructAnimatorTest, OnlyDeactivateHidesAndWithoutAnAnimatorNothingHappens) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState({"Play", 0.4f, false});
    engine::GameObject& go = world->CreateObject("Burst");
    go.AddComponent<engine::Animator>(controller);
    go.AddComponent<AutoDestructAnimator>().OnlyDeactivate = true;
    engine::GameObject& bare = world->CreateObject("Bare");
    bare.AddComponent<AutoDestructAnimator>();
    // Just past the first check, by which time the 0.4 s clip is over.
    StepSeconds(0.55);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_FALSE(go.IsDestroying());
    StepSeconds(5);
    EXPECT_TRUE(bare.activeSelf());
    EXPECT_FALSE(bare.IsDestroying());
}

}  // namespace
}  // namespace Quorvel::testing
