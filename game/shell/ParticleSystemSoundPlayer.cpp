/*
 * Compares the live particle count with the one kept from the last Update and, when they differ,
 * has PlayOneOf pick a random key from the matching list.
 */
#include "game/shell/ParticleSystemSoundPlayer.h"

#include "engine/core/Random.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

void ParticleSystemSoundPlayer::PlayOneOf(const std::vector<std::string>& keys) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayOneShot(keys[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))], 0.05f);
}

void ParticleSystemSoundPlayer::Update() {
    engine::ParticleSystem* system = particleSystem.get();
    if (!system) return;
    const int n = system->liveCount();
    // Empty lists are skipped here because PlayOneOf indexes keys without checking.
    if (n > particleCount && !spawnSounds.empty()) PlayOneOf(spawnSounds);
    else if (n < particleCount && !despawnSounds.empty()) PlayOneOf(despawnSounds);
    particleCount = n;
}

}  // namespace Quorvel
