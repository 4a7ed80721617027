/*
 * Exercises WAV encoding, resampling and start offsets on ramp clips, whose samples count up from
 * 0, so an expected value also tells which source sample it came from. Encoded bytes are judged by
 * SDL's own WAV loader rather than by a reader of the engine. The other two operations return new
 * clips, which are compared with the source by frame count and sample value.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace engine {
namespace {

// Samples are numbered through the interleaved array, so frame f of a stereo ramp holds 2f and 2f
// + 1. Keep frames * channels at 32768 or less, or the count no longer fits int16_t.
AudioClip Ramp(size_t frames, int channels = 1) {
    AudioClip c{8000, channels, std::vector<int16_t>(frames * channels)};
    std::iota(c.samples.begin(), c.samples.end(), int16_t{0});
    return c;
}

TEST(AudioClip, WavReadsBackThroughSdl) {
    AudioClip clip = Ramp(300, 2);
    // The ramp has no negative value of its own; this one shows that the sign survives the trip.
    clip.samples[5] = -1234;
    std::vector<uint8_t> wav = EncodeWav(clip);
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the reader whether or not loading succeeds. The reader works on wav's
    // memory without copying it, so wav has to stay alive until the load is done.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &data, &length), nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, 8000);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // Length is in bytes: 300 frames of 2 channels are 600 samples, 1200 bytes. It is asserted
    // because the memcpy below writes that many bytes into back.
    ASSERT_EQ(length, clip.samples.size() * 2);
    std::vector<int16_t> back(clip.samples.size());
    std::memcpy(back.data(), data, length);
    SDL_FreeWAV(data);
    EXPECT_EQ(back, clip.samples);
}

TEST(AudioClip, ResampledChangesLengthByPitch) {
    AudioClip clip = Ramp(1000);
    AudioClip up = Resampled(clip, 2.0);
    AudioClip down = Resampled(clip, 0.5);
    EXPECT_EQ(up.frames(), 500u);
    EXPECT_EQ(down.frames(), 2000u);
    EXPECT_EQ(up.samples[100], 200) << "every second frame";
    EXPECT_EQ(down.samples[101], 51) << "halfway between 50 and 51 rounds up";
    EXPECT_EQ(Resampled(clip, 0).samples, clip.samples) << "a pitch that is not above 0 changes nothing";

    AudioClip stereo = Ramp(100, 2);
    AudioClip s2 = Resampled(stereo, 2.0);
    ASSERT_EQ(s2.frames(), 50u);
    // Output frame 1 comes from source frame 2, which holds samples 4 and 5.
    EXPECT_EQ(s2.samples[2], stereo.samples[4]) << "channels stay interleaved";
    EXPECT_EQ(s2.samples[3], stereo.samples[5]);
}

TEST(AudioClip, StartingAtRotatesWhenLoopingAndCutsOtherwise) {
    AudioClip clip = Ramp(10);
    AudioClip looped = StartingAt(clip, 3, true);
    EXPECT_EQ(looped.samples, (std::vector<int16_t>{3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
    EXPECT_EQ(StartingAt(clip, 13, true).samples, looped.samples) << "wraps past the end";
    EXPECT_EQ(StartingAt(clip, 7, false).samples, (std::vector<int16_t>{7, 8, 9}));
    EXPECT_TRUE(StartingAt(clip, 12, false).empty());
    // The offset counts frames, not samples: starting at frame 1 of a stereo clip moves two
    // samples to the end.
    EXPECT_EQ(StartingAt(Ramp(4, 2), 1, true).samples, (std::vector<int16_t>{2, 3, 4, 5, 6, 7, 0, 1}));
}

}  // namespace
}  // namespace engine
