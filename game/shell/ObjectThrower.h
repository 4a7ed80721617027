#pragma once
// A curved flight: the object leaves sideways (throwDirection, decaying), is pulled toward its
// target ever faster and turns to face it, until it is within reachDistance. The target may move
// during the flight (ChangeTargetPos). Steps run at the end of each frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class ObjectThrower : public engine::Component {
public:
    engine::Vec3 throwDirection{1, 0, 0};  // initial sideways velocity, per frame
    float reachDistance = 0.1f;
    float velocityChangeSpeed = 1;  // initial rate of the approach factor
    float rotationSpeed = 2;        // how fast the object turns toward the target
    std::vector<engine::Ref<engine::GameObject>> objectToDeactive;
    float destroyDelay = 2;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    // Flight state.
    float t = 0;  // seconds since the throw
    float v = 1;  // current rate; grows 3 % a frame
    engine::Vec3 targetPos;
    engine::Vec3 velocity;

    // `moving` runs after every step, `done` once the target is reached (inside this call when
    // it already is). Either may be empty.
    void ThrowToPosition(engine::Vec3 target, std::function<void()> moving, std::function<void()> done);
    void ChangeTargetPos(engine::Vec3 position) { targetPos = position; }
    // Hides the listed objects, stops the listed particle systems (live particles finish) and
    // destroys the object destroyDelay seconds later.
    void DestroySelf();

private:
    engine::Routine Fly(std::function<void()> moving, std::function<void()> done);
    bool Reached() const;
    float FacingAngle(engine::Vec3 from) const;

    engine::RoutineId flight_;
};

}  // namespace Quorvel
