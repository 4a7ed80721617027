// The frame loop: phase order, stepping, the current world and the world's own teardown.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Task.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

// The line is written on resuming, not on starting, so its place in the log shows the phase in
// which waiting routines continue.
Routine NoteAfterAFrame(HookLog& log) {
    co_await WaitFrame{};
    log.push_back("routine");
}
Routine NoteAtEndOfFrame(HookLog& log) {
    co_await WaitEndOfFrame{};
    log.push_back("endOfFrame");
}
Task<> NoteNextFrame(HookLog& log) {
    co_await NextFrame{};
    log.push_back("task");
}

using WorldTest = TestWorld;

TEST_F(WorldTest, FramePhasesRunInTheDocumentedOrder) {
    // Only P records frame hooks. D adds just its Start and teardown lines, which keeps the
    // expected sequence short.
    Recorder& p = Record(Make("P"), true);
    GameObject& doomed = Make("D");
    Record(doomed);
    auto input = world.onInput.Connect([&] { log.push_back("input"); });
    auto render = world.onRender.Connect([&] { log.push_back("render"); });
    p.StartRoutine(NoteAfterAFrame(log));
    p.StartRoutine(NoteAtEndOfFrame(log));
    Task<> task = NoteNextFrame(log);
    // Even with a delay of 0 the call waits for its own phase, after the routines.
    p.Invoke("note", 0, [&] { log.push_back("invoke"); });
    // Destroy is requested in Update, yet D's OnDisable and OnDestroy are expected after the
    // end-of-frame routines: removal waits until the frame's other work is done.
    p.onUpdate = [&](Recorder&) { doomed.Destroy(); };
    // Drops the Awake and OnEnable lines written while the objects were set up.
    log.clear();

    world.Step(1.0 / 60);
    EXPECT_EQ(log, (HookLog{"input", "Start:P", "Start:D", "Update:P", "task", "routine", "invoke", "LateUpdate:P",
                            "render", "endOfFrame", "OnDisable:D", "OnDestroy:D"}));
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(world.phase(), FramePhase::Idle);
}

TEST_F(WorldTest, StepFramesUsesTheTargetFrameRateAndNestedStepsAreRefused) {
    world.time().setTargetFrameRate(30);
    world.StepFrames(3);
    EXPECT_EQ(world.time().frameCount(), 3);
    // 3 frames of 1/30 s make 0.1 s.
    EXPECT_NEAR(world.time().time(), 0.1, 1e-12);
    world.time().setTargetFrameRate(0);  // the default
    // A target of 0 steps at 60 frames per second, so 60 frames add one second to the 0.1 already
    // passed.
    world.StepFrames(60);
    EXPECT_NEAR(world.time().time(), 1.1, 1e-9);

    auto nested = world.onInput.Connect([&] { world.Step(1); });
    world.Step(1.0 / 60);
    // 3 + 60 + 1 frames: the step asked for from inside the input phase is not counted.
    EXPECT_EQ(world.time().frameCount(), 64);
}

TEST_F(WorldTest, LiveComponentCountFollowsDestroys) {
    size_t before = world.liveComponentCount();
    GameObject& go = Make("go");
    Record(go);
    Record(go.CreateChild("c"));
    // Two objects with one Recorder each raise the count by two, so a bare object adds nothing to
    // it.
    EXPECT_EQ(world.liveComponentCount(), before + 2);
    go.Destroy();
    // Destroying takes effect through the step, and the child's component goes along with its
    // parent's.
    world.Step(1.0 / 60);
    EXPECT_EQ(world.liveComponentCount(), before);
}

TEST(WorldCurrent, NewestRemainingWorldTakesOverWhenTheCurrentOneGoes) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), second.get());

    World* seenDuringStep = nullptr;
    auto probe = first->onInput.Connect([&] { seenDuringStep = &World::Current(); });
    first->Step(1.0 / 60);
    // A world is current while it steps, even when a newer one exists; afterwards the newer one is
    // current again.
    EXPECT_EQ(seenDuringStep, first.get());
    EXPECT_EQ(&World::Current(), second.get());

    second.reset();
    ASSERT_TRUE(World::HasCurrent());
    EXPECT_EQ(&World::Current(), first.get());
    auto third = std::make_unique<World>();
    first.reset();  // not the current one: the current one stays
    EXPECT_EQ(&World::Current(), third.get());
    third.reset();
    EXPECT_FALSE(World::HasCurrent());
}

// Holds a routine and a task whose frames own a guard, to see them freed with the world.
struct Holder : Component {
    std::shared_ptr<int> guard = std::make_shared<int>(0);
    Task<> pending;
    void Start() override {
        // Each coroutine takes the pointer by value, so its frame holds its own reference until
        // that frame is destroyed. Neither finishes during the test: one loops forever and the
        // other waits 60 seconds of which two frames pass.
        StartRoutine(Hold(guard));
        pending = Wait(guard);
    }
    static Routine Hold([[maybe_unused]] std::shared_ptr<int> g) {
        for (;;) co_await WaitFrame{};
    }
    Task<> Wait([[maybe_unused]] std::shared_ptr<int> g) { co_await Delay(60000); }
};

TEST(WorldTeardown, DestroyingTheWorldTearsEveryObjectDownWhileItsSystemsExist) {
    HookLog log;
    std::weak_ptr<int> guard;
    {
        World w;
        w.scenes().Register("Main", [](Scene&) {});
        w.scenes().LoadScene("Main");
        GameObject& p = w.CreateObject("P");
        p.AddComponent<Recorder>(log);
        p.CreateChild("C").AddComponent<Recorder>(log);
        GameObject& keeper = w.CreateObject("K");
        keeper.AddComponent<Recorder>(log);
        // A weak pointer watches the guard without adding to its use count.
        guard = keeper.AddComponent<Holder>().guard;
        w.scenes().DontDestroyOnLoad(keeper);
        // Start runs during a step, so the two coroutine frames exist only after this.
        w.StepFrames(2);
        log.clear();
        EXPECT_EQ(guard.use_count(), 3);  // the component and the two frames
    }
    // Teardown goes child before parent, the reverse of waking, and the object kept across scenes
    // comes last. The log is declared before the world because the world's destructor still writes
    // to it.
    EXPECT_EQ(log, (HookLog{"OnDisable:C", "OnDestroy:C", "OnDisable:P", "OnDestroy:P", "OnDisable:K", "OnDestroy:K"}));
    EXPECT_TRUE(guard.expired());
}

}  // namespace
}  // namespace engine::test
