/*
 * Checks that the component finds and starts the particle system on its own object, and switches
 * itself off when there is none.
 */
#include "game/shell/ParticleToTarget.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ParticleToTargetTest = ShellUiTest;

TEST_F(ParticleToTargetTest, StartsItsOwnSystemOrSwitchesOff) {
    engine::GameObject& go = world->CreateObject("Stream");
    auto& system = go.AddComponent<engine::ParticleSystem>();
    // Off, so that the system can be playing only because the component started it.
    system.playOnAwake = false;
    auto& withSystem = go.AddComponent<ParticleToTarget>();
    auto& without = world->CreateObject("Empty").AddComponent<ParticleToTarget>();
    Step();
    EXPECT_EQ(withSystem.system.get(), &system);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_TRUE(withSystem.enabled());
    EXPECT_FALSE(without.enabled());
}

}  // namespace
}  // namespace Quorvel::testing
