/*
 * Flies an object to a target point. ThrowToPosition resets the flight state and starts Fly, which
 * moves and turns the object once per frame until Reached holds. Each step reads targetPos anew,
 * so a target changed in mid-flight counts from the next step.
 */
#include "game/shell/ObjectThrower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace Quorvel {

namespace {

// The turn from a to b the short way round, in degrees.
float DeltaAngle(float a, float b) {
    // Wraps the difference into -180 to 180: from 350 to 10 it is -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

bool ObjectThrower::Reached() const {
    return engine::Vec3::Distance(transform().position(), targetPos) <= reachDistance;
}

float ObjectThrower::FacingAngle(engine::Vec3 from) const {
    return std::atan2(targetPos.y - from.y, targetPos.x - from.x) * engine::kRad2Deg;
}

void ObjectThrower::ThrowToPosition(engine::Vec3 target, std::function<void()> moving, std::function<void()> done) {
    // An earlier flight ends here without calling its done.
    StopRoutine(flight_);
    velocity = throwDirection;
    targetPos = target;
    t = 0;
    v = velocityChangeSpeed;
    transform().setRotation(FacingAngle(transform().position()));
    flight_ = StartRoutine(Fly(std::move(moving), std::move(done)));
}

// The callbacks are taken by value because the coroutine outlives the call that started it;
// references would dangle.
engine::Routine ObjectThrower::Fly(std::function<void()> moving, std::function<void()> done) {
    if (Reached()) {
        if (done) done();
        co_return;
    }
    for (;;) {
        co_await engine::WaitEndOfFrame{};
        const float dt = static_cast<float>(world().time().deltaTime());
        t += dt;
        const float a = std::clamp(t * v, 0.0f, 1.0f);
        // At a = 1 the sideways velocity is gone and the step lands on the target. At a = 0.25,
        // with 10 units to go and a velocity of 1 along the same line, the step is 2.5 + 0.75.
        velocity = velocity * (1 - a);
        const engine::Vec3 pos = transform().position();
        const engine::Vec3 next = pos + (targetPos - pos) * a + velocity;
        transform().setPosition(next);
        v *= 1.03f;
        const float current = transform().rotation();
        const float blend = std::clamp(dt * rotationSpeed, 0.0f, 1.0f);
        transform().setRotation(current + DeltaAngle(current, FacingAngle(next)) * blend);
        if (moving) moving();
        if (Reached()) break;
    }
    if (done) done();
}

void ObjectThrower::DestroySelf() {
    for (auto& o : objectToDeactive)
        if (o) o->SetActive(false);
    for (auto& p : particleSystems)
        if (p) p->Stop();
    Invoke("DestroyInternal", destroyDelay, [this] { gameObject().Destroy(); });
}

}  // namespace Quorvel
