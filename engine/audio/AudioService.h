#pragma once
// The game's sound: a registry of clips by exact name, one music track with cross-fades, one-shot
// effects, volumes kept in the preference store ("Audio.MusicVolume", "Audio.EffectsVolume") and
// mute switches. A name that was never registered plays nothing and is warned about once.
//
// Muted effects are not played at all. Muted music keeps playing silently, so unmuting picks it
// up where it would be. Pitch is applied by resampling the clip (a higher pitch also plays faster).
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipGenerator.h"

namespace engine {

class PreferenceStore;

struct MusicOptions {
    bool loop = true;
    float fadeSeconds = 0;    // fade the previous music out and this one in
    double startSeconds = 0;  // position in the clip to start from
};

class AudioService {
public:
    static constexpr const char* kMusicVolumeKey = "Audio.MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "Audio.EffectsVolume";

    // Volumes load from `prefs` now and are written back on change; with nullptr the service uses
    // PreferenceStore::Current() each time. The store's owner decides when to flush it.
    explicit AudioService(std::unique_ptr<AudioBackend> backend, PreferenceStore* prefs = nullptr);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Over SDL2_mixer when an audio device opens; otherwise (headless, SDL_AUDIODRIVER=dummy, no
    // device) over the null backend, which records what would have played.
    static std::unique_ptr<AudioService> CreateDefault(PreferenceStore* prefs = nullptr);

    AudioBackend& backend() { return *backend_; }

    // Registers or replaces a clip. An empty name or clip is refused with an error.
    bool RegisterClip(const std::string& name, AudioClip clip);
    // Synthesises and registers every clip of the manifest; a recipe that cannot sound is logged
    // and skipped. Returns how many were registered.
    size_t RegisterManifest(const ClipManifest& manifest);
    bool HasClip(const std::string& name) const { return clips_.contains(name); }
    const AudioClip* FindClip(const std::string& name) const;

    // Starts this music in place of the current one. Asking for the music that already plays
    // leaves it playing undisturbed.
    void PlayMusic(const std::string& name, const MusicOptions& options = {});
    void StopMusic(float fadeSeconds = 0);
    bool isMusicPlaying() const;
    // The music that plays; empty when none does.
    const std::string& currentMusicName() const;
    float musicPitch() const { return musicPitch_; }
    // Above 0; music that plays restarts at the same point at the new pitch.
    void setMusicPitch(float pitch);

    void PlayOneShot(const std::string& name, float volumeScale = 1);

    float musicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);  // clamped to [0, 1]
    float effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);
    bool musicMuted() const { return musicMuted_; }
    void setMusicMuted(bool muted);
    bool effectsMuted() const { return effectsMuted_; }
    void setEffectsMuted(bool muted);

private:
    PreferenceStore& prefs() const;
    const AudioClip* Lookup(const std::string& name);
    float EffectiveMusicVolume() const { return musicMuted_ ? 0 : musicVolume_; }
    static bool ValidVolume(float v, const char* what);

    std::unique_ptr<AudioBackend> backend_;
    PreferenceStore* prefs_;
    std::unordered_map<std::string, AudioClip> clips_;
    std::set<std::string> warned_;
    std::string music_;
    bool musicLoop_ = true;
    float musicVolume_ = 1, effectsVolume_ = 1, musicPitch_ = 1;
    bool musicMuted_ = false, effectsMuted_ = false;
};

}  // namespace engine
