// Step routines: each wait's timing, nesting, stopping, and ending with the owner.
#include "engine/time/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

struct Host : Component {};

// Where a routine was when it resumed.
struct Probe {
    // Stays -1 if the routine is never resumed, which cannot be mistaken for a real frame number.
    int64_t frame = -1;
    FramePhase phase = FramePhase::Idle;
    int resumes = 0;
    // Reads the clock and phase of the current world, so the world being stepped must be the
    // current one.
    void Mark() {
        frame = World::Current().time().frameCount();
        phase = World::Current().phase();
        ++resumes;
    }
};

// The coroutine keeps a reference to the probe, not a copy, so the probe has to stay alive for as
// long as the routine may be resumed. The same goes for the routines below.
Routine AfterFrame(Probe& p) {
    co_await WaitFrame{};
    p.Mark();
}
Routine AtEndOfFrame(Probe& p) {
    co_await WaitEndOfFrame{};
    p.Mark();
}
Routine AfterSeconds(Probe& p, double s) {
    co_await WaitSeconds{s};
    p.Mark();
}
Routine AfterRealSeconds(Probe& p, double s) {
    co_await WaitRealSeconds{s};
    p.Mark();
}
Routine WhenFrameReaches(Probe& p, int64_t frame) {
    // The predicate captures the frame number by value, so it depends on nothing outside the
    // routine.
    co_await WaitUntil{[frame] { return World::Current().time().frameCount() >= frame; }};
    p.Mark();
}

class RoutineTest : public TestWorld {
protected:
    RoutineTest() : host(Make("Host").AddComponent<Host>()) {}
    void Frame() { world.Step(1.0 / 60); }
    Host& host;
};

// At 60 steps a second 0.1 s takes 6 frames, and at half speed 12. Real seconds ignore the time
// scale, so a paused game still resumes in frame 6. A wait of 0 s does not continue at once but in
// the next frame.
TEST_F(RoutineTest, EachWaitResumesInItsFrameAndPhase) {
    struct Case {
        const char* name;
        std::function<Routine(Probe&)> make;
        double timeScale;
        int64_t frame;
        FramePhase phase;
    };
    const Case cases[] = {
        {"frame", [](Probe& p) { return AfterFrame(p); }, 1, 1, FramePhase::Routines},
        {"end of frame", [](Probe& p) { return AtEndOfFrame(p); }, 1, 1, FramePhase::EndOfFrame},
        {"0.1 s", [](Probe& p) { return AfterSeconds(p, 0.1); }, 1, 6, FramePhase::Routines},
        {"0 s", [](Probe& p) { return AfterSeconds(p, 0); }, 1, 1, FramePhase::Routines},
        {"0.1 s at half speed", [](Probe& p) { return AfterSeconds(p, 0.1); }, 0.5, 12, FramePhase::Routines},
        {"0.1 real s, paused", [](Probe& p) { return AfterRealSeconds(p, 0.1); }, 0, 6, FramePhase::Routines},
        {"predicate", [](Probe& p) { return WhenFrameReaches(p, 3); }, 1, 3, FramePhase::Routines},
    };
    for (const Case& c : cases) {
        World w;  // a fresh clock per case
        w.scenes().Register("Main", [](Scene&) {});
        w.scenes().LoadScene("Main");
        Host& h = w.CreateObject("h").AddComponent<Host>();
        w.time().setTimeScale(c.timeScale);
        Probe probe;
        EXPECT_TRUE(h.StartRoutine(c.make(probe))) << c.name;
        // The limit of 20 frames is above the longest expected wait of 12 and keeps a routine that
        // never resumes from hanging the test.
        for (int i = 0; i < 20 && probe.resumes == 0; ++i) w.Step(1.0 / 60);
        EXPECT_EQ(probe.frame, c.frame) << c.name;
        EXPECT_EQ(probe.phase, c.phase) << c.name;
    }
}

// Never finishes by itself, so each wait begins in the very pass that resumed the one before.
Routine Loop(Probe& p, bool endOfFrame) {
    for (;;) {
        if (endOfFrame) co_await WaitEndOfFrame{};
        else co_await WaitFrame{};
        p.Mark();
    }
}

TEST_F(RoutineTest, WaitingAgainResumesOncePerFrame) {
    Probe frames, ends;
    host.StartRoutine(Loop(frames, false));
    host.StartRoutine(Loop(ends, true));
    world.StepFrames(3);
    // A wait begun during a pass must not be served by that same pass, or the loop would spin
    // within one frame. Three frames therefore give exactly three resumes.
    EXPECT_EQ(frames.resumes, 3);
    EXPECT_EQ(ends.resumes, 3);  // a wait begun in the end-of-frame pass belongs to the next frame
}

// Started in frame 0, its two waits end in frames 1 and 2, hence the "child end 2" expected below.
Routine Child(std::vector<std::string>& log) {
    log.push_back("child start " + std::to_string(World::Current().time().frameCount()));
    co_await WaitFrame{};
    co_await WaitFrame{};
    log.push_back("child end " + std::to_string(World::Current().time().frameCount()));
}
Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // Awaiting a routine starts it straight away and suspends this one until it has finished.
    co_await Child(log);
    log.push_back("parent after child " + std::to_string(World::Current().time().frameCount()));
}
// Waits for a routine that was started separately, by its id, and does not own or start it.
Routine Follower(std::vector<std::string>& log, RoutineId leader) {
    co_await WaitRoutine{leader};
    log.push_back("follower " + std::to_string(World::Current().time().frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndItsParentGoesOnWhenItEnds) {
    std::vector<std::string> log;
    RoutineId parent = host.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start 0"}));  // ran to its first wait
    host.StartRoutine(Follower(log, parent));
    world.StepFrames(3);
    // The child's end, the parent's next line and the follower all fall in frame 2, so passing
    // control on costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start 0", "child end 2", "parent after child 2",
                                             "follower 2"}));
    EXPECT_FALSE(world.routines().IsRunning(parent));
    EXPECT_EQ(world.routines().count(), 0u);
}

// The guard is a by-value parameter and so lives in the coroutine's own frame. Once that frame is
// freed the count drops to zero, which lets a test see the moment of destruction through a
// weak_ptr.
Routine Hold(std::shared_ptr<int> guard, Probe& p) {
    for (;;) {
        co_await WaitFrame{};
        ++*guard;
        p.Mark();
    }
}

TEST_F(RoutineTest, StopOneOrAllFreesTheFramesAtOnce) {
    auto a = std::make_shared<int>(0), b = std::make_shared<int>(0), c = std::make_shared<int>(0);
    std::weak_ptr<int> wa = a, wb = b, wc = c;
    Probe pa, pb, pc;
    // Moving the pointer in leaves the routine as its sole owner; a copy kept here would stop the
    // weak_ptr from expiring.
    RoutineId ida = host.StartRoutine(Hold(std::move(a), pa));
    host.StartRoutine(Hold(std::move(b), pb));
    host.StartRoutine(Hold(std::move(c), pc));
    Frame();
    EXPECT_EQ(world.routines().count(), 3u);

    host.StopRoutine(ida);
    // Checked before any further frame runs: stopping frees the routine's frame right away, not at
    // the next pass.
    EXPECT_TRUE(wa.expired());
    EXPECT_FALSE(world.routines().IsRunning(ida));
    Frame();
    EXPECT_EQ(pa.resumes, 1);
    // The other routines are not disturbed by the stop and go on resuming once a frame.
    EXPECT_EQ(pb.resumes, 2);

    host.StopAllRoutines();
    EXPECT_TRUE(wb.expired() && wc.expired());
    Frame();
    EXPECT_EQ(pb.resumes, 2);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndAnInactiveObjectStartsNone) {
    auto guard = std::make_shared<int>(0);
    std::weak_ptr<int> watch = guard;
    Probe probe;
    host.StartRoutine(Hold(std::move(guard), probe));
    Frame();
    host.gameObject().SetActive(false);
    EXPECT_TRUE(watch.expired());
    host.gameObject().SetActive(true);
    // Activating the object again does not bring its old routines back, so the probe stays at the
    // one resume from before.
    world.StepFrames(2);
    EXPECT_EQ(probe.resumes, 1);

    host.gameObject().SetActive(false);
    bool ran = false;
    // The flag is a parameter and not a capture because a coroutine lambda's captures stay in the
    // lambda object, while its parameters move into the coroutine frame.
    auto body = [](bool& flag) -> Routine {
        flag = true;
        co_return;
    };
    EXPECT_FALSE(host.StartRoutine(body(ran)));
    // Creating the routine runs none of its body, and a refused start leaves it that way.
    EXPECT_FALSE(ran);
}

// A routine that writes through its component's members on every resume.
struct Counter : Component {
    explicit Counter(int& out) : ticks(&out) {}
    // Points at a counter outside the component, so the test can still read it once the component
    // is gone.
    int* ticks;
    void Start() override { StartRoutine(Count()); }
    void Update() override {
        if (*ticks == 3) gameObject().Destroy();
    }
    Routine Count() {
        for (;;) {
            co_await WaitFrame{};
            // Uses the component's own member after every wait, so a resume after destruction
            // would read freed memory.
            ++*ticks;
        }
    }
};

TEST_F(RoutineTest, DestroyedOwnerIsNeverResumed) {
    int ticks = 0;
    Ref<Counter> ref(&Make("Counter").AddComponent<Counter>(ticks));
    world.StepFrames(4);  // Start in frame 1; ticks 1..3 in frames 2..4
    ASSERT_TRUE(ref);
    // Update comes before the routine pass in a frame, so in frame 4 it still saw 2. It sees 3 in
    // frame 5 and destroys the object before a fourth tick can happen.
    EXPECT_EQ(ticks, 3);
    Frame();  // destroyed in Update: the routine phase of the same frame must skip it
    EXPECT_FALSE(ref);
    world.StepFrames(3);  // and nothing reads the freed component afterwards
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(world.routines().count(), 0u);
}

Routine WaitForPredicate(Probe& p, std::function<bool()> pred) {
    co_await WaitUntil{std::move(pred)};
    p.Mark();
}

// The predicate ends the very routine that is asking it, and the next one in line, while the pass
// is still walking through them. The pass must cope with both entries vanishing under it.
TEST_F(RoutineTest, PredicateThatStopsRoutinesDuringThePassIsSafe) {
    Probe first, second;
    auto guard = std::make_shared<int>(0);
    std::weak_ptr<int> watch = guard;
    host.StartRoutine(WaitForPredicate(first, [this] {
        // The predicate is also asked once when the wait begins, inside StartRoutine. Deactivating
        // there would come too early, before the second routine exists.
        if (world.phase() != FramePhase::Routines) return false;  // not when first awaited
        host.gameObject().SetActive(false);  // stops this routine and the one after it
        return false;
    }));
    host.StartRoutine(Hold(std::move(guard), second));
    Frame();
    EXPECT_TRUE(watch.expired());
    // The second routine was due in this same pass, so a count of zero shows that it was skipped
    // and not resumed after its frame was freed.
    EXPECT_EQ(first.resumes + second.resumes, 0);
    EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace
}  // namespace engine::test
