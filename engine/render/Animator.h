#pragma once
// Timeline state machines without curves. A template shares one AnimatorController (named states
// with a length, parameters, transitions, timed events); each object's Animator walks it in the
// Update phase with game time and sends the events to its object's components.
//
// Time in a state is kept in seconds. normalizedTime = time in state / length: it keeps growing
// on a looping state (1.5 is half-way through the second pass) and stops at 1 on one that does not.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    double defaultValue = 0;  // bool and trigger: nonzero is set
};

enum class ConditionOp { Equals, NotEquals, Greater, Less, TriggerSet };

struct AnimatorCondition {
    std::string parameter;
    ConditionOp op = ConditionOp::Equals;
    double value = 0;

    static AnimatorCondition BoolIs(std::string p, bool v) { return {std::move(p), ConditionOp::Equals, v ? 1.0 : 0.0}; }
    static AnimatorCondition Greater(std::string p, double v) { return {std::move(p), ConditionOp::Greater, v}; }
    static AnimatorCondition Less(std::string p, double v) { return {std::move(p), ConditionOp::Less, v}; }
    static AnimatorCondition Equals(std::string p, double v) { return {std::move(p), ConditionOp::Equals, v}; }
    static AnimatorCondition NotEquals(std::string p, double v) { return {std::move(p), ConditionOp::NotEquals, v}; }
    static AnimatorCondition Trigger(std::string p) { return {std::move(p), ConditionOp::TriggerSet, 1}; }
};

struct AnimationEvent {
    float time = 0;    // seconds into the state, 0..length
    std::string name;  // the operation the object's receivers are asked to run
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events{};
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions{};  // all must hold
    std::optional<float> exitTime{};            // the source's normalized time must have reached it
    bool canTransitionToSelf = false;           // any-state transitions only
};

// Authoring checks every name as it is added: a state, parameter or transition that refers to
// something unknown, or a condition that does not suit its parameter, is refused with an error
// and leaves the controller as it was. States and parameters come before the transitions using them.
class AnimatorController {
public:
    struct Condition {
        int parameter;
        ConditionOp op;
        double value;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        bool canTransitionToSelf;
    };

    bool AddState(AnimatorState state);
    bool AddParameter(AnimatorParameter parameter);
    bool AddTransition(const AnimatorTransition& transition);
    // The state an animator starts in; the first state added unless set.
    bool SetDefaultState(std::string_view name);

    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    // In the order they were added; an animator takes the first that holds.
    const std::vector<Transition>& transitions() const { return transitions_; }

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

// Components that handle animation events implement this; every receiver on the animator's object
// is offered each event.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // True when this receiver knows the event.
    virtual bool OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Component {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    // Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown names and parameters of another type are warned about once and ignored.
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;

    // Enters the state from the start (or at this normalized time); its events from that point on
    // fire as time passes.
    void Play(const std::string& stateName, float normalizedTime = 0);
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    float normalizedTime() const;

    float speed() const { return speed_; }
    void setSpeed(float speed);  // >= 0; 0 holds the timeline

    // Advances by game time, fires the events passed, then takes at most one transition.
    void Update() override;

private:
    const AnimatorParameter* Parameter(const std::string& name, AnimatorParameterType type, int* index) const;
    void SetValue(const std::string& name, AnimatorParameterType type, double value);
    double GetValue(const std::string& name, AnimatorParameterType type) const;
    void EnterState(int state, double timeInState);
    void Advance(double dt);
    void TakeTransition();
    bool Holds(const AnimatorController::Transition& t) const;
    void Dispatch(const AnimationEvent& event);
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<double> values_;
    int state_ = -1;
    double time_ = 0;       // seconds in the state, not wrapped at loop ends
    int64_t pass_ = 0;      // which pass of a looping state time_ is in
    size_t nextEvent_ = 0;  // the next event of this pass
    uint64_t entries_ = 0;  // bumped on every state entry, so a handler's Play stops the old events
    float speed_ = 1;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
