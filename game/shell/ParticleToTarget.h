#pragma once
// Starts a particle system (this object's own when none is set) before its first frame, and
// switches itself off when there is none. Target and power are kept for a pull of the particles
// toward the target, which no effect uses yet.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvel {

class ParticleToTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::ParticleSystem> system;
    float power = 0.5f;

    void Start() override;
};

}  // namespace Quorvel
