#pragma once
// Hooks for animation events that start and stop a set of particle systems: "Play" restarts them
// all, "Stop" ends their emission.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvel {

class ParticleAnimationInterface : public engine::Component, public engine::AnimationEventReceiver {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    void Stop();
    // Stops them all first, so each starts a fresh cycle.
    void Play();

    bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace Quorvel
