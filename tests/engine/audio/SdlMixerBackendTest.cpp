/*
 * Runs the SDL_mixer backend for real on SDL's dummy driver, so mixing happens in another thread
 * while the tests look on. Besides the backend's own state, the tests ask SDL_mixer directly which
 * channels are busy. Each test starts with an open device, or is skipped where none can be opened.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/ClipGenerator.h"

namespace engine {
namespace {

// The real mixer, running on SDL's dummy driver: it mixes in its own thread, nothing is heard.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason;
        // The true accepts the dummy driver, which Open otherwise refuses.
        mixer = SdlMixerBackend::Open(&reason, true);
        if (!mixer) GTEST_SKIP() << "no mixer: " << reason;
        tune = *Synthesize(ToneRecipe{220, 2.0f});
        blip = *Synthesize(ToneRecipe{880, 0.1f});
    }

    std::unique_ptr<SdlMixerBackend> mixer;
    AudioClip tune, blip;
};

TEST_F(SdlMixerBackendTest, RefusesTheSilentDriverUnlessAsked) {
    mixer.reset();  // one device at a time
    std::string reason;
    EXPECT_EQ(SdlMixerBackend::Open(&reason), nullptr);
    EXPECT_NE(reason.find("dummy"), std::string::npos) << reason;
}

TEST_F(SdlMixerBackendTest, MusicPlaysCrossFadesAndStops) {
    mixer->PlayMusic("tune", tune, {.loop = true, .startSeconds = 1.5});
    EXPECT_TRUE(mixer->IsMusicPlaying());
    // The mixer runs in real time, so the position may already have moved on; the 0.2 s allows for
    // that.
    EXPECT_NEAR(mixer->MusicPosition(), 1.5, 0.2);
    mixer->PlayMusic("other", tune, {.loop = true, .fadeSeconds = 0.5f, .pitch = 2});
    EXPECT_TRUE(mixer->IsMusicPlaying());
    // Channels 0 and 1 belong to the music, one for each side of a cross-fade. Both are busy only
    // during the 0.5 s fade, so this check must follow the call directly.
    EXPECT_EQ(Mix_Playing(0) + Mix_Playing(1), 2) << "the old tune fades out while the new one fades in";
    mixer->SetMusicVolume(0);
    EXPECT_TRUE(mixer->IsMusicPlaying()) << "silent, not stopped";
    mixer->StopMusic(0);
    EXPECT_FALSE(mixer->IsMusicPlaying());
}

TEST_F(SdlMixerBackendTest, EffectsShareTheFreeChannelsAndNeverTakeTheMusicOnes) {
    mixer->LoadClip("blip", blip);
    mixer->PlayMusic("tune", tune, {});
    for (int i = 0; i < 40; ++i) mixer->PlayEffect("blip", blip, 0.5f);
    EXPECT_TRUE(mixer->IsMusicPlaying()) << "a burst of effects does not cut the music";
    // With -1 all channels are counted; music takes at most two, so more than two means that
    // effects are sounding as well.
    EXPECT_GT(Mix_Playing(-1), 2);
    // An effect that was never loaded is converted on first use.
    mixer->PlayEffect("late", blip, 1);
    EXPECT_TRUE(mixer->IsMusicPlaying());
}

}  // namespace
}  // namespace engine
