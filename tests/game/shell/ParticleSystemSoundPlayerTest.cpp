/*
 * Exercises a component that compares a system's live particle count with the count it saw last
 * and plays a sound when they differ. The tests set both counts before the first step, so one
 * frame shows the reaction. In the table test a second frame shows that the new count was stored.
 */
#include "game/shell/ParticleSystemSoundPlayer.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ParticleSystemSoundPlayerTest = ShellUiTest;

TEST_F(ParticleSystemSoundPlayerTest, PlaysOneSoundPerChangeOfTheParticleCount) {
    struct Row {
        int seen, now;
        std::vector<std::string> played;
    };
    const Row rows[] = {
        {3, 5, {"ball"}},     // gained: one spawn sound
        {5, 2, {"bowling"}},  // lost: one despawn sound
        {4, 4, {}},
        {0, 7, {"ball"}},
    };
    engine::NullAudioBackend& backend = InstallSound();
    for (const Row& r : rows) {
        StepSeconds(0.1);  // clear of the sound interval
        engine::GameObject& go = world->CreateObject("Sparks");
        auto& system = go.AddComponent<engine::ParticleSystem>();
        system.playOnAwake = false;
        // A long lifetime keeps the emitted particles from dying during the steps, so the live
        // count stays at r.now.
        system.startLifetime = engine::FloatRange(100);
        system.Emit(r.now);
        auto& player = go.AddComponent<ParticleSystemSoundPlayer>();
        player.spawnSounds = {"ball"};
        player.despawnSounds = {"bowling"};
        player.particleSystem = &system;
        // Stands in for an earlier frame. In the first row the player remembers 3 and finds 5: two
        // particles more, yet one sound.
        player.particleCount = r.seen;
        backend.ClearPlays();
        Step();
        EXPECT_EQ(EffectsPlayed(backend), r.played) << r.seen << " -> " << r.now;
        EXPECT_EQ(player.particleCount, r.now);
        Step();
        // The recorded plays are not cleared between the two steps, so an unchanged list means the
        // second frame added nothing.
        EXPECT_EQ(EffectsPlayed(backend), r.played) << "the count was taken: nothing more";
        // Removed so that this row's player takes no part in the next row.
        go.Destroy();
    }
}

TEST_F(ParticleSystemSoundPlayerTest, ALossWithoutDespawnSoundsOnlyTracksTheCount) {
    engine::NullAudioBackend& backend = InstallSound();
    StepSeconds(0.1);
    engine::GameObject& go = world->CreateObject("Sparks");
    auto& system = go.AddComponent<engine::ParticleSystem>();
    system.playOnAwake = false;
    auto& player = go.AddComponent<ParticleSystemSoundPlayer>();
    player.spawnSounds = {"ball"};
    player.particleSystem = &system;
    // Nothing was emitted, so the count falls from 3 to 0 while despawnSounds is left empty.
    player.particleCount = 3;
    Step();
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_EQ(player.particleCount, 0);
}

}  // namespace
}  // namespace Quorvel::testing
