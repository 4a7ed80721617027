/*
 * Fades a canvas group in or out, switching its input at once and keeping the running fade in
 * `tween` so that the next change can kill it.
 */
#include "game/match/display/MatchBar.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

void MatchBar::Show(bool show) {
    if (show == _show) return;
    _show = show;
    tween.Kill();
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->blocksRaycasts = show;
    // The fade starts from its far end, even when it cuts another one short.
    group->alpha = show ? 0.0f : 1.0f;
    engine::Ref<engine::CanvasGroup> target(group);
    engine::Ref<MatchBar> self(this);
    tween = engine::tween::DoFade(
                engine::Ref<engine::Object>(group), [target] { return target ? target->alpha : 0.0f; },
                [target](float a) {
                    if (target) target->alpha = a;
                },
                show ? 1.0f : 0.0f, tweenDuration)
                .OnComplete([self] {
                    if (self) self->tween = {};
                });
}

}  // namespace Quorvel
