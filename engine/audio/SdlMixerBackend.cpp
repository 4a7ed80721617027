/*
 * Plays clips by turning them into SDL_mixer chunks: effects are cached by name, while music is
 * built anew for each start. An instance exists only after Open has set up the device, and the
 * destructor takes that down again. PlayMusic flips between the two music channels, so the
 * outgoing tune keeps its own chunk while it fades, and the other music methods act on the channel
 * chosen last. Position is not read from the mixer but calculated from SDL's tick count and the
 * values saved at the start.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 16;
constexpr int kMusicChannels = 2;  // channels 0 and 1, reserved: effects never land there
// Tags channels 2 to 15, so the searches in PlayEffect for a free or oldest channel pass over the
// music pair.
constexpr int kEffectGroup = 1;

// Scales to SDL_mixer's 0 to 128, so 0.45 becomes 58. The clamp matters at the low end too,
// because Mix_Volume treats a negative value as a query and changes nothing.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
int Millis(float seconds) { return seconds > 0 ? static_cast<int>(std::lround(seconds * 1000)) : 0; }

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* reason, bool acceptSilentDrivers) {
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool silent = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
    // Having no driver at all is refused even when silent drivers are accepted.
    if (!driver || (silent && !acceptSilentDrivers)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::string("no audio device (driver ") + (driver ? driver : "none") + ")");
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied first, since shutting the subsystem down may replace SDL's current
        // error text.
        std::string why = std::string("Mix_OpenAudio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    Mix_GroupChannels(kMusicChannels, kChannels - 1, kEffectGroup);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend() {
    // Order matters: playback halts, the chunks are freed, and only then does the mixer close.
    // Left to the members' own destructors, the chunks would be freed after Mix_CloseAudio.
    Mix_HaltChannel(-1);
    effects_.clear();
    music_[0].reset();
    music_[1].reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixerBackend::ChunkPtr SdlMixerBackend::MakeChunk(const AudioClip& clip) {
    // Through an in-memory WAV so SDL_mixer converts to the device's format and rate itself.
    std::vector<uint8_t> wav = EncodeWav(clip);
    // The final 1 makes SDL_mixer close the stream. The chunk holds its own converted samples, so
    // the WAV bytes need to last only for this call.
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    if (!chunk) Log::Error(std::string("SdlMixerBackend: cannot load a clip: ") + Mix_GetError());
    return chunk;
}

void SdlMixerBackend::LoadClip(const std::string& name, const AudioClip& clip) {
    ChunkPtr chunk = MakeChunk(clip);
    if (chunk) effects_[name] = std::move(chunk);  // freeing a replaced chunk halts its channels
    else effects_.erase(name);
}

void SdlMixerBackend::PlayMusic(const std::string&, const AudioClip& clip, const MusicStart& start) {
    const int previous = musicChannel_;
    const int next = 1 - previous;
    // For example, 1.5 s at 44100 Hz is frame 66150; a negative start counts as 0.
    const size_t frame = static_cast<size_t>(std::max(0.0, start.startSeconds) * clip.sampleRate);
    ChunkPtr chunk = MakeChunk(Resampled(StartingAt(clip, frame, start.loop), start.pitch));

    if (start.fadeSeconds > 0 && Mix_Playing(previous)) Mix_FadeOutChannel(previous, Millis(start.fadeSeconds));
    else Mix_HaltChannel(previous);
    // This channel may still be fading out an earlier tune, so it must be quiet before its chunk
    // is replaced. A third tune started during a crossfade therefore cuts the oldest one short.
    Mix_HaltChannel(next);
    music_[next] = std::move(chunk);
    musicChannel_ = next;
    // Stays false until the channel has really started, so a failed chunk or play call leaves no
    // music reported.
    musicPlaying_ = false;
    if (!music_[next]) return;

    Mix_Volume(next, MixVolume(start.volume));
    const int loops = start.loop ? -1 : 0;
    const int played = start.fadeSeconds > 0 ? Mix_FadeInChannel(next, music_[next].get(), loops, Millis(start.fadeSeconds))
                                             : Mix_PlayChannel(next, music_[next].get(), loops);
    if (played < 0) {
        Log::Error(std::string("SdlMixerBackend: cannot start music: ") + Mix_GetError());
        return;
    }
    musicPlaying_ = true;
    musicLoop_ = start.loop;
    musicStartedMs_ = SDL_GetTicks64();
    musicOffset_ = std::max(0.0, start.startSeconds);
    musicLength_ = clip.duration();
    musicPitch_ = start.pitch;
}

void SdlMixerBackend::StopMusic(float fadeSeconds) {
    if (fadeSeconds > 0) Mix_FadeOutChannel(musicChannel_, Millis(fadeSeconds));
    else Mix_HaltChannel(musicChannel_);
    // Cleared at once even for a fade, so the music counts as stopped while its tail is still
    // heard.
    musicPlaying_ = false;
}

void SdlMixerBackend::SetMusicVolume(float volume) { Mix_Volume(musicChannel_, MixVolume(volume)); }

bool SdlMixerBackend::IsMusicPlaying() const { return musicPlaying_ && Mix_Playing(musicChannel_); }

double SdlMixerBackend::MusicPosition() const {
    if (!musicPlaying_ || musicLength_ <= 0) return 0;
    // Pitch turns elapsed time into seconds of the original clip: started at 2 s with pitch 1.5,
    // it is at 8 s after 4 s, which a 6 s loop reports as 2.
    const double t = musicOffset_ + (SDL_GetTicks64() - musicStartedMs_) / 1000.0 * musicPitch_;
    return musicLoop_ ? std::fmod(t, musicLength_) : std::min(t, musicLength_);
}

void SdlMixerBackend::PlayEffect(const std::string& name, const AudioClip& clip, float volume) {
    auto it = effects_.find(name);
    if (it == effects_.end()) {
        // A name not loaded beforehand is converted on its first play and cached, so later plays
        // of that name ignore the clip passed in.
        ChunkPtr chunk = MakeChunk(clip);
        if (!chunk) return;
        it = effects_.emplace(name, std::move(chunk)).first;
    }
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) {
        channel = Mix_GroupOldest(kEffectGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    // Volume first, so the effect's first samples already mix at it.
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, it->second.get(), 0);
}

}  // namespace engine
