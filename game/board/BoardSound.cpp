/*
 * Announces each sound key through one process-wide event, then looks the sound manager up afresh
 * for every play.
 */
#include "game/board/BoardSound.h"

#include "game/shell/SoundManager.h"

namespace Quorvel {

engine::Event<const std::string&>& BoardSound::requested() {
    static engine::Event<const std::string&> event;
    return event;
}

void BoardSound::Play(const std::string& key) {
    requested().Raise(key);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(key, kMinInterval);
}

}  // namespace Quorvel
