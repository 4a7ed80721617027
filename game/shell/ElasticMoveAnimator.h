#pragma once
// An elastic move: a wind-up of one unit backwards, an overshoot of one unit past the end and a
// settle, 1.3 s of game time in all.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace Quorvel {

class ElasticMoveAnimator : public engine::Component {
public:
    static constexpr float kWindUpSeconds = 0.3f;
    static constexpr float kOvershootSeconds = 0.7f;
    static constexpr float kSettleSeconds = 0.3f;

    engine::Ref<engine::GameObject> from;
    engine::Ref<engine::GameObject> to;

    // Moves this object from `from`'s position to `to`'s.
    void Move();
    // Places the object at `from` and moves it to `to` elastically (no wind-up or overshoot when
    // the points coincide).
    static engine::SequenceHandle MoveFromTo(engine::GameObject& object, engine::Vec3 from, engine::Vec3 to);
};

}  // namespace Quorvel
