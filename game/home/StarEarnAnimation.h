#pragma once
// The flight of newly won stars into the star chest, played by the animator's "1Star", "2Star"
// and "3Star" states: each state's events send its stars off one after the other and each lands
// in the chest, which counts it as it arrives. Starting a new flight drops the stars still in the
// air (the chest's count of flying stars is set anew with it).
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvel {

class StarChestButton;

class StarEarnAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr float kFlight = 0.3f;  // one star's flight
    static constexpr float kSoundDelay = 0.2f;

    engine::Ref<StarChestButton> chestButton;
    engine::Ref<engine::GameObject> starsTarget;
    engine::Ref<engine::Animator> animator;
    std::array<engine::Ref<engine::GameObject>, 3> Stars;        // Star_1 .. Star_3: where they leave from
    std::array<engine::Ref<engine::GameObject>, 3> FlyingStars;  // Star_1_NA .. Star_3_NA
    // Star_1_Particles .. Star_3_Particles: each follows its star in flight; its last sparks
    // fade after the star has landed.
    std::array<engine::Ref<engine::ParticleSystem>, 3> StarParticles;

    // The three flight states; star k leaves a quarter of a second after star k - 1, each with
    // its "card_fly" just before it.
    static std::shared_ptr<const engine::AnimatorController> FlightController();

    void Play1Star() { PlayAnimation(1); }
    void Play2Star() { PlayAnimation(2); }
    void Play3Star() { PlayAnimation(3); }

    // Animation actions.
    void Star_1_Animation_Done() { Launch(0); }
    void Star_2_Animation_Done() { Launch(1); }
    void Star_3_Animation_Done() { Launch(2); }
    void PlayStar1Sound() { PlayCardSound(); }
    void PlayStar2Sound() { PlayCardSound(); }
    void PlayStar3Sound() { PlayCardSound(); }
    void AnimationDone() {}

    bool OnAnimationEvent(const std::string& name) override;

private:
    void PlayAnimation(int count);
    void Launch(size_t k);
    static void PlayCardSound();
};

}  // namespace Quorvel
