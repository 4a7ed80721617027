/*
 * Swells the icon to 1.2 times its size and back, taking 0.05 seconds each way.
 */
#include "game/shell/ResourceValueDisplayer.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

namespace tween = engine::tween;

void ResourceValueDisplayer::PlayEarnAnimation() {
    engine::Image* icon = Icon.get();
    if (!icon) return;
    engine::GameObject& go = icon->gameObject();
    tween::Kill(&go, tween::property::Scale);
    go.transform().setLocalScale(engine::Vec3::One());
    // The sequence carries the icon's object as its target, the same object the Kill above names
    // to stop a running punch.
    tween::Sequence()
        .Append(tween::DoScale(go.transform(), kPunchScale, kPunchHalfSeconds).SetEase(engine::Ease::OutSine))
        .Append(tween::DoScale(go.transform(), 1.0f, kPunchHalfSeconds).SetEase(engine::Ease::InSine))
        .SetTarget(&go);
}

}  // namespace Quorvel
