/*
 * Drives the sound facade over a null backend that records plays instead of sounding them, so the
 * tests read its list of plays, volumes and music position. Game time decides most results: a key
 * is refused until its interval has passed, and delayed plays wait for a frame, so tests step to
 * chosen times before they call. The last test looks at the clip data itself.
 */
#include "game/shell/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ShellUiTest.h"
#include "game/shell/GameSoundClips.h"

namespace Quorvel::testing {
namespace {

class SoundManagerTest : public ShellUiTest {
protected:
    void SetUp() override { backend = &InstallSound(); }
    // Owned by the audio service inside the facade, so it must not be used once the facade is
    // destroyed.
    engine::NullAudioBackend* backend = nullptr;
};

// A second facade takes over the registration, but only after a frame has run; until then the
// fixture's own one answers.
TEST_F(SoundManagerTest, RegistersAtItsFirstFrameAndSurvivesSceneSwitches) {
    auto& late = world->CreateObject("Late").AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), sound) << "not when it wakes";
    Step();
    EXPECT_EQ(SoundManager::Instance(), &late);
    world->scenes().LoadScene("Other");
    Step();
    EXPECT_EQ(SoundManager::Instance(), &late);
}

TEST_F(SoundManagerTest, EachKeyIsGatedByItsOwnInterval) {
    struct Row {
        double t;
        const char* key;
        bool plays;
    };
    // With an interval of 0.05, a play is allowed once the full interval has passed since the last
    // accepted one. The click at 1.03 is refused, yet the one at 1.05 plays, so a refused call
    // does not restart the wait. At 0.03 the key is still too close to its assumed start at 0.
    const Row rows[] = {
        {0.03, "click", false},  // every key starts as played at 0
        {1.00, "click", true},   {1.01, "achieve", true},  // other keys never block
        {1.03, "click", false},  {1.05, "click", true},    {1.06, "achieve", true},
    };
    for (const Row& r : rows) {
        StepTo(r.t);
        const size_t before = backend->plays().size();
        const engine::AudioClip* played = sound->PlayOneShot(r.key, 0.05f);
        EXPECT_EQ(played != nullptr, r.plays) << r.key << " at " << r.t;
        EXPECT_EQ(backend->plays().size(), before + (r.plays ? 1 : 0)) << r.key << " at " << r.t;
    }
    EXPECT_EQ(EffectsPlayed(*backend), (std::vector<std::string>{"click", "achieve", "click", "achieve"}));
    // Holds the time of the last accepted click; the later "achieve" has its own entry.
    EXPECT_DOUBLE_EQ(sound->playTimeDic.at("click"), 1.05);
}

TEST_F(SoundManagerTest, AMissingClipWarnsAndStillBlocksItsKey) {
    LogRecorder log;
    StepTo(1.0);
    EXPECT_EQ(sound->PlayOneShot("no_such_clip", 0.05f), nullptr);
    EXPECT_EQ(log.Warnings("no_such_clip does not exist in the playlist."), 1);
    StepTo(1.02);
    EXPECT_EQ(sound->PlayOneShot("no_such_clip", 0.05f), nullptr);
    // The count covers the whole test, so 1 means that the second call added no warning.
    EXPECT_EQ(log.Warnings("does not exist in the playlist."), 1) << "refused by the interval before any lookup";
    // The time is noted even though no clip was found, and the refused call at 1.02 left it
    // unchanged.
    EXPECT_DOUBLE_EQ(sound->playTimeDic.at("no_such_clip"), 1.0);
    EXPECT_TRUE(backend->plays().empty());
}

TEST_F(SoundManagerTest, MusicLoopsAtItsVolumeAndRestartsOnlyWhenAskedFromAPosition) {
    sound->PlayMusic(GameSoundClips::kMusic);
    ASSERT_EQ(backend->plays().size(), 1u);
    EXPECT_TRUE(backend->plays()[0].music);
    EXPECT_FLOAT_EQ(backend->plays()[0].volume, 0.3f);

    StepSeconds(20);  // well past the end of the phrase
    EXPECT_TRUE(sound->audioService()->isMusicPlaying()) << "the music loops";
    // Without a position, a request for the music already playing adds no play; passing a
    // position, even 0, starts it again. After StopBGM the plain call plays once more, which makes
    // three.
    sound->PlayMusic(GameSoundClips::kMusic);
    EXPECT_EQ(backend->plays().size(), 1u) << "the music that plays is left alone";

    sound->PlayMusic(GameSoundClips::kMusic, 0);
    ASSERT_EQ(backend->plays().size(), 2u);
    EXPECT_NEAR(backend->MusicPosition(), 0, 1e-9) << "restarted from the beginning";

    sound->StopBGM();
    EXPECT_FALSE(sound->audioService()->isMusicPlaying());
    sound->PlayMusic(GameSoundClips::kMusic);
    EXPECT_EQ(backend->plays().size(), 3u);
}

TEST_F(SoundManagerTest, MuteSwitchesSilenceEffectsAndMusic) {
    engine::AudioService& audio = *sound->audioService();
    sound->PlayMusic(GameSoundClips::kMusic);
    audio.setMusicMuted(true);
    EXPECT_FLOAT_EQ(backend->musicVolume(), 0);
    EXPECT_TRUE(audio.isMusicPlaying()) << "muted music keeps its place";
    audio.setMusicMuted(false);
    EXPECT_FLOAT_EQ(backend->musicVolume(), 0.3f);

    audio.setEffectsMuted(true);
    StepTo(1.0);
    sound->PlayOneShot("click", 0.05f);
    EXPECT_TRUE(EffectsPlayed(*backend).empty());
    audio.setEffectsMuted(false);
    // 0.1 s after the muted attempt, so the 0.05 interval cannot be what stops this play, whether
    // or not the muted one counted.
    StepTo(1.1);
    sound->PlayOneShot("click", 0.05f);
    EXPECT_EQ(EffectsPlayed(*backend), std::vector<std::string>{"click"});
}

TEST_F(SoundManagerTest, DelayedOneShotPlaysAtTheFirstFrameAtOrAfterItsDelay) {
    StepTo(1.0);
    sound->PlayOneShotDelayed("star_collect_1", 0.5f, 0.05f);
    // The play is due at 1.0 + 0.5. Repeated steps of 0.1 may add up to slightly less than 1.5,
    // and the small margin keeps the loop from running one frame too many.
    while (Now() < 1.5 - 1e-9) {
        ASSERT_TRUE(backend->plays().empty()) << "played early, at " << Now();
        world->Step(0.1);
    }
    ASSERT_EQ(EffectsPlayed(*backend), std::vector<std::string>{"star_collect_1"});
    EXPECT_NEAR(backend->plays()[0].time, 1.5, 1e-9);
}

TEST_F(SoundManagerTest, DelayedOneShotGoesWithTheFacade) {
    StepTo(1.0);
    sound->PlayOneShotDelayed("click", 0.5f, 0.05f);
    sound->gameObject().Destroy();  // its service and backend go with it
    engine::NullAudioBackend& next = InstallSound();
    // Twice the delay, so a play that had survived would have shown up by now. The check reads the
    // new backend because the fixture's pointer went with the old facade.
    StepSeconds(1);
    EXPECT_TRUE(next.plays().empty()) << "the pending play was dropped, not handed to the next facade";
}

TEST_F(SoundManagerTest, TheClipListHoldsAGeneratedClipUnderEveryKey) {
    const engine::AudioService& audio = *sound->audioService();
    // The sum is 78; adding or removing a key means changing the matching term.
    const std::vector<std::string>& keys = GameSoundClips::Keys();
    // The fixed keys, the obstacle states, the five cube and three star sounds, the music, and
    // the keys the piece templates chose (six obstacle, two spawner).
    EXPECT_EQ(keys.size(), 58u + 3 + 5 + 3 + 1 + 6 + 2);
    for (const char* key : {"achieve", "ui_goal_complete", "item_cube_1", "item_cube_5", "item_egg_transform",
                            "item_lamp_on", "star_collect_3", "music_game", "item_box_layer_1", "item_honey_2"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    // Keyed by the samples, so two keys with identical sound data collapse into one entry and the
    // size falls below the number of keys.
    std::set<std::vector<int16_t>> distinct;
    for (const std::string& key : keys) {
        const engine::AudioClip* clip = audio.FindClip(key);
        ASSERT_NE(clip, nullptr) << key;
        // The length limits are for short effects; the music is checked separately below.
        if (key != GameSoundClips::kMusic) {
            EXPECT_GE(clip->duration(), 0.04) << key;
            EXPECT_LE(clip->duration(), 0.75) << key;
        }
        distinct.insert(clip->samples);
    }
    EXPECT_EQ(distinct.size(), keys.size()) << "every key sounds different";
    EXPECT_GT(audio.FindClip(GameSoundClips::kMusic)->duration(), 4) << "a phrase, not a blip";
}

}  // namespace
}  // namespace Quorvel::testing
