#pragma once
// A sound held in memory as signed 16-bit PCM, interleaved when it has more than one channel.
// Every clip of the game is generated at start-up, so clips are plain values the backends copy
// into their own formats.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct AudioClip {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
    bool empty() const { return samples.empty(); }
};

// A RIFF/WAVE file of the clip, as SDL's loaders read it from memory.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

// The clip played `pitch` times faster (and higher): linear resampling, so the length becomes
// duration / pitch. A pitch that is not above 0 gives the clip unchanged.
AudioClip Resampled(const AudioClip& clip, double pitch);

// The clip starting at this frame. Looping, the rest wraps round to the start, so the result
// loops exactly like the original entered part-way; not looping, the frames before are dropped.
AudioClip StartingAt(const AudioClip& clip, size_t frame, bool loop);

}  // namespace engine
