/*
 * Grows the banner from a fifth of its size and latches a flag on the animation's "Done" event,
 * which the waiting task polls each frame against the game clock.
 */
#include "game/match/effects/LogoAnimation.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Quorvel {

engine::Task<void> LogoAnimation::WaitToBeDone() {
    const double start = world().time().time();
    while (!isDone && world().time().time() - start < kWaitLimit) co_await engine::NextFrame{};
}

bool LogoAnimation::OnAnimationEvent(const std::string& name) {
    if (name != "Done") return false;
    Done();
    return true;
}

void LogoAnimation::Start() {
    transform().setLocalScale({0.2f, 0.2f, 1});
    engine::tween::DoScale(transform(), 1, 0.6f).SetEase(engine::Ease::OutElastic);
}

}  // namespace Quorvel
