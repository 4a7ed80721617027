#include "game/shell/AutoDestructAnimator.h"

#include "engine/render/Animator.h"

namespace Quorvel {

void AutoDestructAnimator::OnEnable() { StartRoutine(CheckIfAlive()); }

engine::Routine AutoDestructAnimator::CheckIfAlive() {
    engine::Ref<engine::Animator> animator = gameObject().GetComponentInChildren<engine::Animator>();
    if (!animator) co_return;
    for (;;) {
        co_await engine::WaitSeconds{kCheckSeconds};
        if (!animator) co_return;
        // Normalized time counts plays: 1 is the end of the first one.
        if (animator->normalizedTime() >= 1) break;
    }
    if (OnlyDeactivate) gameObject().SetActive(false);
    else gameObject().Destroy();
}

}  // namespace Quorvel
