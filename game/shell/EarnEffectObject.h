#pragma once
// One flying reward sprite of the fly effect. It moves in the game world (the main camera's
// world): as a world sprite, or as an image under a camera-space canvas, which draws it over the
// dialogs. A target on an overlay canvas is met where the camera sees it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace Quorvel {

class EarnEffectObject : public engine::Component {
public:
    // To a world position (depth 0) with an out-sine ease, then onDone.
    engine::TweenHandle MoveTo(engine::Vec3 position, float duration, std::function<void()> onDone);
    // To where `target` is when the move starts.
    engine::TweenHandle MoveToObject(engine::GameObject& target, float duration, std::function<void()> onDone);

    // An object's position in the game world; for an element of an overlay canvas, the world point
    // the main camera shows under it.
    static engine::Vec3 GameWorldPositionOf(engine::GameObject& target);
};

}  // namespace Quorvel
