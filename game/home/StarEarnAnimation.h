#pragma once
// The flight of newly won stars into the star chest: up to three stars leave their places one
// after the other and each lands in the chest, which counts it as it arrives. Starting a new
// flight drops the stars still in the air (the chest's count of flying stars is set anew with it).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvel {

class StarChestButton;

class StarEarnAnimation : public engine::Component {
public:
    static constexpr float kStagger = 0.25f;   // between two stars leaving
    static constexpr float kFlight = 0.3f;     // one star's flight
    static constexpr float kSoundDelay = 0.2f;

    engine::Ref<StarChestButton> chestButton;
    engine::Ref<engine::GameObject> starsTarget;
    std::array<engine::Ref<engine::GameObject>, 3> Stars;     // Star_1 .. Star_3: where they leave from
    std::array<engine::Ref<engine::GameObject>, 3> FlyingStars;  // Star_1_NA .. Star_3_NA
    // Star_1_Particles .. Star_3_Particles: each follows its star in flight; its last sparks
    // fade after the star has landed.
    std::array<engine::Ref<engine::ParticleSystem>, 3> StarParticles;

    void Play1Star() { PlayAnimation(1); }
    void Play2Star() { PlayAnimation(2); }
    void Play3Star() { PlayAnimation(3); }

private:
    void PlayAnimation(int count);
    void Launch(size_t k);
};

}  // namespace Quorvel
