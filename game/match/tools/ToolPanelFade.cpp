/*
 * Turns the panel's two animation events into linear fades of its canvas group.
 */
#include "game/match/tools/ToolPanelFade.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

namespace tween = engine::tween;

// Returns true just for the two names handled here, and false for any other event.
bool ToolPanelFade::OnAnimationEvent(const std::string& name) {
    if (name == "FadeIn") FadeTo(1);
    else if (name == "FadeOut") FadeTo(0);
    else return false;
    return true;
}

void ToolPanelFade::FadeTo(float alpha) {
    engine::CanvasGroup* g = group.get();
    if (!g) return;
    engine::Ref<engine::CanvasGroup> target(g);
    // Stops a fade still under way, or a close during the show would leave two tweens writing the
    // same alpha.
    tween::Kill(engine::Ref<engine::Object>(g), tween::property::Alpha);
    tween::DoFade(
        engine::Ref<engine::Object>(g), [target] { return target ? target->alpha : 0.0f; },
        [target](float a) {
            if (auto* t = target.get()) t->alpha = a;
        },
        alpha, kSeconds)
        .SetEase(engine::Ease::Linear);
}

}  // namespace Quorvel
