/*
 * Keeps clips by name together with the state of one music track, and turns play requests into
 * backend calls with checked values. Registering hands a clip to the backend and then stores it;
 * playing looks the name up, cleans the options and passes the stored clip on with the volume to
 * use. Volumes are read from the preference store at construction and written back by their
 * setters. Muting leaves the stored volumes alone and is applied when a volume is sent or an
 * effect is requested.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {

// A stored volume that is missing, not a number or out of range reads as full volume.
float StoredVolume(const PreferenceStore& prefs, const char* key) {
    const float v = prefs.GetFloat(key, 1.0f);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend, PreferenceStore* prefs)
    : backend_(std::move(backend)), prefs_(prefs) {
    // The other methods dereference backend_ without a check, so it must never be null.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // The constructor's parameter hides the prefs() method, hence this->.
    musicVolume_ = StoredVolume(this->prefs(), kMusicVolumeKey);
    effectsVolume_ = StoredVolume(this->prefs(), kEffectsVolumeKey);
}

AudioService::~AudioService() = default;

std::unique_ptr<AudioService> AudioService::CreateDefault(PreferenceStore* prefs) {
    std::string reason;
    std::unique_ptr<AudioBackend> backend = SdlMixerBackend::Open(&reason);
    if (!backend) {
        Log::Info("Audio: " + reason + "; using the silent backend");
        backend = std::make_unique<NullAudioBackend>();
    }
    return std::make_unique<AudioService>(std::move(backend), prefs);
}

PreferenceStore& AudioService::prefs() const { return prefs_ ? *prefs_ : PreferenceStore::Current(); }

bool AudioService::RegisterClip(const std::string& name, AudioClip clip) {
    // Samples must divide evenly into frames: 5 samples in 2 channels are refused. Passing these
    // checks also means that a stored clip has a duration above 0, which PlayMusic relies on for
    // fmod.
    if (name.empty() || clip.empty() || clip.sampleRate <= 0 || clip.channels <= 0 ||
        clip.samples.size() % static_cast<size_t>(clip.channels) != 0) {
        Log::Error("Audio: refused clip '" + name + "': it needs a name and whole frames of samples");
        return false;
    }
    // The backend must get the clip before the next line moves its samples away.
    backend_->LoadClip(name, clip);
    clips_[name] = std::move(clip);
    warned_.erase(name);
    return true;
}

size_t AudioService::RegisterManifest(const ClipManifest& manifest) {
    size_t registered = 0;
    for (const ClipSpec& spec : manifest) {
        std::string error;
        std::optional<AudioClip> clip = Synthesize(spec.recipe, &error);
        if (!clip) {
            Log::Error("Audio: cannot make clip '" + spec.name + "': " + error);
            continue;
        }
        if (RegisterClip(spec.name, std::move(*clip))) ++registered;
    }
    return registered;
}

const AudioClip* AudioService::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

const AudioClip* AudioService::Lookup(const std::string& name) {
    const AudioClip* clip = FindClip(name);
    // insert reports true just the first time a name is added, which limits the warning to one per
    // name.
    if (!clip && warned_.insert(name).second) Log::Warning("Audio: no clip named '" + name + "'");
    return clip;
}

void AudioService::PlayMusic(const std::string& name, const MusicOptions& options) {
    // The options are not compared, so a new fade or start position has no effect on music that
    // already plays. A one-shot that has run out fails isMusicPlaying and starts again.
    if (name == music_ && isMusicPlaying()) return;
    const AudioClip* clip = Lookup(name);
    if (!clip) return;
    // A looping start may lie past the end and is wrapped below: 10 s into an 8 s clip starts at 2
    // s. Without looping, such a start is refused and the current music stays.
    if (!std::isfinite(options.startSeconds) || options.startSeconds < 0 ||
        (!options.loop && options.startSeconds >= clip->duration())) {
        Log::Warning("Audio: music '" + name + "' cannot start at " + std::to_string(options.startSeconds) + " s");
        return;
    }
    const double start = options.loop ? std::fmod(options.startSeconds, clip->duration()) : options.startSeconds;
    const float fade = std::isfinite(options.fadeSeconds) ? std::max(0.0f, options.fadeSeconds) : 0.0f;
    backend_->PlayMusic(name, *clip, {options.loop, fade, start, EffectiveMusicVolume(), musicPitch_});
    music_ = name;
    musicLoop_ = options.loop;
}

void AudioService::StopMusic(float fadeSeconds) {
    // Tests the name and not isMusicPlaying, so a one-shot that ran out by itself is cleared here
    // too.
    if (music_.empty()) return;
    backend_->StopMusic(std::isfinite(fadeSeconds) ? std::max(0.0f, fadeSeconds) : 0.0f);
    music_.clear();
}

// music_ keeps its name after a one-shot runs out, so the backend has to be asked as well.
bool AudioService::isMusicPlaying() const { return !music_.empty() && backend_->IsMusicPlaying(); }

const std::string& AudioService::currentMusicName() const {
    // Returned by reference, so the empty name needs static lifetime.
    static const std::string none;
    return isMusicPlaying() ? music_ : none;
}

void AudioService::setMusicPitch(float pitch) {
    if (!(std::isfinite(pitch) && pitch > 0)) {
        Log::Warning("Audio: music pitch must be above 0; keeping " + std::to_string(musicPitch_));
        return;
    }
    if (pitch == musicPitch_) return;
    // Stored even when nothing plays, since the next PlayMusic passes it on.
    musicPitch_ = pitch;
    if (!isMusicPlaying()) return;
    const AudioClip* clip = FindClip(music_);
    // The position is read while the old playback still exists, as an argument of the call that
    // replaces it. It counts in the clip's own time, so it needs no conversion between pitches.
    backend_->PlayMusic(music_, *clip, {musicLoop_, 0, backend_->MusicPosition(), EffectiveMusicVolume(), musicPitch_});
}

void AudioService::PlayOneShot(const std::string& name, float volumeScale) {
    // Muted effects return before the lookup, so an unknown name is not warned about while muted.
    if (effectsMuted_) return;
    const AudioClip* clip = Lookup(name);
    if (!clip) return;
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    // A scale above 1 can lift a quiet setting but never beyond full volume: 0.8 * 2 is capped at
    // 1.
    backend_->PlayEffect(name, *clip, std::min(1.0f, effectsVolume_ * scale));
}

bool AudioService::ValidVolume(float v, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Warning(std::string("Audio: ignored a ") + what + " volume that is not a number");
    return false;
}

void AudioService::setMusicVolume(float volume) {
    if (!ValidVolume(volume, "music")) return;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    prefs().SetFloat(kMusicVolumeKey, musicVolume_);
    // While muted this sends 0, so the new setting is stored but stays unheard until unmuting.
    backend_->SetMusicVolume(EffectiveMusicVolume());
}

// The backend is not told: PlayOneShot reads this volume when an effect starts.
void AudioService::setEffectsVolume(float volume) {
    if (!ValidVolume(volume, "effects")) return;
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    prefs().SetFloat(kEffectsVolumeKey, effectsVolume_);
}

void AudioService::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    backend_->SetMusicVolume(EffectiveMusicVolume());
}

void AudioService::setEffectsMuted(bool muted) { effectsMuted_ = muted; }

}  // namespace engine
