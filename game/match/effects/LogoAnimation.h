#pragma once
// The level-complete banner. Its animation calls Done when it has played; WaitToBeDone lets a
// caller wait for that, but never longer than 10 s, so a banner whose animation never reports
// cannot hold anyone up.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/time/Task.h"

namespace Quorvel {

class LogoAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr double kWaitLimit = 10;  // seconds of game time

    bool isDone = false;

    void Done() { isDone = true; }
    // Finishes once isDone is set or kWaitLimit has passed, checking once per frame. Bound to the
    // banner: it ends with it.
    engine::Task<void> WaitToBeDone();

    bool OnAnimationEvent(const std::string& name) override;
    // The banner's entrance: it swells in and settles.
    void Start() override;
};

}  // namespace Quorvel
