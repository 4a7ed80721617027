#pragma once
// Sound through SDL2_mixer. Music is not SDL_mixer's single music stream: it plays as a looping
// chunk on two reserved mixing channels, so one tune can fade out while the next fades in, a start
// position is a rotation of the generated buffer, and pitch is applied by resampling it (varispeed:
// a higher pitch also plays faster). One-shot effects share the remaining channels; when all are
// busy the oldest effect gives way.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the audio device. nullptr, with the reason in `reason`, when SDL has no real audio
    // driver (none, or the dummy/disk drivers of headless runs) or the device will not open.
    // Tests accept the silent drivers to run the real mixer without a sound card.
    static std::unique_ptr<SdlMixerBackend> Open(std::string* reason, bool acceptSilentDrivers = false);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* name() const override { return "sdl_mixer"; }
    void LoadClip(const std::string& name, const AudioClip& clip) override;
    void PlayMusic(const std::string& name, const AudioClip& clip, const MusicStart& start) override;
    void StopMusic(float fadeSeconds) override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    double MusicPosition() const override;
    void PlayEffect(const std::string& name, const AudioClip& clip, float volume) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    static ChunkPtr MakeChunk(const AudioClip& clip);

    SdlMixerBackend() = default;

    std::unordered_map<std::string, ChunkPtr> effects_;
    ChunkPtr music_[2];   // what each music channel plays; kept until the channel is reused
    int musicChannel_ = 0;
    bool musicPlaying_ = false;
    bool musicLoop_ = false;
    uint64_t musicStartedMs_ = 0;
    double musicOffset_ = 0, musicLength_ = 0;
    float musicPitch_ = 1;
};

}  // namespace engine
