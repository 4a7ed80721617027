#pragma once
// The single entry through which the game plays sounds and music. Sounds are addressed by keys
// equal to clip names in the audio service's registry; a key played less than a given interval
// ago is refused, so a burst of identical requests (twenty coins landing) sounds once per interval.
//
// The facade owns the audio service it is given and fills its registry with the game's clip list.
// It registers itself at its first frame and is kept across scene switches; exactly one is placed,
// in the first scene.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/time/Task.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class SoundManager : public SingletonBehavior<SoundManager> {
public:
    static constexpr float kMusicVolume = 0.3f;

    // Per key, the game time (seconds) of its last accepted play; a key enters with 0 the first
    // time it is asked for, so nothing plays within the first interval after the game started.
    std::map<std::string, double> playTimeDic;

    // Takes the service and registers every clip of the game's list it does not hold yet.
    void SetAudioService(std::unique_ptr<engine::AudioService> service);
    engine::AudioService* audioService() const { return audio_.get(); }

    // The clip handed to the audio service, or null when refused by the interval or when the clip
    // list has no such name (which still counts as a play for the interval).
    const engine::AudioClip* PlayOneShot(const std::string& audioName, float minTimeInterval);
    // PlayOneShot after `delay` seconds of game time (whole milliseconds). Cannot be cancelled; it
    // goes with the facade.
    void PlayOneShotDelayed(const std::string& audioName, float delay, float minTimeInterval);
    // Leaves the music alone when that clip already plays; otherwise switches to it at once.
    void PlayMusic(const std::string& audioName);
    // Starts the clip from this position (seconds), even when it already plays.
    void PlayMusic(const std::string& audioName, float playbackPosition);
    void StopBGM();

    void Start() override;

private:
    engine::Task<> DelayedOneShot(std::string audioName, int64_t milliseconds, float minTimeInterval);
    void StartMusic(const std::string& audioName, double position);

    std::unique_ptr<engine::AudioService> audio_;
};

}  // namespace Quorvel
