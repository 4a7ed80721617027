/*
 * Drives the audio service over a null backend that records plays instead of sounding them, on a
 * clock the tests move by hand. A call goes to the service, which applies volume, mute and name
 * rules, and the test then reads what reached the backend. Volumes also pass through a preference
 * store that outlives the service, so reopening the service over it imitates a restart. The last
 * test lets the service pick its own backend.
 */
#include "engine/audio/AudioService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {
namespace {

// The service is given plain pointers to the store and, through the clock, to this fixture.
// Members are destroyed in reverse order, so audio must stay declared after now and store.
class AudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }

    // A fresh service over the store, as at the next start of the game.
    void Reopen() {
        // The clock reads now at the time of each call, so adding to now moves the music along
        // without any waiting.
        auto backend = std::make_unique<NullAudioBackend>([this] { return now; });
        // Taken before the move, since the service owns the backend from then on. The pointer is
        // good until the next Reopen, which replaces both.
        null = backend.get();
        audio = std::make_unique<AudioService>(std::move(backend), store.get());
        // The position tests count on these lengths: beep lasts 0.25 s, tune 1 s and other_tune 2
        // s.
        ASSERT_TRUE(audio->RegisterClip("beep", *Synthesize(ToneRecipe{880, 0.25f})));
        ASSERT_TRUE(audio->RegisterClip("tune", *Synthesize(ToneRecipe{220, 1.0f})));
        ASSERT_TRUE(audio->RegisterClip("other_tune", *Synthesize(ToneRecipe{330, 2.0f})));
    }

    double now = 10;
    std::unique_ptr<MemoryPreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioService> audio;
};

TEST_F(AudioServiceTest, OneShotsAreRecordedWithTheirVolume) {
    struct Case {
        float effectsVolume, scale, expected;
    };
    // The recorded volume is the product held to 0..1: 0.5 x 3 gives 1.5 and is cut to 1, while
    // 0.8 x -1 is raised to 0 and is still recorded as a play.
    const Case cases[] = {{1, 1, 1}, {0.5f, 0.5f, 0.25f}, {0.5f, 3, 1}, {0.8f, -1, 0}};
    for (const Case& c : cases) {
        // Without this, plays()[0] would be the first case's play in each round.
        null->ClearPlays();
        audio->setEffectsVolume(c.effectsVolume);
        audio->PlayOneShot("beep", c.scale);
        ASSERT_EQ(null->plays().size(), 1u);
        const AudioPlay& p = null->plays()[0];
        EXPECT_EQ(p.clip, "beep");
        EXPECT_FALSE(p.music);
        EXPECT_FLOAT_EQ(p.volume, c.expected) << c.effectsVolume << " x " << c.scale;
        EXPECT_DOUBLE_EQ(p.time, 10);
    }
}

TEST_F(AudioServiceTest, MutedEffectsAreNeitherPlayedNorRecorded) {
    audio->setEffectsMuted(true);
    audio->PlayOneShot("beep");
    EXPECT_TRUE(null->plays().empty());
    audio->PlayMusic("tune");
    EXPECT_EQ(null->plays().size(), 1u) << "music is not an effect";
    audio->setEffectsMuted(false);
    audio->PlayOneShot("beep");
    EXPECT_EQ(null->plays().size(), 2u);
}

TEST_F(AudioServiceTest, MutedMusicKeepsPlayingSilently) {
    audio->setMusicVolume(0.8f);
    audio->PlayMusic("tune");
    now += 0.25;
    audio->setMusicMuted(true);
    EXPECT_FLOAT_EQ(null->musicVolume(), 0);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusicName(), "tune");
    now += 0.5;
    audio->setMusicMuted(false);
    EXPECT_FLOAT_EQ(null->musicVolume(), 0.8f);
    // 0.25 s before the mute and 0.5 s during it make 0.75 s, still inside the 1 s tune, so no
    // wrap is involved.
    EXPECT_DOUBLE_EQ(null->MusicPosition(), 0.75) << "time went on while muted";

    audio->setMusicMuted(true);
    audio->PlayMusic("other_tune");
    EXPECT_FLOAT_EQ(null->plays().back().volume, 0) << "music started while muted starts silent";
    // The new volume is kept while muted and reaches the backend only with the unmute below.
    audio->setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(null->musicVolume(), 0) << "a volume change does not unmute";
    audio->setMusicMuted(false);
    EXPECT_FLOAT_EQ(null->musicVolume(), 0.5f);
}

TEST_F(AudioServiceTest, MusicPlaysReplacesAndStops) {
    audio->PlayMusic("tune", {.fadeSeconds = 0.5f});
    ASSERT_EQ(null->plays().size(), 1u);
    EXPECT_TRUE(null->plays()[0].music);
    EXPECT_EQ(audio->currentMusicName(), "tune");
    // Asking for the name that is already playing does not restart it, so callers may repeat the
    // request freely.
    audio->PlayMusic("tune");
    EXPECT_EQ(null->plays().size(), 1u) << "the music that plays is left alone";
    audio->PlayMusic("other_tune");
    EXPECT_EQ(audio->currentMusicName(), "other_tune");
    EXPECT_EQ(null->plays().size(), 2u);
    // Even with a fade, the service reports the music as stopped at once: the clock does not move
    // between this call and the checks.
    audio->StopMusic(0.5f);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusicName(), "");

    // Music that does not loop runs out.
    audio->PlayMusic("tune", {.loop = false});
    // The tune lasts 1 s, so it still plays at 0.9 s and has run out at 1.1 s. No call marks the
    // end; the service notices it when asked.
    now += 0.9;
    EXPECT_TRUE(audio->isMusicPlaying());
    now += 0.2;
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusicName(), "");
    audio->PlayMusic("tune", {.loop = false});
    // The four are tune, other_tune and the two plays without looping. Running out also ends the
    // rule that a playing name is left alone.
    EXPECT_EQ(null->plays().size(), 4u) << "finished music can be played again";
}

TEST_F(AudioServiceTest, MusicStartPosition) {
    audio->PlayMusic("other_tune", {.startSeconds = 1.5});
    EXPECT_DOUBLE_EQ(null->MusicPosition(), 1.5);
    now += 1;
    // 1.5 s plus 1 s is 2.5 s, which in a 2 s clip is 0.5 s into the second round.
    EXPECT_DOUBLE_EQ(null->MusicPosition(), 0.5) << "looped round";
    audio->StopMusic();
    audio->PlayMusic("tune", {.startSeconds = 2.25});
    // 2.25 s into a 1 s clip leaves 0.25 s after two whole rounds.
    EXPECT_DOUBLE_EQ(null->MusicPosition(), 0.25) << "a looping start wraps";
    audio->StopMusic();
    null->ClearPlays();
    // 1.5 s lies past the end of the 1 s tune. With looping it would wrap; without looping nothing
    // is left to play, so the request is dropped. A negative start is dropped even when looping.
    audio->PlayMusic("tune", {.loop = false, .startSeconds = 1.5});
    audio->PlayMusic("tune", {.startSeconds = -1});
    EXPECT_TRUE(null->plays().empty()) << "no start past the end of a one-shot, nor before the start";
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(AudioServiceTest, PitchRestartsPlayingMusicWhereItWas) {
    audio->PlayMusic("other_tune");
    now += 0.5;
    audio->setMusicPitch(2);
    // The second play is the restart: a new pitch takes effect by playing the same clip again from
    // its current position.
    ASSERT_EQ(null->plays().size(), 2u);
    EXPECT_FLOAT_EQ(null->musicPitch(), 2);
    EXPECT_DOUBLE_EQ(null->MusicPosition(), 0.5);
    now += 0.25;
    // Position is measured in the clip's own time, not in clock time: 0.5 s plus 0.25 s at double
    // speed is 1.0 s.
    EXPECT_DOUBLE_EQ(null->MusicPosition(), 1.0) << "twice as fast";
    // Zero and NaN are ignored, and the earlier pitch stays in force.
    audio->setMusicPitch(0);
    audio->setMusicPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio->musicPitch(), 2);
    audio->StopMusic();
    audio->PlayMusic("tune");
    EXPECT_FLOAT_EQ(null->musicPitch(), 2) << "pitch carries to the next music";
}

TEST_F(AudioServiceTest, VolumesPersistAcrossRestarts) {
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1) << "full volume before anything is stored";
    audio->setMusicVolume(0.3f);
    audio->setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(store->GetFloat(AudioService::kMusicVolumeKey, -1), 0.3f);
    EXPECT_FLOAT_EQ(store->GetFloat("Audio.EffectsVolume", -1), 1.0f) << "clamped before storing";
    audio->setEffectsVolume(0.6f);
    // NaN must neither replace the 0.3 set above nor reach the store; the reopened service below
    // still reads 0.3.
    audio->setMusicVolume(std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store->Flush());  // the store's owner flushes, as the game does when paused
    // Only flushed values carry over. The old service was given a pointer to the store replaced
    // here, so Reopen has to follow before audio is used again.
    store = store->ReopenFlushed();
    Reopen();
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.6f);

    // Two kinds of bad content: a float that is not a number, and text under a key that is read as
    // a float.
    store->SetFloat("Audio.MusicVolume", std::numeric_limits<float>::quiet_NaN());
    store->SetString("Audio.EffectsVolume", "loud");
    Reopen();
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1) << "an unreadable value reads as full volume";
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 1);
}

TEST_F(AudioServiceTest, WithoutAStoreTheCurrentOneIsUsed) {
    auto current = std::make_unique<MemoryPreferenceStore>();
    current->SetFloat("Audio.EffectsVolume", 0.25f);
    // Kept because SetCurrent takes ownership, and the test still has to look into the store
    // afterwards.
    MemoryPreferenceStore* installed = current.get();
    PreferenceStore::SetCurrent(std::move(current));
    // No store is passed, so both the read at construction and the later write go to the current
    // one.
    AudioService service(std::make_unique<NullAudioBackend>());
    EXPECT_FLOAT_EQ(service.effectsVolume(), 0.25f);
    service.setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(installed->GetFloat("Audio.MusicVolume", -1), 0.5f);
    // The current store is static state that outlasts this test; clearing it keeps these volumes
    // out of tests that run later.
    PreferenceStore::SetCurrent(nullptr);
}

TEST_F(AudioServiceTest, OnlyExactRegisteredNamesPlay) {
    // Names must match exactly: a different case, an added extension, a folder in front and the
    // empty name all miss the registered beep.
    for (const char* name : {"nope", "Beep", "beep.wav", "sounds/beep", ""}) {
        audio->PlayOneShot(name);
        audio->PlayOneShot(name);  // warned once, still nothing
        audio->PlayMusic(name);
    }
    EXPECT_TRUE(null->plays().empty());
    EXPECT_FALSE(audio->isMusicPlaying());
    // The empty name is refused even with a good clip, and below a good name is refused with an
    // empty clip.
    EXPECT_FALSE(audio->RegisterClip("", *Synthesize(ToneRecipe{})));
    EXPECT_FALSE(audio->RegisterClip("empty", AudioClip{}));
    EXPECT_FALSE(audio->HasClip("empty"));
    EXPECT_TRUE(audio->RegisterClip("nope", *Synthesize(ToneRecipe{})));
    audio->PlayOneShot("nope");
    EXPECT_EQ(null->plays().size(), 1u) << "registered later, it plays";
}

TEST_F(AudioServiceTest, ManifestRegistersWhatCanSound) {
    ClipManifest manifest = DefaultClipManifest();
    // A frequency below zero cannot be synthesized, so this entry is skipped while the rest of the
    // manifest still registers. That is why the counts below are one short of the manifest's size.
    manifest.push_back({"broken", ToneRecipe{-5, 0.1f}});
    // SetUp has already loaded clips, so the growth is measured rather than the total.
    const size_t before = null->loadedClipCount();
    EXPECT_EQ(audio->RegisterManifest(manifest), manifest.size() - 1);
    EXPECT_EQ(null->loadedClipCount(), before + manifest.size() - 1);
    EXPECT_TRUE(audio->HasClip("coin"));
    EXPECT_FALSE(audio->HasClip("broken"));
    audio->PlayOneShot("block_blast");
    ASSERT_EQ(null->plays().size(), 1u);
    EXPECT_EQ(null->plays()[0].clip, "block_blast");
}

TEST(AudioServiceDefault, HeadlessFallsBackToTheNullBackend) {
    // The mixer backend refuses SDL's dummy driver unless told to accept it, which leaves the null
    // backend. The 1 overwrites a driver already chosen in the environment, and the setting lasts
    // for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MemoryPreferenceStore store;
    auto audio = AudioService::CreateDefault(&store);
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->backend().name(), "null");
    audio->RegisterManifest(DefaultClipManifest());
    audio->PlayMusic("music_game");
    EXPECT_TRUE(audio->isMusicPlaying());
}

}  // namespace
}  // namespace engine
