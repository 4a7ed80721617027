// Async tasks: eager start, delays, results and chains, owners, gates.
#include "engine/time/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

int64_t FrameNow() { return World::Current().time().frameCount(); }

class TaskTest : public TestWorld {
protected:
    // One step is 1/60 s, about 16.7 ms, so a Delay(1) started before it ends within it.
    void Frame() { world.Step(1.0 / 60); }
};

Task<int> TwoSteps(Log& log) {
    log.push_back("before");
    co_await Delay(1);
    log.push_back(World::Current().phase() == FramePhase::AsyncTasks ? "after, in the task phase" : "after");
    co_return 7;
}

TEST_F(TaskTest, StartsEagerlyAndRunsToItsFirstSuspension) {
    Log log;
    Task<int> t = TwoSteps(log);
    EXPECT_EQ(log, (Log{"before"}));
    EXPECT_FALSE(t.isCompleted());
    // Asking early throws logic_error; it neither blocks nor returns a default value.
    EXPECT_THROW(t.result(), std::logic_error);
    Frame();
    EXPECT_EQ(log, (Log{"before", "after, in the task phase"}));
    ASSERT_TRUE(t.isCompleted());
    EXPECT_EQ(t.result(), 7);
}

Task<int64_t> FrameAfterDelay(double ms) {
    co_await Delay(ms);
    co_return FrameNow();
}

TEST(TaskDelay, ResumesInTheFirstFrameThatReachesTheDelay) {
    struct Case {
        double ms;
        int fps;
        double timeScale;
        int64_t frame;
    };
    const Case cases[] = {
        {1, 60, 1, 1},    {0, 60, 1, 1},     {-5, 60, 1, 1},    {16, 60, 1, 1},  {17, 60, 1, 2},
        {100, 60, 1, 6},  {1000, 60, 1, 60}, {100, 30, 1, 3},   {100, 60, 0.5, 12},
    };
    for (const Case& c : cases) {
        World w;
        w.time().setTargetFrameRate(c.fps);
        w.time().setTimeScale(c.timeScale);
        Task<int64_t> t = FrameAfterDelay(c.ms);
        // The cap turns a task that never completes into a failed assertion instead of an endless
        // loop; the longest case needs 60 frames.
        for (int i = 0; i < 200 && !t.isCompleted(); ++i) w.StepFrames(1);
        ASSERT_TRUE(t.isCompleted()) << c.ms << " ms";
        EXPECT_EQ(t.result(), c.frame) << c.ms << " ms at " << c.fps << " fps, scale " << c.timeScale;
    }
}

Task<int> Leaf(int v) {
    co_await Delay(10);
    co_return v * 2;
}
// Leaf(21) ends in frame 1 with 42, then NextFrame moves the return to frame 2, which is the frame
// Top logs.
Task<std::string> Middle(int v) {
    int doubled = co_await Leaf(v);
    co_await NextFrame{};
    co_return "value " + std::to_string(doubled);
}
Task<bool> Top(Log& log) {
    std::string s = co_await Middle(21);
    log.push_back(s + " at frame " + std::to_string(FrameNow()));
    Task<int> ready = FromResult(5);
    int64_t before = FrameNow();
    int five = co_await ready;  // completed: no suspension
    co_await CompletedTask();
    log.push_back("ready " + std::to_string(five) + (FrameNow() == before ? " at once" : " later"));
    co_return true;
}

TEST_F(TaskTest, ResultsTravelUpAChain) {
    Log log;
    Task<bool> top = Top(log);
    world.StepFrames(3);
    EXPECT_EQ(log, (Log{"value 42 at frame 2", "ready 5 at once"}));
    ASSERT_TRUE(top.isCompleted());
    EXPECT_TRUE(top.result());
    EXPECT_TRUE(FromResult(std::string("x")).isCompleted());
}

Task<int> Shared() {
    co_await Delay(1);
    co_return 3;
}
Task<> AwaitShared(Task<int> t, std::string name, Log& log) {
    int v = co_await t;
    log.push_back(name + " " + std::to_string(v));
}

TEST_F(TaskTest, SeveralAwaitersOfOneTaskAllResumeInTheOrderTheyCame) {
    Log log;
    Task<int> shared = Shared();
    Task<> a = AwaitShared(shared, "a", log);
    Task<> b = AwaitShared(shared, "b", log);
    Task<> c = AwaitShared(shared, "c", log);
    Frame();
    EXPECT_EQ(log, (Log{"a 3", "b 3", "c 3"}));
    EXPECT_TRUE(a.isCompleted() && b.isCompleted() && c.isCompleted());
}

// held is a reference, so the co_await is on the caller's own variable, the one the test then
// overwrites; a by-value copy would be untouched by that.
Task<> AwaitHeld(Task<int>& held, Log& log) {
    int v = co_await held;
    log.push_back("got " + std::to_string(v));
}

TEST_F(TaskTest, ReassigningAnAwaitedTaskVariableLeavesTheAwaitAlone) {
    Log log;
    Task<int> slot = Shared();
    Task<> waiter = AwaitHeld(slot, log);
    slot = FromResult(99);  // the waiter keeps waiting for the task it began on
    Frame();
    EXPECT_EQ(log, (Log{"got 3"}));
    EXPECT_TRUE(waiter.isCompleted());
    EXPECT_EQ(slot.result(), 99);
}

// The throw comes after a suspension, so it happens during a world step and has to be stored in
// the task, not thrown to whoever called Fails.
Task<int> Fails() {
    co_await Delay(1);
    throw std::runtime_error("no board");
}
Task<std::string> Catches() {
    try {
        co_await Fails();
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "nothing";
}

// With an awaiter, the exception is rethrown at its co_await; without one it stays in the task
// until result() rethrows it, and Frame() itself does not throw. A default-constructed Task has no
// result, hence logic_error.
TEST_F(TaskTest, ExceptionsReachTheAwaiterAndTheResult) {
    Task<std::string> outer = Catches();
    Task<int> alone = Fails();
    Frame();
    EXPECT_EQ(outer.result(), "caught: no board");
    EXPECT_TRUE(alone.isFaulted());
    EXPECT_THROW(alone.result(), std::runtime_error);
    EXPECT_THROW(Task<int>().result(), std::logic_error);
}

// A component whose tasks write into the component and hold a guard in their frame.
struct Worker : Component {
    explicit Worker(int& out) : progress(&out) {}
    // Points outside the component, so the count can still be read after the component is
    // destroyed.
    int* progress;
    bool ready = false;
    // guard is a parameter, so it lives in the coroutine frame and is released when that frame is
    // destroyed. The 60 s delay does not end within the few frames stepped here.
    Task<> LongJob(std::shared_ptr<int> guard) {
        co_await Delay(60000);
        ++*progress;
        ++*guard;
    }
    Task<int> Short(std::shared_ptr<int> guard) {
        co_await Delay(1);
        ++*progress;
        co_return ++*guard;
    }
    Task<> WaitReady(std::shared_ptr<int> guard) {
        // The condition reads a member through this, so it must not be evaluated once the
        // component is gone.
        co_await Until{[this] { return ready; }};
        ++*progress;
        ++*guard;
    }
};

Task<> Outer(Task<int> inner, std::shared_ptr<int> guard, Log& log) {
    int v = co_await inner;
    log.push_back("outer resumed " + std::to_string(v + *guard));
}

TEST_F(TaskTest, TaskBoundToADestroyedOwnerIsDestroyedWithItsAwaiters) {
    int progress = 0;
    Log log;
    Worker& w = Make("Worker").AddComponent<Worker>(progress);
    auto g1 = std::make_shared<int>(0), g2 = std::make_shared<int>(0), g3 = std::make_shared<int>(0),
         g4 = std::make_shared<int>(0);
    std::weak_ptr<int> long1 = g1, until = g2, inner = g3, outer = g4;
    // Moving leaves the coroutine frame as the sole owner of the guard. A copy left in g1 would
    // keep long1 from expiring even if the frame were freed.
    Task<> longJob = w.LongJob(std::move(g1));
    Task<> waitReady = w.WaitReady(std::move(g2));
    Task<> chain = Outer(w.Short(std::move(g3)), std::move(g4), log);  // unowned, awaiting an owned task
    // Four coroutines are suspended, but Outer waits on another task and is not in this count.
    EXPECT_EQ(world.tasks().waitingCount(), 3u);

    w.gameObject().Destroy();
    Frame();  // the owner is gone: nothing resumes, every frame goes at the next pass
    world.StepFrames(2);
    EXPECT_EQ(progress, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(long1.expired() && until.expired() && inner.expired() && outer.expired());
    EXPECT_FALSE(longJob.isCompleted() || waitReady.isCompleted() || chain.isCompleted());
    EXPECT_EQ(world.tasks().waitingCount(), 0u);
}

Task<int> Unowned(int v) {
    co_await Delay(50);
    co_return v;
}
// The unnamed Owner parameter ties the task to that object; the body has no use for it.
Task<> OwnedAwaiting(Owner, Task<int> inner, std::shared_ptr<int> guard, Log& log) {
    int v = co_await inner;
    log.push_back("resumed " + std::to_string(v + *guard));
}

TEST_F(TaskTest, OwnedTaskAwaitingAnUnownedOneIsDroppedWhenThatCompletes) {
    Log log;
    GameObject& owner = Make("Owner");
    GameObject& survivor = Make("Survivor");
    auto guard = std::make_shared<int>(0);
    std::weak_ptr<int> watch = guard;
    Task<int> inner = Unowned(9);
    Task<> dropped = OwnedAwaiting(owner, inner, std::move(guard), log);
    Task<> kept = OwnedAwaiting(survivor, inner, std::make_shared<int>(1), log);
    owner.Destroy();
    world.StepFrames(5);
    EXPECT_TRUE(inner.isCompleted());
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(dropped.isCompleted());
    // The kept task logs 9 + 1 = 10; the dropped one, whose guard holds 0, would have logged
    // "resumed 9".
    EXPECT_EQ(log, (Log{"resumed 10"}));
    EXPECT_TRUE(kept.isCompleted());
}

Task<> AtGate(AsyncGate& gate, std::string name, Log& log) {
    co_await gate.Wait();
    log.push_back(name);
}

TEST_F(TaskTest, GateOpensForItsWaitersInOrderAndSkipsThoseWhoseOwnerIsGone) {
    Log log;
    AsyncGate gate;
    Task<> a = AtGate(gate, "a", log);
    GameObject& doomed = Make("Doomed");
    // A coroutine lambda reaches its captures through the closure object, not through copies in
    // its frame. The closure is therefore a named local that outlives the suspended task; a
    // temporary one would leave gate and log dangling.
    auto owned = [&](Owner) -> Task<> {
        co_await gate.Wait();
        log.push_back("owned");
    };
    Task<> b = owned(doomed);
    Task<> c = AtGate(gate, "c", log);
    EXPECT_EQ(gate.waiterCount(), 3u);
    doomed.Destroy();

    gate.Open();  // synchronous: no frame needed
    EXPECT_EQ(log, (Log{"a", "c"}));
    // Waiting on an open gate does not suspend, so d is complete on return. Close() makes later
    // waits suspend again.
    Task<> d = AtGate(gate, "open", log);
    EXPECT_TRUE(d.isCompleted());
    gate.Close();
    Task<> e = AtGate(gate, "after close", log);
    EXPECT_FALSE(e.isCompleted());
    gate.Open();
    EXPECT_EQ(log, (Log{"a", "c", "open", "after close"}));
}

Task<> HoldAtGate(AsyncGate& gate, std::shared_ptr<int> guard) {
    co_await gate.Wait();
    ++*guard;
}

TEST_F(TaskTest, GateGoingAwayFreesItsWaiters) {
    auto guard = std::make_shared<int>(0);
    std::weak_ptr<int> watch = guard;
    // t is declared outside the block so that it outlives the gate: holding the handle does not
    // keep the coroutine frame alive.
    Task<> t;
    {
        AsyncGate gate;
        t = HoldAtGate(gate, std::move(guard));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(t.isCompleted());
}

}  // namespace
}  // namespace engine::test
