/*
 * Builds small animator state graphs in code, attaches an Animator and an event-recording
 * component to an object in a World, and steps that world by chosen times. After the steps the
 * tests compare the current state name, the normalized time and the events received. Most tests
 * share a fixture with idle, run, jump and hurt states; the others build their own controller
 * where a special length, parameter type or refused input matters. A controller is filled before
 * an Animator is created from it, and parameter changes show up as state changes at the next step.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include "engine/core/World.h"

namespace engine {
namespace {

// Records every event with the animator's normalized time when it arrived.
struct EventLog : Component, AnimationEventReceiver {
    struct Entry {
        std::string name;
        float normalizedTime;
    };
    std::vector<Entry> entries;
    // Looked up by event name after the entry is stored, so the log holds an event even when its
    // action switches the animator to another state.
    std::map<std::string, std::function<void()>> actions;  // extra work for chosen events

    // Finds the Animator on its own object, so both components must sit on the same GameObject.
    // The time is read before the action runs; a Play inside the action therefore cannot alter the
    // recorded value.
    bool OnAnimationEvent(const std::string& name) override {
        entries.push_back({name, GetComponent<Animator>()->normalizedTime()});
        if (auto it = actions.find(name); it != actions.end()) it->second();
        return true;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.name);
        return out;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Times are binary fractions so stepped sums land exactly on them.
    void SetUp() override {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter({"running", AnimatorParameterType::Bool});
        c->AddParameter({"jump", AnimatorParameterType::Trigger});
        c->AddParameter({"hit", AnimatorParameterType::Trigger});
        // Idle is added first and no default is set, which makes it the state the animator starts
        // in.
        c->AddState({"Idle", 1.0f, true});
        c->AddState({"Run", 0.5f, true, {{0.25f, "Step"}}});
        // Peak and Apex share one time to check that ties fire in the order they were added. Land
        // sits exactly at the length, normalized time 1, where the exit-time transition to Idle
        // also becomes due.
        c->AddState({"Jump", 0.5f, false, {{0.125f, "Lift"}, {0.25f, "Peak"}, {0.25f, "Apex"}, {0.5f, "Land"}}});
        c->AddState({"Hurt", 0.25f, false});
        c->AddTransition({"Idle", "Run", {AnimatorCondition::BoolIs("running", true)}});
        c->AddTransition({"Run", "Idle", {AnimatorCondition::BoolIs("running", false)}});
        c->AddTransition({"Idle", "Jump", {AnimatorCondition::Trigger("jump")}});
        // No conditions, just an exit time: Jump is left once its normalized time reaches 1.
        c->AddTransition({"Jump", "Idle", {}, 1.0f});
        // An empty source name makes the transition available from any state, so a hit can
        // interrupt Idle, Run or Jump.
        c->AddTransition({"", "Hurt", {AnimatorCondition::Trigger("hit")}});
        c->AddTransition({"Hurt", "Idle", {}, 1.0f});
        controller = c;
        GameObject& go = w.CreateObject("hero");
        animator = &go.AddComponent<Animator>(controller);
        log = &go.AddComponent<EventLog>();
    }

    World w;
    std::shared_ptr<const AnimatorController> controller;
    // Borrowed pointers to components on the hero object in w; they are usable only while that
    // object lives.
    Animator* animator = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorTest, StartsInDefaultStateWithDefaultParameters) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("running"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesInOrderAndOnce) {
    animator->Play("Jump");
    w.Step(0.0625);
    EXPECT_TRUE(log->entries.empty());
    w.Step(0.25);  // crosses 0.125, 0.25 and the second event at 0.25
    ASSERT_EQ(log->Names(), (std::vector<std::string>{"Lift", "Peak", "Apex"}));
    // Normalized time is seconds divided by the state's length: Lift at 0.125 of 0.5 s reads 0.25,
    // although the step itself ends at 0.3125 s, which reads 0.625.
    EXPECT_FLOAT_EQ(log->entries[0].normalizedTime, 0.25f) << "handler sees its own event time";
    EXPECT_FLOAT_EQ(log->entries[1].normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.625f);
    // Brings the time to 0.4375 s, between Apex and Land, so the count must stay at three.
    w.Step(0.125);
    EXPECT_EQ(log->entries.size(), 3u);
    w.Step(0.125);  // reaches the end exactly: the event at the length fires
    EXPECT_EQ(log->Names().back(), "Land");
    EXPECT_EQ(log->entries.size(), 4u);
}

TEST_F(AnimatorTest, NonLoopingStateClampsAtOneAndExitTimeLeaves) {
    animator->Play("Jump");
    w.Step(0.25);
    // The total is 0.375 of 0.5 s, normalized 0.75, so the exit time of 1 is not reached yet.
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    w.Step(0.25);  // passes the end: time stops at 1, the exit-time transition is taken
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Idle begins at 0: the 0.125 s by which the step overshot Jump's end is not carried into the
    // new state.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);

    animator->Play("Hurt");
    animator->setSpeed(0.5f);
    // At half speed 0.25 s counts as 0.125 s, half of Hurt's 0.25 s length. At full speed this
    // step would have reached the exit time.
    w.Step(0.25);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f) << "speed scales the time";
}

// Frames of 1/120 s sum to a hair under a state's length; in single precision that already reads
// as the end, and an exit-time transition must still wait for the event placed at the end.
TEST(AnimatorFrameSteps, AnEventAtTheEndFiresBeforeAnExitTimeTransitionAtOddFrameSteps) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({"Show", 0.25f, false, {{0.25f, "Shown"}}});
    c->AddState({"Idle", 1.0f, true});
    c->AddTransition({"Show", "Idle", {}, 1.0f});
    World w;
    GameObject& go = w.CreateObject("panel");
    auto& animator = go.AddComponent<Animator>(std::shared_ptr<const AnimatorController>(c));
    auto& log = go.AddComponent<EventLog>();
    // Thirty frames make up the 0.25 s length. The limit of 60 ends the loop if the transition
    // never comes, and the state check stops it as soon as Show is left.
    for (int frame = 0; frame < 60 && animator.currentStateName() == "Show"; ++frame) w.Step(1.0 / 120);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // Exactly one entry is expected, which rules out both a lost event and one fired twice near
    // the end.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"Shown"}));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerLoop) {
    animator->SetBool("running", true);
    // A zero step evaluates transitions without adding time, so Run starts at 0 and the sixteen
    // steps below make exactly four loops.
    w.Step(0.0);
    ASSERT_EQ(animator->currentStateName(), "Run");
    for (int i = 0; i < 16; ++i) w.Step(0.125);  // 2 seconds = 4 loops
    EXPECT_EQ(log->entries.size(), 4u);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 4.0f) << "keeps growing while looping";
    // One step spanning several loops fires each loop's event.
    log->entries.clear();
    animator->setSpeed(4);
    w.Step(0.25);  // 1 second of the state: two loops
    ASSERT_EQ(log->entries.size(), 2u);
    // The count of finished loops is part of the normalized time. Step lies halfway through Run,
    // so going from 4.0 to 6.0 crosses it at 4.5 and 5.5.
    EXPECT_FLOAT_EQ(log->entries[0].normalizedTime, 4.5f);
    EXPECT_FLOAT_EQ(log->entries[1].normalizedTime, 5.5f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 6.0f);
}

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsBothWays) {
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("running", true);
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Run");
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Run") << "stays while the bool holds";
    animator->SetBool("running", false);
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedOnlyByTheTransitionUsingIt) {
    animator->SetTrigger("jump");
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("jump"));
    // Four of these steps finish the 0.5 s jump; the other two are spent in Idle, where a trigger
    // still set would start a second jump.
    for (int i = 0; i < 6; ++i) w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "no second jump from a spent trigger";

    // Set while running, where nothing uses it: it waits for Idle.
    animator->SetBool("running", true);
    w.Step(0.125);
    animator->SetTrigger("jump");
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_TRUE(animator->IsTriggerSet("jump"));
    animator->SetBool("running", false);
    // This step takes just the transition from Run to Idle. The waiting jump trigger is used by
    // the following step, so two steps are needed to get from Run to Jump.
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Jump");

    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    w.Step(0.125);
    EXPECT_EQ(animator->currentStateName(), "Jump") << "a reset trigger takes no transition";
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItself) {
    animator->SetTrigger("hit");
    w.Step(0.0625);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    w.Step(0.0625);
    animator->SetTrigger("hit");
    // The first step entered Hurt at 0, and the two after it add 0.125 s, half its length. A
    // re-entry would have put the time back to 0. The second trigger stays set because no
    // transition used it.
    w.Step(0.0625);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f) << "not restarted";
    EXPECT_TRUE(animator->IsTriggerSet("hit"));
}

TEST_F(AnimatorTest, PlayRestartsFromTheStartOrAGivenTime) {
    animator->Play("Jump");
    // Stops at 0.1875 s, after Lift at 0.125 and before Peak at 0.25, so one Lift per run shows
    // whether Play really rewound the state.
    w.Step(0.1875);
    ASSERT_EQ(log->Names(), std::vector<std::string>{"Lift"});
    animator->Play("Jump");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    w.Step(0.1875);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Lift", "Lift"}));

    log->entries.clear();
    // The start is given in normalized time: 0.5 of the 0.5 s length is 0.25 s, right where Peak
    // and Apex sit.
    animator->Play("Jump", 0.5f);  // events at the start time still fire, earlier ones do not
    w.Step(0.0625);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Peak", "Apex"}));
    // An unknown state name leaves the current state playing.
    animator->Play("Nope");
    EXPECT_EQ(animator->currentStateName(), "Jump");
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorFires) {
    animator->Play("Jump");
    w.Step(0.0625);
    animator->setEnabled(false);
    w.Step(0.25);
    w.Step(0.25);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.125f);
    EXPECT_TRUE(log->entries.empty());
    animator->setEnabled(true);
    // Time resumes from 0.0625 s and reaches 0.1875 s, normalized 0.375. The 0.5 s that passed
    // while disabled are not made up, so Lift fires now and Peak does not.
    w.Step(0.125);
    EXPECT_EQ(log->Names(), std::vector<std::string>{"Lift"});
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.375f);
}

TEST_F(AnimatorTest, HandlerPlayingAnotherStateStopsTheOldEvents) {
    // Changes state from inside event delivery, the case where the rest of the step's Jump events
    // must be dropped rather than delivered to a state that has been left.
    log->actions["Lift"] = [this] { animator->Play("Hurt"); };
    animator->Play("Jump");
    w.Step(0.3125);  // would cross Lift, Peak and Apex
    EXPECT_EQ(log->Names(), std::vector<std::string>{"Lift"});
    EXPECT_EQ(animator->currentStateName(), "Hurt");
}

TEST(AnimatorConditions, EachOperatorFollowsItsParameter) {
    struct Case {
        AnimatorParameterType type;
        AnimatorCondition condition;
        double initial;  // does not meet the condition
        // One double carries every parameter type: it is cast for floats and ints, and any nonzero
        // value means true for a bool.
        double value;
        bool transitions;
    };
    using T = AnimatorParameterType;
    // Rows whose value equals the threshold pin Greater and Less as strict: 0.5 is neither greater
    // nor less than 0.5, and 2 is not less than 2.
    const Case cases[] = {
        {T::Float, AnimatorCondition::Greater("p", 0.5), 0, 0.75, true},
        {T::Float, AnimatorCondition::Greater("p", 0.5), 0, 0.5, false},
        {T::Float, AnimatorCondition::Less("p", 0.5), 1, 0.25, true},
        {T::Float, AnimatorCondition::Less("p", 0.5), 1, 0.5, false},
        {T::Float, AnimatorCondition::Equals("p", 0.5), 0, 0.5, true},
        {T::Int, AnimatorCondition::Equals("p", 3), 0, 3, true},
        {T::Int, AnimatorCondition::Equals("p", 3), 0, 4, false},
        {T::Int, AnimatorCondition::NotEquals("p", 3), 3, 4, true},
        {T::Int, AnimatorCondition::Greater("p", 2), 0, 3, true},
        {T::Int, AnimatorCondition::Less("p", 2), 5, 2, false},
        {T::Bool, AnimatorCondition::BoolIs("p", false), 1, 0, true},
        {T::Bool, AnimatorCondition::BoolIs("p", false), 1, 1, false},
    };
    for (const Case& c : cases) {
        World w;
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddParameter({"p", c.type, c.initial});
        ctl->AddState({"A", 1});
        ctl->AddState({"B", 1});
        ASSERT_TRUE(ctl->AddTransition({"A", "B", {c.condition}}));
        Animator& a = w.CreateObject("x").AddComponent<Animator>(ctl);
        // Steps once with the initial value first, so a later move to B can only come from the
        // value set below.
        w.Step(0.0625);
        ASSERT_EQ(a.currentStateName(), "A") << "default value takes no transition";
        // The setter has to match the parameter's type, since a call of the wrong type is ignored
        // and the case would test nothing.
        if (c.type == AnimatorParameterType::Float) a.SetFloat("p", static_cast<float>(c.value));
        else if (c.type == AnimatorParameterType::Int) a.SetInteger("p", static_cast<int>(c.value));
        else a.SetBool("p", c.value != 0);
        w.Step(0.0625);
        EXPECT_EQ(a.IsInState("B"), c.transitions)
            << "op " << static_cast<int>(c.condition.op) << " value " << c.value;
    }
}

TEST(AnimatorParameters, WrongNamesAndTypesAreIgnored) {
    World w;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter({"speed", AnimatorParameterType::Float, 2});
    ctl->AddState({"A", 1});
    Animator& a = w.CreateObject("x").AddComponent<Animator>(ctl);
    a.SetBool("speed", true);
    a.SetInteger("missing", 4);
    // NaN is refused like a wrong type, so the stored 2 survives all three calls. Reading an
    // unknown integer gives 0.
    a.SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 2);
    EXPECT_EQ(a.GetInteger("missing"), 0);
    a.SetFloat("speed", 3.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 3.5f);
}

TEST(AnimatorController, RefusesBadAuthoringAndKeepsWhatItHad) {
    AnimatorController c;
    ASSERT_TRUE(c.AddState({"Once", 1, false}));
    ASSERT_TRUE(c.AddState({"Loop", 1, true}));
    ASSERT_TRUE(c.AddParameter({"flag", AnimatorParameterType::Bool}));
    ASSERT_TRUE(c.AddParameter({"go", AnimatorParameterType::Trigger}));
    ASSERT_TRUE(c.AddParameter({"level", AnimatorParameterType::Float}));

    // Each refused call returns false and adds nothing: a duplicate name, a zero length, an event
    // beyond the state's end, and a parameter name reused with another type. The sizes checked
    // below prove it.
    EXPECT_FALSE(c.AddState({"Once", 1}));
    EXPECT_FALSE(c.AddState({"Zero", 0}));
    EXPECT_FALSE(c.AddState({"Late", 1, false, {{1.5f, "Boom"}}}));
    EXPECT_FALSE(c.AddParameter({"flag", AnimatorParameterType::Float}));
    EXPECT_EQ(c.states().size(), 2u);
    EXPECT_EQ(c.parameters().size(), 3u);

    // In order: unknown source, unknown target, unknown parameter, a numeric comparison on a bool,
    // a trigger condition on a float, a numeric comparison on a trigger, neither condition nor
    // exit time, and an exit time that a non-looping state can never reach because its time stops
    // at 1.
    const AnimatorTransition bad[] = {
        {"Nowhere", "Loop", {AnimatorCondition::BoolIs("flag", true)}},
        {"Once", "Nowhere", {AnimatorCondition::BoolIs("flag", true)}},
        {"Once", "Loop", {AnimatorCondition::BoolIs("unknown", true)}},
        {"Once", "Loop", {AnimatorCondition::Greater("flag", 0)}},
        {"Once", "Loop", {AnimatorCondition::Trigger("level")}},
        {"Once", "Loop", {AnimatorCondition::Equals("go", 1)}},
        {"Once", "Loop", {}},
        {"Once", "Loop", {}, 1.5f},
    };
    for (const AnimatorTransition& t : bad) EXPECT_FALSE(c.AddTransition(t)) << t.from << " -> " << t.to;
    EXPECT_TRUE(c.transitions().empty());
    EXPECT_TRUE(c.AddTransition({"Loop", "Once", {}, 2.5f})) << "a looping state passes 1";
    EXPECT_FALSE(c.SetDefaultState("Nowhere"));
    // Index 0 is the first state added; the failed SetDefaultState leaves it in place.
    EXPECT_EQ(c.defaultState(), 0);
}

}  // namespace
}  // namespace engine
