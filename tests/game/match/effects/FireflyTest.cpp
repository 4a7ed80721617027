/*
 * Steps the mascot through simulated time and compares three views of it: its Status, the
 * animator's bools and current state, and the ids of its blink and status timers. Poses come and
 * go by timer, while moods come from calls, and a timer id that changes is the sign of a restart.
 * The exit overrides both: it stops the timers, ignores later moods and reports through an
 * animation event. The random seed is fixed, so the long waits give the same sequence on each run.
 */
#include "game/match/effects/Firefly.h"

#include <set>
#include <string>

#include "EffectsTestSupport.h"
#include "engine/render/Animator.h"

namespace Quorvel::testing {
namespace {

using Status = Firefly::StatusEnum;

class FireflyTest : public EffectsTest {
protected:
    FireflyTest() {
        firefly = &MatchEffects::BuildFirefly(*canvas);
        firefly->SetRandomSeed(20261227);  // the same timers whatever ran before
        animator = firefly->animator.get();
        // The timers are expected to be running by the end of this frame, so a test body can read
        // their ids at once.
        Frame();
    }
    // Steps until the mascot shows `status`, at most `seconds`.
    bool StepUntil(Status status, double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) {
            if (firefly->Status == status) return true;
            Frame();
        }
        // The loop can end right after a Frame, so the status reached in that last frame still has
        // to be looked at.
        return firefly->Status == status;
    }
    // Packs the six bools into one string in the order listed, so a single comparison also proves
    // that no other bool is set: "000100" is Sad alone.
    std::string Moods() const {
        std::string s;
        for (const char* b : {"HeadDown", "LookAround", "MouthClose", "Sad", "Scared", "MoveOut"})
            s += animator->GetBool(b) ? '1' : '0';
        return s;
    }

    Firefly* firefly = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(FireflyTest, TimersRunFromTheFirstFrameAndPosesComeBackToIdle) {
    EXPECT_TRUE(firefly->blinkTimer());
    EXPECT_TRUE(firefly->statusTimer());
    // Within a few rounds of the status timer every pose shows once, each undone by its own timer.
    std::set<Status> seen;
    std::set<std::string> states;
    // 240 s is about 28,800 frames. Sampling after each one catches a state as short as a blink.
    for (double t = 0; t < 240; t += kFrame) {
        Frame();
        seen.insert(firefly->Status);
        states.insert(animator->currentStateName());
    }
    for (Status s : {Status::Idle, Status::HeadDown, Status::LookAround, Status::MouthClosed}) EXPECT_TRUE(seen.count(s));
    // No mood was requested, and the timers alone must not lead to sadness.
    EXPECT_FALSE(seen.count(Status::Sad));
    for (const char* s : {"Idle", "Blink", "HeadDown", "LookAround", "MouthClose"}) EXPECT_TRUE(states.count(s)) << s;
}

TEST_F(FireflyTest, HappyWhileLookingAroundLeavesThePoseAndTimersAlone) {
    // 300 s is only a ceiling; StepUntil returns as soon as the pose appears.
    ASSERT_TRUE(StepUntil(Status::LookAround, 300));
    Frame();
    ASSERT_TRUE(animator->GetBool("LookAround"));
    // A restarted timer gets a new id, so equal ids later mean that the same routines are still
    // running.
    const engine::RoutineId blink = firefly->blinkTimer(), status = firefly->statusTimer();
    const std::string moods = Moods();

    firefly->MakeHimHappy();
    Frame();
    EXPECT_EQ(firefly->Status, Status::LookAround);
    EXPECT_EQ(Moods(), moods);
    EXPECT_EQ(firefly->blinkTimer(), blink);
    EXPECT_EQ(firefly->statusTimer(), status);
    EXPECT_NE(animator->currentStateName(), "Happy");
    // The pose's own timer still ends it (2 to 5 s).
    EXPECT_TRUE(StepUntil(Status::Idle, 5.1));
}

TEST_F(FireflyTest, MoodsSetTheirBoolsAndRestartTheTimersOnlyOnAChange) {
    struct Case {
        const char* name;
        void (*mood)(Firefly&);
        Status status;
        const char* moods;  // HeadDown LookAround MouthClose Sad Scared MoveOut
        const char* state;
    };
    const Case cases[] = {
        {"sad", [](Firefly& f) { f.MakeHimSad(); }, Status::Sad, "000100", "Sad"},
        {"scared", [](Firefly& f) { f.MakeHimScared(); }, Status::Scared, "000010", "Scared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RoutineId before = firefly->blinkTimer();
        c.mood(*firefly);
        const engine::RoutineId first = firefly->blinkTimer();
        const engine::RoutineId firstStatus = firefly->statusTimer();
        // Entering the mood is a change, so the blink timer was started anew. The ids kept here
        // are the reference for the repeated call below.
        EXPECT_NE(first, before);
        EXPECT_EQ(firefly->Status, c.status);
        EXPECT_EQ(Moods(), c.moods);
        Step(50);
        c.mood(*firefly);  // the same mood again: nothing restarts
        EXPECT_EQ(firefly->blinkTimer(), first);
        EXPECT_EQ(firefly->statusTimer(), firstStatus);
        EXPECT_EQ(animator->currentStateName(), c.state);

        // Happy lifts both moods: back to idle through the happy clip, which cheers once.
        const int cheers = Played("firefly_happy");
        firefly->MakeHimHappy();
        // Leaving the mood is a change too, and restarts the timer again.
        EXPECT_NE(firefly->blinkTimer(), first);
        EXPECT_EQ(firefly->Status, Status::Idle);
        EXPECT_EQ(Moods(), "000000");
        Step(50);
        EXPECT_EQ(animator->currentStateName(), "Happy");
        Step(MatchEffects::kHappySeconds * 1000 + 50);
        // Both cases share one mascot and one audio log, so the cheer of the first pass is still
        // recorded in the second. Only the difference counts.
        EXPECT_EQ(Played("firefly_happy"), cheers + 1);
        EXPECT_NE(animator->currentStateName(), "Happy");
    }
}

TEST_F(FireflyTest, SadHeadDownCountsAsSadAndDropsBackToSad) {
    firefly->MakeHimSad();
    ASSERT_TRUE(StepUntil(Status::SadHeadDown, 300));
    Frame();
    EXPECT_EQ(animator->currentStateName(), "SadHeadDown");
    const engine::RoutineId blink = firefly->blinkTimer();
    // If this call were taken as a change of mood, the blink timer would get a new id and the
    // status would go back to Sad at once.
    firefly->MakeHimSad();
    EXPECT_EQ(firefly->blinkTimer(), blink);
    EXPECT_EQ(firefly->Status, Status::SadHeadDown);
    EXPECT_TRUE(StepUntil(Status::Sad, 5.1));
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Sad");
}

TEST_F(FireflyTest, AfterTheExitNothingBlinksOrPosesAndTheExitReports) {
    // A mood is set first so that the exit has something to clear: the bools go from "000010" to
    // "000001" while Status keeps Scared.
    firefly->MakeHimScared();
    Step(20);
    firefly->PlayMoveOut();
    EXPECT_FALSE(firefly->blinkTimer());
    EXPECT_FALSE(firefly->statusTimer());
    EXPECT_EQ(Moods(), "000001");
    EXPECT_EQ(firefly->Status, Status::Scared);  // left as it was

    // The flag is read 50 ms before the end of the exit clip and again 50 ms after it, which pins
    // the report to the clip's end.
    Step(MatchEffects::kMoveOutSeconds * 1000 - 50);
    EXPECT_EQ(animator->currentStateName(), "MoveOut");
    EXPECT_FALSE(firefly->IsMoveOutPlayed());
    Step(100);
    EXPECT_TRUE(firefly->IsMoveOutPlayed());

    // Long after, and whatever the match asks: no blink, no pose, no mood.
    firefly->MakeHimSad();
    firefly->MakeHimHappy();
    std::set<std::string> states;
    for (double t = 0; t < 30; t += kFrame) {
        Frame();
        states.insert(animator->currentStateName());
        ASSERT_FALSE(animator->IsTriggerSet("Blink"));
    }
    // The whole set is compared, so even one frame in another state during the 30 s would fail.
    EXPECT_EQ(states, std::set<std::string>{"MoveOut"});
    EXPECT_EQ(firefly->Status, Status::Scared);
    EXPECT_EQ(Moods(), "000001");
}

// The return value tells whether the event name was recognised; an unknown name returns false and
// leaves the flag alone.
TEST_F(FireflyTest, TheExitEventAloneSetsTheFlag) {
    EXPECT_FALSE(firefly->OnAnimationEvent("Unknown"));
    EXPECT_FALSE(firefly->IsMoveOutPlayed());
    EXPECT_TRUE(firefly->OnAnimationEvent("OnMoveOutPlayed"));
    EXPECT_TRUE(firefly->IsMoveOutPlayed());
}

}  // namespace
}  // namespace Quorvel::testing
