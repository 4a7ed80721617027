#pragma once
// A resource counter: an icon and an animated number. The reward fly effect lands its sprites on
// the icon and steps the number.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/shell/AnimatedNumberBox.h"

namespace Quorvel {

class ResourceValueDisplayer : public engine::Component {
public:
    static constexpr float kPunchScale = 1.2f;
    static constexpr float kPunchHalfSeconds = 0.05f;

    engine::Ref<engine::Image> Icon;
    engine::Ref<AnimatedNumberBox> Value;

    // A short punch of the icon; a punch still running is replaced, from scale 1.
    void PlayEarnAnimation();
};

}  // namespace Quorvel
