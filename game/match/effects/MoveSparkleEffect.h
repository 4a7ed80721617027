#pragma once
// A spark that flies from the moves counter to a board piece for every move left at a win. It
// travels in a straight line at 30 world units a second (times moveSpeed); on arrival its trail
// stops emitting, the caller's action runs, and the spark goes destroyDelay seconds later so the
// last of its trail can fade.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"

namespace Quorvel {

class MoveSparkleEffect : public engine::Component {
public:
    static constexpr float kUnitsPerSecond = 30;

    engine::Ref<engine::ParticleSystem> particle;  // the trail; may be absent
    float moveSpeed = 1;
    float destroyDelay = 2;  // seconds

    // Flies to a world position; done (may be empty) runs on arrival. The flight's tween is
    // returned so a caller can tell a flight that ended without arriving (the spark was destroyed).
    engine::TweenHandle MoveTo(engine::Vec3 position, std::function<void()> done);
    // The flight's length for a distance (0 when moveSpeed is not positive: it lands at once).
    float FlightSeconds(float distance) const;
    void DestroySelf();
};

}  // namespace Quorvel
