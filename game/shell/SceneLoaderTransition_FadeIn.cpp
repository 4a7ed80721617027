/*
 * Fades the canvas group's alpha from 0 to 1 over the set duration and calls Finish when the tween
 * completes, which releases the switch waiting for this cover.
 */
#include "game/shell/SceneLoaderTransition_FadeIn.h"

#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"

namespace Quorvel {

void SceneLoaderTransition_FadeIn::Start() {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        // Nothing to fade: holding the switch forever would be worse than skipping the effect.
        engine::Log::Error("[SceneLoader] fade-in cover \"" + gameObject().name() + "\" has no canvas group");
        Finish();
        return;
    }
    group->alpha = 0;
    // The callbacks hold Refs and test them, since the group or this cover may be destroyed while
    // the tween is still running.
    engine::Ref<engine::CanvasGroup> target = canvasGroup;
    engine::tween::DoFade(
        engine::Ref<engine::Object>(group), [target] { return target ? target->alpha : 0.0f; },
        [target](float a) {
            if (target) target->alpha = a;
        },
        1.0f, duration)
        .OnComplete([self = engine::Ref<SceneLoaderTransition_FadeIn>(this)] {
            if (self) self->Finish();
        });
}

}  // namespace Quorvel
