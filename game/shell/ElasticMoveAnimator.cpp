/*
 * Plays an elastic move as three position tweens in one sequence, each starting where the last one
 * ended.
 */
#include "game/shell/ElasticMoveAnimator.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

namespace tween = engine::tween;

void ElasticMoveAnimator::Move() {
    if (!from || !to) return;
    MoveFromTo(gameObject(), from->transform().position(), to->transform().position());
}

engine::SequenceHandle ElasticMoveAnimator::MoveFromTo(engine::GameObject& object, engine::Vec3 from, engine::Vec3 to) {
    const float distance = engine::Vec3::Distance(from, to);
    // The unit direction of travel. From x = 0 to x = 4 the object goes to -1, then 5, then 4.
    // Nearly equal points give a zero vector, which avoids dividing by zero.
    const engine::Vec3 d = distance < 0.00001f ? engine::Vec3{} : (to - from) / distance;
    engine::Transform& t = object.transform();
    // An earlier position tween would keep pulling the object away from its new start.
    tween::Kill(&object, tween::property::Position);
    t.setPosition(from);
    return tween::Sequence()
        .Append(tween::DoMove(t, from - d, kWindUpSeconds).SetEase(engine::Ease::OutSine))
        .Append(tween::DoMove(t, to + d, kOvershootSeconds).SetEase(engine::Ease::InOutSine))
        .Append(tween::DoMove(t, to, kSettleSeconds).SetEase(engine::Ease::InSine))
        .SetTarget(&object);
}

}  // namespace Quorvel
