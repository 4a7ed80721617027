// Invoke: due-time order, names, cancellation, and the owner going away.
#include "engine/time/DelayedCalls.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

struct Host : Component {};

// Gives each test one component to schedule calls on and a log that shows which calls ran and in
// what order.
class DelayedCallsTest : public TestWorld {
protected:
    DelayedCallsTest() : host(Make("Host").AddComponent<Host>()) {}
    std::function<void()> Note(std::string s) {
        // The text is copied into the function, but the log is reached through the fixture, so the
        // function must not outlive it.
        return [this, s] { calls.push_back(s); };
    }
    Host& host;
    std::vector<std::string> calls;
};

// The scheduling order differs from the due order on purpose. By time d comes first and b last; a
// and c are both due at 0.1 s, so the one created first goes first.
TEST_F(DelayedCallsTest, DueCallsRunByDueTimeThenByCreation) {
    host.Invoke("b", 0.2, Note("b"));
    host.Invoke("a", 0.1, Note("a"));
    host.Invoke("c", 0.1, Note("c"));
    host.Invoke("d", 0.05, Note("d"));
    world.Step(0.25);  // all due within one pass
    EXPECT_EQ(calls, (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_EQ(world.delayedCalls().count(), 0u);
}

// Five frames fall just short of 0.1 s and the sixth reaches it. The ten paused frames in between
// add nothing, and the call stays pending through them.
TEST_F(DelayedCallsTest, RunsInTheFirstFrameOfGameTimeThatReachesIt) {
    host.Invoke("tick", 0.1, Note("tick"));
    world.StepFrames(5);
    EXPECT_TRUE(calls.empty());
    world.time().setTimeScale(0);  // paused: game time stands still
    world.StepFrames(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(host.IsInvoking("tick"));
    world.time().setTimeScale(1);
    world.StepFrames(1);  // the sixth frame of game time
    EXPECT_EQ(calls, (std::vector<std::string>{"tick"}));
    EXPECT_FALSE(host.IsInvoking("tick"));
}

TEST_F(DelayedCallsTest, CancelByNameOrAll) {
    host.Invoke("fade", 0.1, Note("fade 1"));
    host.Invoke("fade", 0.2, Note("fade 2"));
    host.Invoke("hide", 0.1, Note("hide"));
    host.Invoke("show", 0.1, Note("show"));
    // One name may stand for several pending calls, and cancelling it removes them all.
    host.CancelInvoke("fade");
    EXPECT_FALSE(host.IsInvoking("fade"));
    EXPECT_TRUE(host.IsInvoking("hide"));
    world.Step(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "show"}));

    host.Invoke("x", 0.1, Note("x"));
    host.Invoke("y", 0.1, Note("y"));
    // Without a name every pending call of this component goes, so the log keeps just the two
    // entries from before.
    host.CancelInvoke();
    world.Step(0.3);
    EXPECT_EQ(calls.size(), 2u);
}

// Calls run from inside a pass may change the schedule. A new call waits for the next pass even
// with zero delay, so a chain cannot loop within one frame; a cancelled call is skipped even
// though it was already due.
TEST_F(DelayedCallsTest, CallMadeOrCancelledByACallTakesEffectInOrder) {
    host.Invoke("first", 0, [this] {
        calls.push_back("first");
        host.Invoke("chained", 0, Note("chained"));  // waits for the next pass
        host.CancelInvoke("second");                  // due in this pass, not run yet
    });
    host.Invoke("second", 0, Note("second"));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "chained"}));
}

TEST_F(DelayedCallsTest, DestroyedOwnerCancelsItsCallsOnly) {
    Host& other = Make("Other").AddComponent<Host>();
    host.Invoke("mine", 0.05, Note("mine"));
    other.Invoke("theirs", 0.05, Note("theirs"));
    // The component goes with its object, so host must not be used after the next step. Its
    // pending call is dropped with it, while the other object's call still runs.
    host.gameObject().Destroy();
    world.StepFrames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"theirs"}));
    EXPECT_EQ(world.delayedCalls().count(), 0u);
}

// An empty function is turned away when it is scheduled. Calling it later would throw in the
// middle of a frame.
TEST_F(DelayedCallsTest, MissingFunctionIsRefused) {
    host.Invoke("empty", 0.1, nullptr);
    EXPECT_FALSE(host.IsInvoking("empty"));
    EXPECT_EQ(world.delayedCalls().count(), 0u);
    EXPECT_NO_THROW(world.Step(0.2));
}

}  // namespace
}  // namespace engine::test
