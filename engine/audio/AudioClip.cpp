/*
 * Converts PCM clips into the forms a sound output needs: a WAV file image in memory, a copy at
 * another pitch, or a copy that begins part-way through. Each function reads its clip by const
 * reference and returns a new value, so the source is never altered. Positions are counted in
 * frames and multiplied by the channel count to index samples, which keeps interleaved channels
 * together.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shifting out the low byte first gives little-endian output whatever the byte order of the host.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * sizeof(int16_t));
    const uint16_t channels = static_cast<uint16_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field: the other 36 of the 44 header
    // bytes, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 44100 Hz mono gives 88200.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));  // little-endian on disk
    return out;
}

AudioClip Resampled(const AudioClip& clip, double pitch) {
    const size_t frames = clip.frames();
    // Written as !(pitch > 0) so that NaN is caught as well.
    if (frames == 0 || !(pitch > 0) || !std::isfinite(pitch) || pitch == 1) return clip;
    AudioClip out{clip.sampleRate, clip.channels, {}};
    // At least one frame remains however high the pitch; 1000 frames at pitch 1.5 become 667.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::llround(frames / pitch)));
    const size_t ch = static_cast<size_t>(clip.channels);
    out.samples.resize(outFrames * ch);
    for (size_t f = 0; f < outFrames; ++f) {
        const double src = f * pitch;
        const size_t i0 = std::min(static_cast<size_t>(src), frames - 1);
        // Past the last frame there is no neighbour to blend with, so the last frame is held: 5
        // frames at pitch 0.5 end on src = 4.5, which blends frame 4 with itself.
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double t = src - static_cast<double>(i0);
        for (size_t c = 0; c < ch; ++c) {
            const double v = clip.samples[i0 * ch + c] * (1 - t) + clip.samples[i1 * ch + c] * t;
            out.samples[f * ch + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return out;
}

AudioClip StartingAt(const AudioClip& clip, size_t frame, bool loop) {
    const size_t frames = clip.frames();
    if (frames == 0 || frame == 0) return clip;
    if (loop) frame %= frames;
    frame = std::min(frame, frames);  // past the end of a one-shot: nothing left
    const size_t offset = frame * static_cast<size_t>(clip.channels);
    AudioClip out{clip.sampleRate, clip.channels, {}};
    out.samples.assign(clip.samples.begin() + static_cast<std::ptrdiff_t>(offset), clip.samples.end());
    // The skipped head goes on the end: frames 0 to 9 entered at 3 become 3 to 9, then 0 to 2.
    if (loop) out.samples.insert(out.samples.end(), clip.samples.begin(), clip.samples.begin() + static_cast<std::ptrdiff_t>(offset));
    return out;
}

}  // namespace engine
