#pragma once
// The sounds of a chest opening, played by the chest animator's events: the chest drops, the
// reward cards are thrown, turn over and land.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"

namespace Quorvel {

class ChestSoundPlayer : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr float kMinInterval = 0.05f;

    // "ChestDrop_Levels" and "ChestDrop_Stars": the same timeline of sound events for both chests.
    static std::shared_ptr<const engine::AnimatorController> ChestController();

    void PlayChestDropSound();
    void PlayCardThrowSound();
    void PlayCardFlipSound();
    void PlayCardLandSound();

    bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace Quorvel
