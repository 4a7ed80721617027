/*
 * Plays sounds and music by clip name through the audio service it owns. One-shots, immediate or
 * delayed, all pass the per-key interval check in PlayOneShot; both PlayMusic overloads end in
 * StartMusic, which checks the clip and sets the level. Without a service, requests that get as
 * far as the clip lookup only log a warning.
 */
#include "game/shell/SoundManager.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/GameSoundClips.h"

namespace Quorvel {

using engine::Log;

void SoundManager::SetAudioService(std::unique_ptr<engine::AudioService> service) {
    audio_ = std::move(service);
    if (!audio_) return;
    engine::ClipManifest missing;
    for (engine::ClipSpec& spec : GameSoundClips::Manifest())
        if (!audio_->HasClip(spec.name)) missing.push_back(std::move(spec));
    audio_->RegisterManifest(missing);
}

void SoundManager::Start() {
    InitSignleton(this);
    // Only a root object is marked to survive scene loads; a facade with a parent shares its
    // parent's lifetime.
    if (!gameObject().parent()) world().scenes().DontDestroyOnLoad(gameObject());
}

const engine::AudioClip* SoundManager::PlayOneShot(const std::string& audioName, float minTimeInterval) {
    // Inserts 0 for a new key and leaves a known key's time as it is; the reference lets the new
    // time be written without a second lookup.
    double& last = playTimeDic.try_emplace(audioName, 0.0).first->second;
    const double now = world().time().time();
    // The epsilon keeps rounding from refusing a request that comes exactly one interval after the
    // last.
    if (now - last < minTimeInterval - engine::Time::kEpsilon) return nullptr;
    // Stamped before the lookup, so the warning for a missing clip is also limited to one per
    // interval.
    last = now;
    const engine::AudioClip* clip = audio_ ? audio_->FindClip(audioName) : nullptr;
    if (!clip) {
        Log::Warning(audioName + " does not exist in the playlist.");
        return nullptr;
    }
    audio_->PlayOneShot(audioName);
    return clip;
}

void SoundManager::PlayOneShotDelayed(const std::string& audioName, float delay, float minTimeInterval) {
    const auto ms = static_cast<int64_t>(std::trunc(static_cast<double>(delay) * 1000.0));
    (void)DelayedOneShot(audioName, ms, minTimeInterval);
}

// The name is taken by value because the caller's string may be gone when the coroutine resumes.
// The interval is checked then, not when the delay was requested.
engine::Task<> SoundManager::DelayedOneShot(std::string audioName, int64_t milliseconds, float minTimeInterval) {
    // Bound to this facade: once it is gone the task is dropped, never resumed.
    co_await engine::Delay(static_cast<double>(milliseconds));
    PlayOneShot(audioName, minTimeInterval);
}

void SoundManager::PlayMusic(const std::string& audioName) {
    if (audio_ && audio_->isMusicPlaying() && audio_->currentMusicName() == audioName) return;
    StartMusic(audioName, 0);
}

void SoundManager::PlayMusic(const std::string& audioName, float playbackPosition) {
    if (audio_) {
        audio_->setMusicPitch(1);
        // The service keeps a tune that already plays; a restart from a position is asked for here.
        if (audio_->currentMusicName() == audioName) audio_->StopMusic(0);
    }
    StartMusic(audioName, playbackPosition);
}

void SoundManager::StartMusic(const std::string& audioName, double position) {
    if (!audio_ || !audio_->HasClip(audioName)) {
        Log::Warning(audioName + " does not exist in the playlist.");
        return;
    }
    // The game has one music level; the player's switch is the mute, which the service keeps apart.
    if (audio_->musicVolume() != kMusicVolume) audio_->setMusicVolume(kMusicVolume);
    audio_->PlayMusic(audioName, {.loop = true, .fadeSeconds = 0, .startSeconds = position});
}

void SoundManager::StopBGM() {
    if (audio_) audio_->StopMusic(0);
}

}  // namespace Quorvel
