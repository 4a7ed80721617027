/*
 * Forwards a component's enable changes, destruction, routines and delayed calls to the current
 * World, passing itself along where the work belongs to one component. The owner pointer is null
 * until GameObject::AttachComponent sets it, so calls that go through the owner, such as
 * transform() or StartRoutine, must wait until after construction.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"

namespace engine {

Component::Component() : Object("") {}
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return World::Current(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // A constructor may set the flag before the component is attached; the wake reads it then.
    if (owner_ && World::HasCurrent()) World::Current().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // The owner is tested before it is followed, so a component not yet attached reads as
    // inactive.
    return enabled_ && !IsDestroying() && owner_ && owner_->activeInHierarchy();
}

void Component::Destroy() {
    if (IsDestroying()) return;
    // Marked before queueing, so a repeated call returns early instead of queueing it again.
    MarkDestroying();
    World::Current().QueueDestroy(*this);
}

// The enabled flag is not consulted: a disabled component on an active object can still start a
// routine.
RoutineId Component::StartRoutine(Routine routine) {
    // A routine cannot run on an inactive object, as it would be stopped at once anyway.
    if (IsDestroying() || !owner_->activeInHierarchy()) {
        Log::Warning("routine not started: \"" + owner_->name() + "\" is inactive or destroyed");
        return {};
    }
    return World::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { World::Current().routines().Stop(id); }
void Component::StopAllRoutines() { World::Current().routines().StopAll(*this); }

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
    World::Current().delayedCalls().Add(*this, std::move(name), seconds, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { World::Current().delayedCalls().Cancel(*this, name); }
void Component::CancelInvoke() { World::Current().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking(const std::string& name) const {
    return World::Current().delayedCalls().IsPending(*this, name);
}

}  // namespace engine
