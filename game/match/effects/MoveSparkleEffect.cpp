/*
 * Flies a spark to a point on a linear tween timed by the distance, then quiets its trail,
 * schedules its removal and tells the caller.
 */
#include "game/match/effects/MoveSparkleEffect.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

float MoveSparkleEffect::FlightSeconds(float distance) const {
    if (moveSpeed <= 0) return 0;
    // At moveSpeed 1, 15 units take 0.5 s; at 2 they take 0.25 s.
    return distance / kUnitsPerSecond / moveSpeed;
}

engine::TweenHandle MoveSparkleEffect::MoveTo(engine::Vec3 position, std::function<void()> done) {
    const float distance = engine::Vec3::Distance(transform().position(), position);
    engine::Ref<MoveSparkleEffect> self(this);
    return engine::tween::DoMove(transform(), position, FlightSeconds(distance))
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, done = std::move(done)] {
            // Only the cleanup needs the spark to be alive; done runs either way.
            if (MoveSparkleEffect* s = self.get()) {
                if (engine::ParticleSystem* trail = s->particle.get()) trail->emissionRate = 0;
                s->Invoke("DestroySelf", s->destroyDelay, [s] { s->DestroySelf(); });
            }
            if (done) done();
        });
}

void MoveSparkleEffect::DestroySelf() { gameObject().Destroy(); }

}  // namespace Quorvel
