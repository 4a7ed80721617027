#pragma once
// The home's play button: its caption names the level and its crowns show how many crowns the
// next level brings. The process-wide statics carry the crowns and level across home visits, so
// a home reached after a match first shows the values from before it; the star chest's fly-in
// (CheckForCrown) and the crown animation's particle event then bring them up to date.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "game/shell/GameButton.h"

namespace Quorvel {

class HomePlayButton : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr int kLastFixedLevel = 600;

    engine::Ref<GameButton> button;
    engine::Ref<engine::Animator> animator;
    // Element i stands for i + 1 crowns.
    std::array<engine::Ref<engine::GameObject>, 3> lastCrowns;
    std::array<engine::Ref<engine::GameObject>, 3> newCrowns;
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::ParticleSystem> crownParticles;

    static inline int lastCrown = -1;
    static inline bool isFirstTime = true;
    static inline int lastLevel = 0;

    static void Init();
    // The crown states of the animator and the particle event, timed so the particles burst as
    // the new crowns land.
    static std::shared_ptr<const engine::AnimatorController> CrownController();
    static std::string LevelText(int level);

    // Animated: after a second of game time, from the state's start; otherwise at its end at once.
    void PlayCrownAnimation(int crown, bool playAnimation);
    void CheckForCrown();
    void PlayParticles();
    void PlayCurrentLevel();

    bool OnAnimationEvent(const std::string& name) override;
    void Start() override;

private:
    engine::Routine CrownAnimation(int crown);
    void ShowCrowns(int crown, bool animated);
};

}  // namespace Quorvel
