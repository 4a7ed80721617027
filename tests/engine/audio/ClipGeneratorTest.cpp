/*
 * Synthesizes clips from recipes and judges them by measurement rather than by stored reference
 * audio. Frame counts give the duration, sign changes give the frequency, and the largest sample
 * gives the loudness. Other tests compare whole clips for repeatability, check that refused
 * recipes come with an error text, and run the default manifest through the same synthesis.
 */
#include "engine/audio/ClipGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace engine {
namespace {

// Widened to int because the absolute value of -32768 does not fit int16_t. A clip without samples
// gives 0.
int Peak(const AudioClip& c) {
    int p = 0;
    for (int16_t s : c.samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// Sign changes between samples in [from, to).
int Crossings(const AudioClip& c, size_t from, size_t to) {
    // Zero counts as positive, so touching zero from above is no crossing. A tone changes sign
    // twice per cycle, so the count over one second is about twice its frequency.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++n;
    return n;
}

// Given to recipes whose loudness or pitch is measured, so that the result can be held against the
// recipe's own numbers.
const Envelope kFlat{0, 0, 1, 0};

TEST(ClipGenerator, SampleCountFollowsDurationAndClipsAreNotSilent) {
    PhraseRecipe phrase;
    phrase.bpm = 120;
    phrase.bars = 2;
    phrase.melody = {{60, 1}, {64, 1}, {-1, 1}, {67, 1}};
    struct Case {
        const char* what;
        ClipRecipe recipe;
        size_t frames;
    };
    // Frames are seconds times 44100. The chord sounds its three notes together for 0.1 s, 4410
    // frames, while the arpeggio gives each note its own 0.1 s and comes to 13230.
    const Case cases[] = {
        {"tone", ToneRecipe{440, 0.5f}, 22050},
        {"sweep", SweepRecipe{200, 800, 0.25f}, 11025},
        {"noise", NoiseRecipe{0.1f}, 4410},
        {"chord", ChordRecipe{{440, 550, 660}, 0.1f, false}, 4410},
        {"arpeggio", ChordRecipe{{440, 550, 660}, 0.1f, true}, 13230},
        {"phrase", phrase, 176400},  // 2 bars of 4 beats at 120 bpm: 4 s
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<AudioClip> clip = Synthesize(c.recipe, &error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->frames(), c.frames) << c.what;
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, kClipSampleRate);
        EXPECT_GT(Peak(*clip), 5000) << c.what;
    }
}

TEST(ClipGenerator, WaveformsSoundAtTheirFrequency) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle}) {
        auto clip = Synthesize(ToneRecipe{440, 1.0f, w, kFlat, 0.5f});
        ASSERT_TRUE(clip);
        // One second at 440 Hz has 880 sign changes; the slack of 4 covers the edges of the clip.
        EXPECT_NEAR(Crossings(*clip, 0, clip->frames()), 880, 4) << static_cast<int>(w);
        // The recipe's last value, 0.5, is the peak as a share of full scale, whatever the
        // waveform.
        EXPECT_NEAR(Peak(*clip), 0.5 * 32767, 400);
    }
}

TEST(ClipGenerator, SweepRisesAndEnvelopeStartsAndEndsSilent) {
    auto clip = Synthesize(SweepRecipe{200, 1600, 1.0f, Waveform::Sine});
    ASSERT_TRUE(clip);
    const size_t half = clip->frames() / 2;
    // Even if the frequency rises in a straight line, the first half averages 550 Hz and the
    // second 1250 Hz, a ratio of about 2.3, so a factor of 2 holds with a little room.
    EXPECT_GT(Crossings(*clip, half, clip->frames()), 2 * Crossings(*clip, 0, half));
    EXPECT_EQ(clip->samples.front(), 0);
    // The last sample lies just before the end of the fade, so it may be slightly off zero.
    EXPECT_LT(std::abs(clip->samples.back()), 50);
}

TEST(ClipGenerator, NoiseFiltersShapeTheBurstAndSeedRepeatsIt) {
    auto low = Synthesize(NoiseRecipe{0.5f, NoiseFilter::LowPass, 300, kFlat});
    auto high = Synthesize(NoiseRecipe{0.5f, NoiseFilter::HighPass, 8000, kFlat});
    auto white = Synthesize(NoiseRecipe{0.5f, NoiseFilter::None, 0, kFlat});
    ASSERT_TRUE(low && high && white);
    const size_t n = low->frames();
    // Sign changes stand in for brightness: removing high frequencies leaves fewer of them than in
    // white noise, and removing low ones leaves more.
    EXPECT_LT(Crossings(*low, 0, n) * 4, Crossings(*white, 0, n));
    EXPECT_GT(Crossings(*high, 0, n), Crossings(*white, 0, n));
    EXPECT_NEAR(Peak(*low), 0.6 * 32767, 50) << "brought back to the asked-for peak";

    auto again = Synthesize(NoiseRecipe{0.5f, NoiseFilter::LowPass, 300, kFlat});
    // The 0.6 is written out only to reach the seed behind it; it is the same peak the default
    // gave above. The seed is therefore what makes the samples differ.
    auto otherSeed = Synthesize(NoiseRecipe{0.5f, NoiseFilter::LowPass, 300, kFlat, 0.6f, 99});
    EXPECT_EQ(again->samples, low->samples);
    EXPECT_NE(otherSeed->samples, low->samples);
}

TEST(ClipGenerator, ArpeggioPlaysNotesInTurn) {
    auto clip = Synthesize(ChordRecipe{{300, 1200}, 0.5f, true, Waveform::Sine, kFlat});
    ASSERT_TRUE(clip);
    const size_t half = clip->frames() / 2;
    // Each note lasts 0.5 s and fills one half, so the number of crossings equals the frequency:
    // 300, then 1200.
    EXPECT_NEAR(Crossings(*clip, 0, half), 300, 4);
    EXPECT_NEAR(Crossings(*clip, half, clip->frames()), 1200, 4);
}

TEST(ClipGenerator, PhraseLoopsWithoutASeam) {
    PhraseRecipe phrase;
    phrase.bars = 1;
    // Copies start at beats 0, 1.5 and 3, and the last would run to 4.5 in a bar of 4. At 0.5 s a
    // beat the second starts at 0.75 s, shortly before the 0.8 s point probed below. Two samples
    // are added there, as a single one could happen to fall on a zero crossing.
    phrase.melody = {{72, 1.5f}};  // repeats, and the third note is cut at the bar line
    phrase.bass = {{48, 4}};
    auto clip = Synthesize(phrase);
    ASSERT_TRUE(clip);
    // One bar of 4 beats takes 2 s at the default tempo. The cut note must not lengthen the clip,
    // or the loop would drift off the beat.
    EXPECT_EQ(clip->frames(), 88200u);
    EXPECT_EQ(clip->samples.front(), 0);
    // When looped, the last sample is followed by the first, so both have to be near zero to avoid
    // a click.
    EXPECT_LT(std::abs(clip->samples.back()), 50);
    // The melody's second note starts 1.5 beats in: there is sound in the middle of the bar.
    EXPECT_GT(std::abs(clip->samples[static_cast<size_t>(0.8 * kClipSampleRate)]) +
                  std::abs(clip->samples[static_cast<size_t>(0.8 * kClipSampleRate) + 7]), 100);
}

TEST(ClipGenerator, RecipesThatCannotSoundAreRefused) {
    PhraseRecipe rests;
    rests.melody = {{-1, 4}};
    PhraseRecipe noTempo;
    noTempo.bpm = 0;
    noTempo.melody = {{60, 1}};
    PhraseRecipe zeroBeats;
    zeroBeats.melody = {{60, 0}};
    // Each recipe breaks a single rule. Nyquist is half the sample rate, 22050 Hz, so 30000 Hz
    // cannot be represented; a peak of 2.0 is twice full scale.
    const std::pair<const char*, ClipRecipe> cases[] = {
        {"no frequency", ToneRecipe{0, 0.2f}},
        {"above Nyquist", ToneRecipe{30000, 0.2f}},
        {"no duration", ToneRecipe{440, 0}},
        {"not a number", SweepRecipe{440, 880, std::numeric_limits<float>::quiet_NaN()}},
        {"too loud", NoiseRecipe{0.2f, NoiseFilter::None, 0, {}, 2.0f}},
        {"no notes", ChordRecipe{}},
        {"only rests", rests},
        {"no tempo", noTempo},
        {"note without length", zeroBeats},
    };
    for (const auto& [what, recipe] : cases) {
        std::string error;
        EXPECT_FALSE(Synthesize(recipe, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(ClipGenerator, DefaultManifestHasTheStockSounds) {
    ClipManifest manifest = DefaultClipManifest();
    std::set<std::string> names;
    for (const ClipSpec& spec : manifest) {
        // Clips are looked up by name, so two entries with one name could not both be reached.
        EXPECT_TRUE(names.insert(spec.name).second) << "duplicate " << spec.name;
        std::string error;
        auto clip = Synthesize(spec.recipe, &error);
        ASSERT_TRUE(clip) << spec.name << ": " << error;
        // Uses the same rounding to the nearest frame as the expected length, so RecipeDuration
        // and Synthesize have to agree for each stock recipe.
        EXPECT_EQ(clip->frames(), static_cast<size_t>(std::llround(RecipeDuration(spec.recipe) * kClipSampleRate)));
        EXPECT_GT(Peak(*clip), 3000) << spec.name;
    }
    for (const char* required : {"music_game", "button_click", "cant_move", "block_blast", "rocket", "bomb",
                                 "disco", "coin", "win", "lose"})
        EXPECT_TRUE(names.contains(required)) << required;
    auto music = std::find_if(manifest.begin(), manifest.end(), [](auto& s) { return s.name == "music_game"; });
    EXPECT_GT(RecipeDuration(music->recipe), 4.0) << "a few bars of music";
}

}  // namespace
}  // namespace engine
