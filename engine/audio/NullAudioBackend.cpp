/*
 * Stands in for a mixer by bookkeeping alone, appending music and effect starts to one shared
 * list. Music position is worked out on demand from the clock reading saved by PlayMusic, so no
 * update call is needed and a clock moved by hand moves the music with it.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

NullAudioBackend::NullAudioBackend(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return World::HasCurrent() ? World::Current().time().unscaledTime() : 0.0; };
}

void NullAudioBackend::LoadClip(const std::string&, const AudioClip&) { ++loaded_; }

void NullAudioBackend::PlayMusic(const std::string& name, const AudioClip& clip, const MusicStart& start) {
    plays_.push_back({name, start.volume, true, clock_()});
    playing_ = true;
    loop_ = start.loop;
    startedAt_ = clock_();
    offset_ = start.startSeconds;
    length_ = clip.duration();
    musicVolume_ = start.volume;
    pitch_ = start.pitch;
}

void NullAudioBackend::StopMusic(float) { playing_ = false; }

void NullAudioBackend::SetMusicVolume(float volume) { musicVolume_ = volume; }

bool NullAudioBackend::IsMusicPlaying() const {
    // A one-shot ends by itself: with offset 1, pitch 2 and length 5, it stops counting as playing
    // once 2 clock seconds have passed.
    return playing_ && (loop_ || offset_ + (clock_() - startedAt_) * pitch_ < length_);
}

double NullAudioBackend::MusicPosition() const {
    if (!playing_ || length_ <= 0) return 0;
    const double t = offset_ + (clock_() - startedAt_) * pitch_;
    return loop_ ? std::fmod(t, length_) : std::min(t, length_);
}

void NullAudioBackend::PlayEffect(const std::string& name, const AudioClip&, float volume) {
    plays_.push_back({name, volume, false, clock_()});
}

}  // namespace engine
