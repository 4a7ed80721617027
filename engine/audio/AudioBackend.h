#pragma once
// What the audio service asks of a sound output. The service owns the clip registry, volumes and
// mute switches; a backend only plays what it is handed, at the volume it is told.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct MusicStart {
    bool loop = true;
    float fadeSeconds = 0;     // cross-fade from the music playing before
    double startSeconds = 0;   // position in the clip, before pitch
    float volume = 1;          // effective volume: 0 while muted
    float pitch = 1;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // A clip was registered (or replaced) under this name.
    virtual void LoadClip(const std::string& name, const AudioClip& clip) = 0;

    // Replaces the music that plays.
    virtual void PlayMusic(const std::string& name, const AudioClip& clip, const MusicStart& start) = 0;
    virtual void StopMusic(float fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // False once stopped, or once music that does not loop has run out.
    virtual bool IsMusicPlaying() const = 0;
    // Seconds into the clip (wrapped when looping), counted in the clip's own time.
    virtual double MusicPosition() const = 0;

    // A one-shot effect, mixed over whatever plays.
    virtual void PlayEffect(const std::string& name, const AudioClip& clip, float volume) = 0;
};

}  // namespace engine
