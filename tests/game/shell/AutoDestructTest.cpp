/*
 * Checks the timed removal of an object: destroyed after its duration, or hidden when
 * OnlyDeactivate is set. Hiding it cancels a running wait, and showing it starts a full new one.
 */
#include "game/shell/AutoDestruct.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using AutoDestructTest = ShellUiTest;

TEST_F(AutoDestructTest, DestroysItsObjectAfterTheDuration) {
    world->BeginBuild();  // settings come before the wake, as in scene data
    engine::GameObject& go = world->CreateObject("Puff");
    go.AddComponent<AutoDestruct>().duration = 0.5f;
    world->EndBuild();
    engine::Ref<engine::GameObject> ref(&go);
    // The two checks, at 0.45 s and 0.55 s, lie on either side of the 0.5 s duration.
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(AutoDestructTest, OnlyDeactivateHidesItEveryTimeItIsShown) {
    world->BeginBuild();
    engine::GameObject& go = world->CreateObject("Hint");
    auto& a = go.AddComponent<AutoDestruct>();
    a.duration = 0.5f;
    a.OnlyDeactivate = true;
    world->EndBuild();
    StepSeconds(0.55);
    EXPECT_FALSE(go.activeSelf());

    go.SetActive(true);  // the wait starts again
    StepSeconds(0.3);
    go.SetActive(false);  // cancelled
    go.SetActive(true);
    // Had the first wait survived, it would have hidden the object 0.2 s into this step.
    StepSeconds(0.3);
    EXPECT_TRUE(go.activeSelf()) << "the first wait was cancelled, the second has 0.2 s to go";
    StepSeconds(0.25);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_FALSE(go.IsDestroying());
}

}  // namespace
}  // namespace Quorvel::testing
