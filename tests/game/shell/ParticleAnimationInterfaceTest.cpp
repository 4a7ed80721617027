/*
 * Checks that named animation events start and stop the particle systems listed in a component,
 * and that an unknown event name returns false.
 */
#include "game/shell/ParticleAnimationInterface.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ParticleAnimationInterfaceTest = ShellUiTest;

TEST_F(ParticleAnimationInterfaceTest, PlaysAndStopsItsSystems) {
    engine::GameObject& go = world->CreateObject("Fx");
    auto& a = go.CreateChild("A").AddComponent<engine::ParticleSystem>();
    auto& b = go.CreateChild("B").AddComponent<engine::ParticleSystem>();
    // Switched off so that the systems can be playing only because of the Play event.
    a.playOnAwake = b.playOnAwake = false;
    auto& fx = go.AddComponent<ParticleAnimationInterface>();
    fx.particles = {&a, &b};
    EXPECT_TRUE(fx.OnAnimationEvent("Play"));
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    // Ten frames let particles appear, so the live count after Stop has something to show.
    Step(10);
    EXPECT_GT(a.liveCount(), 0);
    EXPECT_TRUE(fx.OnAnimationEvent("Stop"));
    EXPECT_FALSE(a.isPlaying());
    EXPECT_GT(a.liveCount(), 0) << "live particles finish";
    EXPECT_FALSE(fx.OnAnimationEvent("Jump"));
}

}  // namespace
}  // namespace Quorvel::testing
