/*
 * Wakes the cover and runs a linear tween on its canvas group's opacity.
 */
#include "game/match/effects/FinishGameEffect.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

void FinishGameEffect::Show() {
    gameObject().SetActive(true);
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->alpha = 0;
    // The tween's callbacks check this reference, so a destroyed group is not touched; the getter
    // then answers 1, the end value.
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::tween::DoFade(
        engine::Ref<engine::Object>(group), [ref] { return ref ? ref->alpha : 1.0f; },
        [ref](float a) {
            if (ref) ref->alpha = a;
        },
        1, kFadeSeconds)
        .SetEase(engine::Ease::Linear);
}

}  // namespace Quorvel
