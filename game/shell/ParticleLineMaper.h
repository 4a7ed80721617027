#pragma once
// A particle line between two objects: a particle system at each end and one along the line,
// which follows both ends every frame; the line's particles live as long as it takes to cross it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvel {

class ParticleLineMaper : public engine::Component {
public:
    engine::Ref<engine::GameObject> source;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::ParticleSystem> sourceParticle;
    engine::Ref<engine::ParticleSystem> targetParticle;
    engine::Ref<engine::ParticleSystem> lineParticle;
    float lifetimeRatio = 1;

    void Show(engine::GameObject& from, engine::GameObject& to);
    void Update() override;

private:
    void Follow();
};

}  // namespace Quorvel
