#pragma once
// A home-screen button of one started challenge: its countdown to the end (or "Completed" /
// "Finished") over a background that tells the state; a tap opens "ChallengeWindow". One subclass
// per challenge type; the bomb's button also shakes and explodes its bomb.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/home/ChallengeProducer.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class ChallengeButton : public engine::Component {
public:
    engine::Ref<engine::Label> TimeText;
    engine::Ref<engine::Image> TimeContainerBG;
    const engine::Sprite* TimeBG_Normal = nullptr;
    const engine::Sprite* TimeBG_Active = nullptr;
    const engine::Sprite* TimeBG_Expired = nullptr;
    ChallengeProducer::Challenge challengeInfo;

    int64_t EndTime() const { return _EndTime; }
    // A new end restarts the countdown.
    void EndTime(int64_t endTime);

    virtual void SetInfo(ChallengeProducer::Challenge info);
    // Opens "ChallengeWindow" on this button's challenge.
    void OpenChallenge();

    void OnDisable() override;

private:
    engine::Routine Countdown();
    int64_t _EndTime = 0;
};

class MissleChallengeButton : public ChallengeButton {};
class DiscoBallChallengeButton : public ChallengeButton {};
class ThreeStarChallengeButton : public ChallengeButton {};
class VictoryChallengeButton : public ChallengeButton {};

class BombChallengeButton : public ChallengeButton, public engine::AnimationEventReceiver {
public:
    engine::Ref<engine::GameObject> bombTransform;
    engine::Ref<engine::GameObject> explodeObject;
    std::vector<engine::Ref<engine::ParticleSystem>> explodeParticles;

    // A looping idle in which the bomb shakes now and then and goes off at the end of the shake.
    static std::shared_ptr<const engine::AnimatorController> BombController();

    // Animation actions.
    void ShakeBomb();
    void ExplodeBomb();

    bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace Quorvel
