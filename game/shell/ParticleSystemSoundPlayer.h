#pragma once
// Plays a sound whenever a particle system gains particles (one of spawnSounds) or loses them
// (one of despawnSounds), at most one sound a frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvel {

class ParticleSystemSoundPlayer : public engine::Component {
public:
    std::vector<std::string> spawnSounds;
    std::vector<std::string> despawnSounds;
    engine::Ref<engine::ParticleSystem> particleSystem;
    int particleCount = 0;  // the count seen last frame

    void Update() override;

private:
    static void PlayOneOf(const std::vector<std::string>& keys);
};

}  // namespace Quorvel
