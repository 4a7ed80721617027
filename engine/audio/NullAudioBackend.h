#pragma once
// The backend for tests and runs without an audio device: nothing sounds, every play is recorded,
// and music time follows a clock (the current world's real time unless one is given).
#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioPlay {
    std::string clip;
    float volume;
    bool music;
    double time;  // clock seconds when it started
};

class NullAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;
    explicit NullAudioBackend(Clock clock = {});

    const char* name() const override { return "null"; }
    void LoadClip(const std::string& name, const AudioClip& clip) override;
    void PlayMusic(const std::string& name, const AudioClip& clip, const MusicStart& start) override;
    void StopMusic(float fadeSeconds) override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    double MusicPosition() const override;
    void PlayEffect(const std::string& name, const AudioClip& clip, float volume) override;

    const std::vector<AudioPlay>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    // What the music would sound at now.
    float musicVolume() const { return musicVolume_; }
    float musicPitch() const { return pitch_; }
    size_t loadedClipCount() const { return loaded_; }

private:
    Clock clock_;
    std::vector<AudioPlay> plays_;
    bool playing_ = false;
    bool loop_ = false;
    double startedAt_ = 0, offset_ = 0, length_ = 0;
    float musicVolume_ = 0, pitch_ = 1;
    size_t loaded_ = 0;
};

}  // namespace engine
