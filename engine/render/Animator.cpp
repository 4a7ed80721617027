/*
 * Builds state machines and plays them. The controller half checks names as they are added and
 * turns them into indices, which stay valid because its lists only grow. The animator half runs
 * per frame: Update moves the play head through Advance, which hands passed events to Dispatch,
 * and then TakeTransition asks Holds which transition applies and enters its target. Handlers may
 * call back into the animator, so the entry counter tells Advance when the state it was walking
 * has been left.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

bool Refuse(const std::string& message) {
    Log::Error("AnimatorController: " + message);
    return false;
}

// Whether a condition's operator makes sense for its parameter's type.
bool Suits(ConditionOp op, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger: return op == ConditionOp::TriggerSet;
        case AnimatorParameterType::Bool: return op == ConditionOp::Equals || op == ConditionOp::NotEquals;
        case AnimatorParameterType::Float:
        case AnimatorParameterType::Int: return op != ConditionOp::TriggerSet;
    }
    return false;
}

}  // namespace

// ---- controller ----

bool AnimatorController::AddState(AnimatorState state) {
    if (state.name.empty()) return Refuse("a state needs a name");
    if (StateIndex(state.name) >= 0) return Refuse("state '" + state.name + "' exists already");
    // The length is a divisor in normalizedTime and Holds, and it is the step by which Advance
    // works through a looping state: with 0 that loop would never end.
    if (!(std::isfinite(state.length) && state.length > 0))
        return Refuse("state '" + state.name + "' needs a length above 0 seconds");
    // The range test is negated as a whole so that a NaN time fails too. Both ends count: a 2
    // second state accepts events at 0 and at 2.
    for (const AnimationEvent& e : state.events)
        if (!(e.time >= 0 && e.time <= state.length) || e.name.empty())
            return Refuse("state '" + state.name + "': event '" + e.name + "' must be named and lie within the state");
    // EnterState and Advance walk the events with one rising index, so they must be in time order;
    // the stable sort keeps events of equal time as authored.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    states_.push_back(std::move(state));
    return true;
}

bool AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (parameter.name.empty()) return Refuse("a parameter needs a name");
    if (ParameterIndex(parameter.name) >= 0) return Refuse("parameter '" + parameter.name + "' exists already");
    if (!std::isfinite(parameter.defaultValue)) return Refuse("parameter '" + parameter.name + "' needs a finite default");
    parameters_.push_back(std::move(parameter));
    return true;
}

bool AnimatorController::AddTransition(const AnimatorTransition& t) {
    const std::string what = "transition '" + (t.from.empty() ? std::string("any state") : t.from) + "' -> '" + t.to + "'";
    // Names are resolved into a local value that is stored only after the last check, so a refusal
    // leaves nothing half added.
    Transition resolved{-1, StateIndex(t.to), {}, t.exitTime, t.canTransitionToSelf};
    // StateIndex also answers -1 for an unknown name; without this test a misspelt source would
    // turn into an any-state transition.
    if (!t.from.empty() && (resolved.from = StateIndex(t.from)) < 0) return Refuse(what + ": unknown source state");
    if (resolved.to < 0) return Refuse(what + ": unknown destination state");
    if (t.exitTime) {
        if (!(std::isfinite(*t.exitTime) && *t.exitTime >= 0)) return Refuse(what + ": exit time must be 0 or more");
        // Time on such a state is clamped to its length, so an exit time of 1.5 could never be
        // reached. An any-state transition has no single source to check.
        if (resolved.from >= 0 && !states_[resolved.from].loop && *t.exitTime > 1)
            return Refuse(what + ": a state that does not loop never passes normalized time 1");
    }
    if (t.conditions.empty() && !t.exitTime) return Refuse(what + ": needs a condition or an exit time");
    for (const AnimatorCondition& c : t.conditions) {
        int p = ParameterIndex(c.parameter);
        if (p < 0) return Refuse(what + ": unknown parameter '" + c.parameter + "'");
        if (!Suits(c.op, parameters_[p].type))
            return Refuse(what + ": the condition does not suit " + TypeName(parameters_[p].type) + " parameter '" + c.parameter + "'");
        if (!std::isfinite(c.value)) return Refuse(what + ": condition value must be finite");
        resolved.conditions.push_back({p, c.op, c.value});
    }
    transitions_.push_back(std::move(resolved));
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    int i = StateIndex(name);
    if (i < 0) return Refuse("unknown default state '" + std::string(name) + "'");
    defaultState_ = i;
    return true;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- animator ----

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    // Counted here too, because a controller that is null or has no states enters nothing. Advance
    // must still notice when a handler swaps controllers, as its references belong to the old one.
    ++entries_;
    if (!controller_) return;
    // One slot per parameter in the controller's order, so values_[i] belongs to parameters()[i].
    // The parameter list therefore has to be complete when the controller is handed over.
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (controller_->defaultState() >= 0) EnterState(controller_->defaultState(), 0);
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The key's prefix keeps kinds of complaint apart: an unknown name and a wrong type are each
    // reported once. The set is not cleared by a change of controller.
    if (warned_.insert(key).second) Log::Warning("Animator: " + message);
}

// A missing controller counts as an unknown name. The index is written only on success, so callers
// must test the result before using it.
const AnimatorParameter* Animator::Parameter(const std::string& name, AnimatorParameterType type, int* index) const {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0) {
        WarnOnce("param:" + name, "no parameter '" + name + "'");
        return nullptr;
    }
    const AnimatorParameter& p = controller_->parameters()[i];
    if (p.type != type) {
        WarnOnce("type:" + name, "parameter '" + name + "' is a " + TypeName(p.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    *index = i;
    return &p;
}

void Animator::SetValue(const std::string& name, AnimatorParameterType type, double value) {
    int i;
    if (Parameter(name, type, &i)) values_[i] = value;
}

double Animator::GetValue(const std::string& name, AnimatorParameterType type) const {
    int i;
    return Parameter(name, type, &i) ? values_[i] : 0;
}

void Animator::SetBool(const std::string& n, bool v) { SetValue(n, AnimatorParameterType::Bool, v ? 1 : 0); }
void Animator::SetFloat(const std::string& n, float v) {
    if (!std::isfinite(v)) return WarnOnce("nan:" + n, "float parameter '" + n + "' ignores a value that is not finite");
    SetValue(n, AnimatorParameterType::Float, v);
}
void Animator::SetInteger(const std::string& n, int v) { SetValue(n, AnimatorParameterType::Int, v); }
void Animator::SetTrigger(const std::string& n) { SetValue(n, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(const std::string& n) { SetValue(n, AnimatorParameterType::Trigger, 0); }
bool Animator::GetBool(const std::string& n) const { return GetValue(n, AnimatorParameterType::Bool) != 0; }
float Animator::GetFloat(const std::string& n) const { return static_cast<float>(GetValue(n, AnimatorParameterType::Float)); }
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(GetValue(n, AnimatorParameterType::Int)); }
bool Animator::IsTriggerSet(const std::string& n) const { return GetValue(n, AnimatorParameterType::Trigger) != 0; }

void Animator::Play(const std::string& stateName, float normalizedTime) {
    int i = controller_ ? controller_->StateIndex(stateName) : -1;
    if (i < 0) return WarnOnce("state:" + stateName, "no state '" + stateName + "' to play");
    const AnimatorState& s = controller_->states()[i];
    // NaN, infinite and negative positions start at 0. A state that does not loop is then capped
    // at its end, while a looping one may start in a later pass.
    double t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    if (!s.loop) t = std::min(t, 1.0);
    EnterState(i, t * s.length);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ >= 0 ? controller_->states()[state_].name : none;
}

float Animator::normalizedTime() const {
    return state_ >= 0 ? static_cast<float>(time_ / controller_->states()[state_].length) : 0;
}

void Animator::setSpeed(float speed) {
    if (!(std::isfinite(speed) && speed >= 0))
        return WarnOnce("speed", "speed must be 0 or more; keeping " + std::to_string(speed_));
    speed_ = speed;
}

void Animator::EnterState(int state, double timeInState) {
    const AnimatorState& s = controller_->states()[state];
    state_ = state;
    time_ = timeInState;
    // Time 4.5 in a looping 2 second state gives pass 2 and 0.5 seconds into it; events before 0.5
    // are skipped in this pass and return in the next.
    pass_ = s.loop ? static_cast<int64_t>(std::floor(timeInState / s.length)) : 0;
    const double local = timeInState - static_cast<double>(pass_) * s.length;
    // Events at the entry time itself still fire: they are ahead of the play head, not behind it.
    nextEvent_ = 0;
    while (nextEvent_ < s.events.size() && s.events[nextEvent_].time < local) ++nextEvent_;
    ++entries_;
}

void Animator::Update() {
    if (state_ < 0) return;
    Advance(world().time().deltaTime() * speed_);
    // Handlers run by Advance may have removed the controller, disabled this component or begun
    // its destruction. Speed 0 still gets here, so conditions keep working on a held timeline.
    if (state_ >= 0 && isActiveAndEnabled() && !IsDestroying()) TakeTransition();
}

// Fires what the play head passes, in order, across as many passes as dt covers. With a looping 1
// second state, an event at 0.5, time 0.4 and dt 1.2, the target is 1.6: the event fires at 0.5,
// the pass wraps, it fires again at 1.5, and time ends at 1.6.
void Animator::Advance(double dt) {
    const AnimatorState& s = controller_->states()[state_];
    const uint64_t entry = entries_;
    double target = time_ + dt;
    if (!s.loop) target = std::min(target, static_cast<double>(s.length));
    while (true) {
        const double passStart = static_cast<double>(pass_) * s.length;
        while (nextEvent_ < s.events.size() && passStart + s.events[nextEvent_].time <= target) {
            // The index moves on before the handler runs, so an event whose handler disables the
            // animator does not fire again when it resumes.
            const AnimationEvent& e = s.events[nextEvent_++];
            time_ = passStart + e.time;  // handlers see the time of their own event
            Dispatch(e);
            // A handler may have played another state, switched controllers or disabled us.
            if (entries_ != entry || !isActiveAndEnabled() || IsDestroying()) return;
        }
        // A target exactly on the loop end belongs to the next pass, so events at 0 fire in the
        // same call, after those placed at the end.
        if (!s.loop || target < passStart + s.length) break;
        ++pass_;
        nextEvent_ = 0;
    }
    time_ = target;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // In double: a state's time summed from 1/120 s frames can sit a hair under its length, which
    // single precision rounds up to the end before an event placed there has fired.
    if (t.exitTime && time_ / controller_->states()[state_].length < static_cast<double>(*t.exitTime)) return false;
    for (const AnimatorController::Condition& c : t.conditions) {
        const double v = values_[c.parameter];
        const bool isInt = controller_->parameters()[c.parameter].type == AnimatorParameterType::Int;
        // Int values are kept as doubles and a default may carry a fraction; truncating makes 2.7
        // compare as 2, which is also what GetInteger returns.
        const double lhs = isInt ? std::trunc(v) : v;
        bool ok = false;
        switch (c.op) {
            case ConditionOp::Equals: ok = lhs == c.value; break;
            case ConditionOp::NotEquals: ok = lhs != c.value; break;
            case ConditionOp::Greater: ok = lhs > c.value; break;
            case ConditionOp::Less: ok = lhs < c.value; break;
            case ConditionOp::TriggerSet: ok = v != 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransition() {
    // Any-state transitions win over the current state's own, each group in authoring order.
    const AnimatorController::Transition* chosen = nullptr;
    for (bool anyState : {true, false}) {
        for (const AnimatorController::Transition& t : controller_->transitions()) {
            if (anyState ? t.from != -1 : t.from != state_) continue;
            // The flag concerns any-state transitions only; one authored from a state to itself
            // restarts that state without it.
            if (anyState && t.to == state_ && !t.canTransitionToSelf) continue;
            if (Holds(t)) {
                chosen = &t;
                break;
            }
        }
        if (chosen) break;
    }
    if (!chosen) return;
    // Only the chosen transition's triggers are used up; others stay set for a later frame.
    for (const AnimatorController::Condition& c : chosen->conditions)
        if (c.op == ConditionOp::TriggerSet) values_[c.parameter] = 0;
    // Time past the exit point is not carried over. Events at 0 of the new state fire in the next
    // Advance.
    EnterState(chosen->to, 0);
}

void Animator::Dispatch(const AnimationEvent& event) {
    bool handled = false;
    // The call stands left of || so that a receiver is still offered the event after another has
    // handled it.
    for (AnimationEventReceiver* r : gameObject().GetComponents<AnimationEventReceiver>())
        handled = r->OnAnimationEvent(event.name) || handled;
    if (!handled)
        WarnOnce("event:" + event.name, "no receiver on '" + gameObject().name() + "' handles event '" + event.name + "'");
}

}  // namespace engine
