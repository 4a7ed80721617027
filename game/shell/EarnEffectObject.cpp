/*
 * Moves a reward sprite through the world at depth 0 and works out where a target lies in that
 * world. MoveToObject converts the target's position once and hands it to MoveTo, so a target that
 * moves later is not followed.
 */
#include "game/shell/EarnEffectObject.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Quorvel {

namespace tween = engine::tween;

engine::Vec3 EarnEffectObject::GameWorldPositionOf(engine::GameObject& target) {
    const engine::Vec3 p = target.transform().position();
    engine::Canvas* canvas = target.GetComponentInParent<engine::Canvas>();
    engine::Camera* camera = engine::Camera::main();
    // Only an overlay canvas needs the trip through screen space. Without a canvas or a main
    // camera the position is returned as it is.
    if (!canvas || !camera || canvas->rootCanvas()->renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay)
        return p;
    return camera->ScreenToWorldPoint(canvas->WorldToScreenPoint(p));
}

engine::TweenHandle EarnEffectObject::MoveTo(engine::Vec3 position, float duration, std::function<void()> onDone) {
    return tween::DoMove(transform(), {position.x, position.y, 0}, duration)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(std::move(onDone));
}

engine::TweenHandle EarnEffectObject::MoveToObject(engine::GameObject& target, float duration,
                                                   std::function<void()> onDone) {
    return MoveTo(GameWorldPositionOf(target), duration, std::move(onDone));
}

}  // namespace Quorvel
