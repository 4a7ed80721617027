#pragma once
// The rocket-bomb combo (type 20). It locks three rows and three columns through its cell, spins
// up for 1.5 s, then fires twelve rocket halves along them at once. It destroys its object when
// the last half is done.
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/pieces/Item_Rocket.h"

namespace Quorvel {

class Item_RocketBombCombo : public Item_Rocket {
public:
    static constexpr float kSpinUpSeconds = 1.5f;
    static constexpr float kSpinSpeed = 3;
    static constexpr int kHalves = 12;

    engine::Ref<engine::ParticleSystem> SparklesParticles;
    engine::Ref<engine::Animator> animator;  // its "Speed" parameter follows animationSpeed

    float animationSpeed() const { return _animationSpeed; }
    void setAnimationSpeed(float value);

    void Suspend() override;
    // Reached through the rocket's explosion (whose firing step does nothing for this type).
    void OnExplode() override;
    void Update() override;

private:
    float _animationSpeed = 0;
};

}  // namespace Quorvel
