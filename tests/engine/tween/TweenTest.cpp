/*
 * Follows single tweens frame by frame: when they first step and read their start, in which order
 * callbacks fire, and how delays, loops, pausing, completing and killing change the course. Most
 * tests start a tween on the shared value, advance the world with Frame, and compare the value and
 * the callback log. A tween made between frames steps in the next frame, while one made inside a
 * frame waits for the following one, and the expected numbers rest on that. Frames are mostly 0.25
 * s, which binary floating point holds exactly.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
namespace tween = engine::tween;

class TweenTest : public tweentest::TweenFixture {
protected:
    // The linear ease replaces the default one so that values can be read straight off the clock:
    // going from 0 to 1 in 1 s, each 0.25 s frame adds 0.25. The setter writes the fixture's
    // value, so two of these alive at once would overwrite each other.
    TweenHandle FloatTo(float end, float duration) {
        return tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float value = 0;
};

using tweentest::Hook;

TEST_F(TweenTest, LastStepSetsTheExactEndThenUpdatesThenCompletesOnce) {
    value = 0.7f;  // 0.7f + (0.1f - 0.7f) * 1 is not 0.1f in float: the end must be set, not computed
    std::vector<float> seenInUpdate;
    FloatTo(0.1f, 1.0f)
        .OnStart(Note("start"))
        .OnUpdate([&] {
            seenInUpdate.push_back(value);
            events.push_back("update");
        })
        .OnComplete([&] {
            // Checked inside the callback, because afterwards nobody could tell whether the end
            // value was written before or after the completion fired.
            EXPECT_EQ(value, 0.1f);
            events.push_back("complete");
        })
        .OnKill(Note("kill"));

    // After 0.9 s the value is 0.7 - 0.6 * 0.9 = 0.16, give or take rounding, so the tween is
    // still short of its end.
    Frames(3, 0.3);
    EXPECT_NEAR(value, 0.7f - 0.6f * 0.9f, 1e-5);
    Frame(0.3);  // 1.2 s: past the end
    EXPECT_EQ(value, 0.1f);
    ASSERT_EQ(seenInUpdate.size(), 4u);
    EXPECT_EQ(seenInUpdate.back(), 0.1f);
    // The first frame logs both start and update, and the fourth logs update, complete and kill. A
    // tween that finishes by itself therefore fires OnKill too, after OnComplete.
    const std::vector<std::string> expected = {"start", "update", "update", "update", "update", "complete", "kill"};
    EXPECT_EQ(events, expected);

    Frames(3, 0.3);
    EXPECT_EQ(events, expected);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, DoesNotStepInTheFrameItIsMadeAndReadsItsStartAtTheFirstStep) {
    auto& hook = Make("hook").AddComponent<Hook>();
    TweenHandle h;
    hook.onUpdate = [&] { h = FloatTo(1.0f, 1.0f); };
    // Changed after the tween phase of the frame it was made in: the start is read later.
    hook.onLateUpdate = [&] { value = 0.5f; };
    Frame(0.25);  // made in the update phase: no step this frame
    EXPECT_TRUE(h.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 0);
    // The first step reads 0.5 as the start and goes a quarter of the way to 1, giving 0.625. A
    // start read when the tween was made would give 0.25.
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f + 0.5f * 0.25f);
}

TEST_F(TweenTest, MadeInLateUpdateStepsInTheNextFrame) {
    auto& hook = Make("hook").AddComponent<Hook>();
    // Late update comes after the tween phase, so this tween has missed the current frame anyway.
    // It must step in the next one and not sit out a further frame.
    hook.onLateUpdate = [&] { FloatTo(1.0f, 1.0f); };
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0);
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, DelayComesFirstAndTheStartIsReadWhenItEnds) {
    auto h = FloatTo(1.0f, 1.0f).SetDelay(0.5f).OnStart(Note("start"));
    Frame(0.25);
    value = 0.5f;  // changed during the delay
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 0);
    // The delay uses up these 0.5 s completely, so the tween starts with no time of its own: it
    // logs start and writes back the 0.5 it has just read.
    Frame(0.25);  // the delay is over exactly now
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Another 0.5 s is half of the duration, so the value is halfway from 0.5 to 1. The percentage
    // leaves the delay out: it reads 0.5, not 1 s out of 1.5 s.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 0.5f);
}

TEST_F(TweenTest, Loops) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> perFrame;  // after each 0.25 s frame; the last one completes
    };
    // The end of a loop shows differently by type. Yoyo reaches 1 in frame 4 and turns back, while
    // Restart already shows 0 in frame 4, the start of its second loop. Only after its last loop
    // does Restart stay at 1.
    const Case cases[] = {
        {"yoyo twice ends at the start", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
        {"yoyo three times ends at the end", 3, LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {"restart", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completes = 0;
        auto h = FloatTo(1.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        for (size_t i = 0; i < c.perFrame.size(); ++i) {
            // Checked before every frame, so a completion at the end of an inner loop is caught in
            // the frame after it happens.
            EXPECT_EQ(completes, 0) << "frame " << i;
            Frame(0.25);
            EXPECT_FLOAT_EQ(value, c.perFrame[i]) << "frame " << i;
        }
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoRunsUntilCompletedAtTheEndOfItsLoop) {
    int completes = 0;
    // A loop count of -1 means no end, so only a call from outside can finish this tween.
    auto h = FloatTo(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Frames(40, 0.25);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FLOAT_EQ(value, 0);  // 10 s: the end of an even number of loops
    Frame(0.25);                // loop 11 plays forwards
    EXPECT_FLOAT_EQ(value, 0.25f);
    // Without a last loop there is no total to measure against, so 10.25 s reads as 0.25 of the
    // current loop.
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 0.25f);
    // Completing goes to the end of the loop being played. Loop 11 runs forwards, so that is 1; in
    // a backwards loop it would be 0.
    h.Complete();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 2;
    // The 3 is added to the start value: 2 + 3 = 5. As an absolute end it would stop at 3.
    FloatTo(3.0f, 1.0f).SetRelative();
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, FromToStartsFromItsFromValueWhenItStarts) {
    value = 10;
    tween::FromTo([this] { return value; }, [this](float v) { value = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Building the tween writes nothing, so the 10 stays until the first step. That step then goes
    // from 0, not from 10, which gives 0.25.
    EXPECT_FLOAT_EQ(value, 10);
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    float scaled = 0, real = 0;
    tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so a time scale of 0 stops the other one
    // but not this one.
    tween::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    world.time().setTimeScale(0);
    Frame(0.25);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 0.25f);
}

TEST_F(TweenTest, EveryValueTypeInterpolates) {
    int i = 0;
    engine::Vec2 v2{0, 0};
    engine::Vec3 v3{0, 0, 0};
    engine::Color c{0, 0, 0, 0};
    tween::To([&] { return i; }, [&](int v) { i = v; }, 10, 1.0f).SetEase(Ease::Linear);
    tween::To([&] { return v2; }, [&](engine::Vec2 v) { v2 = v; }, engine::Vec2{2, -4}, 1.0f).SetEase(Ease::Linear);
    tween::To([&] { return v3; }, [&](engine::Vec3 v) { v3 = v; }, engine::Vec3{1, 2, 3}, 1.0f).SetEase(Ease::InQuad);
    tween::To([&] { return c; }, [&](engine::Color v) { c = v; }, engine::Color{1, 0.5f, 0, 1}, 1.0f)
        .SetEase(Ease::Linear);
    Frame(0.2);
    EXPECT_EQ(i, 2);
    // Halfway, the linear tweens show half of their end values. The Vec3 uses InQuad, so it shows
    // 0.5 * 0.5 = 0.25 of {1, 2, 3}.
    Frame(0.3);  // 0.5 s
    EXPECT_EQ(i, 5);
    EXPECT_EQ(v2, (engine::Vec2{1, -2}));
    EXPECT_EQ(v3, (engine::Vec3{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(c, (engine::Color{0.5f, 0.25f, 0, 0.5f}));
    Frame(0.2);  // 0.7 s: 6.99999988 in float, rounded rather than cut to 6
    EXPECT_EQ(i, 7);
}

TEST_F(TweenTest, ValueTypeComesFromTheGetterOrIsNamed) {
    value = 1;
    // The end is an int literal, but the float getter decides the type: a quarter of the way from
    // 1 to 0 is 0.75.
    tween::To([this] { return value; }, [this](float v) { value = v; }, 0, 1.0f).SetEase(Ease::Linear);
    // Named: a double getter tweened as a float.
    double wide = 0;
    tween::To<float>([&] { return wide; }, [&](float v) { wide = v; }, 4, 1.0f).SetEase(Ease::Linear);
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);  // an int tween would show 1
    EXPECT_DOUBLE_EQ(wide, 1.0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAtOnce) {
    auto h = FloatTo(1.0f, 1.0f).OnStart(Note("start")).OnUpdate(Note("update")).OnComplete(Note("complete"));
    // Not stepped yet: completing still reads the start first.
    value = 0.5f;
    // Everything happens inside this call, without a frame: the start is read, the end is written,
    // and start, update and complete fire in that order.
    h.Complete();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_FALSE(h.IsActive());
    // The tween has ended, so a second Complete and a further frame must leave the log at three
    // entries.
    h.Complete();
    Frame(0.25);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenTest, KillStopsWhereItIs) {
    auto a = FloatTo(1.0f, 1.0f).OnComplete(Note("a complete")).OnKill(Note("a kill"));
    float other = 0;
    auto b = tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
                 .OnComplete(Note("b complete"))
                 .OnKill(Note("b kill"));
    Frame(0.25);
    a.Kill();
    // Kill(true) completes first and kills afterwards, so b jumps to 1 and logs both events. The
    // plain kill above leaves the value at 0.25 and logs only the kill.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(other, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    auto h = FloatTo(1.0f, 1.0f);
    Frame(0.25);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    // Time spent paused is not caught up later: after Play, one frame leads from 0.25 to 0.5,
    // where counting the pause would have reached 1.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    h.Play();
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(h.IsPlaying());
}

TEST_F(TweenTest, ElapsedPercentageWithAndWithoutLoops) {
    auto h = FloatTo(1.0f, 1.0f).SetLoops(2);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 0);
    // Six frames are 1.5 s of a 2 s total, so 0.75 overall. Passing false asks for the current
    // loop alone, which is halfway through.
    Frames(6, 0.25);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 0.75f);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(false), 0.5f);
    Frames(2, 0.25);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 1);
}

TEST_F(TweenTest, CallbacksMayEndTheirOwnTween) {
    // Completing from OnUpdate: one more update at the end value, one completion.
    TweenHandle a;
    int aUpdates = 0, aCompletes = 0;
    // The callback captures a by reference, and a receives its handle only when the whole chain
    // has been built. That works because no callback runs before the first frame.
    a = FloatTo(1.0f, 1.0f)
            .OnUpdate([&] {
                ++aUpdates;
                // In frame 2 the tween is at 0.5, so this call completes it and causes a third
                // update at the end value. That nested update sees 1 and calls Complete again,
                // which must do nothing, or the callback would recurse or complete twice.
                if (a.ElapsedPercentage() >= 0.5f) a.Complete();
            })
            .OnComplete([&] { ++aCompletes; });
    // Killing from OnUpdate: no completion.
    float other = 0;
    TweenHandle b;
    b = tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
            .OnUpdate([&] { b.Kill(); })
            .OnComplete(Note("b complete"))
            .OnKill(Note("b kill"));
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(aUpdates, 3);
    EXPECT_EQ(aCompletes, 1);
    EXPECT_EQ(events, std::vector<std::string>{"b kill"});
    Frames(4, 0.25);
    EXPECT_EQ(aUpdates, 3);
}

TEST_F(TweenTest, CurveEasingIsFollowedToItsOwnEnd) {
    value = 1;
    {
        // A punch: out and back. The tween keeps its own copy of the curve.
        engine::AnimationCurve punch({{0, 0}, {0.5f, 1}, {1, 0}});
        tween::To([this] { return value; }, [this](float v) { value = v; }, 1.2f, 1.0f).SetEase(punch);
    }
    Frame(0.25);
    EXPECT_GT(value, 1.0f);
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 1.2f);
    // The curve ends at 0, so the last step must land on the start value 1. Writing the end value
    // 1.2 there, as an ordinary ease would, breaks any curve that comes back.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, BadInputIsRefusedClearly) {
    // A negative duration plays as 0: the end at the first step.
    FloatTo(1.0f, -3.0f);
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 1);

    // No getter: an empty handle whose calls do nothing.
    auto none = tween::To(std::function<float()>(), [this](float v) { value = v; }, 5.0f, 1.0f)
                    .SetDelay(1)
                    .OnComplete(Note("x"));
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 1);

    // A delay cannot change once the clock runs.
    auto h = FloatTo(2.0f, 1.0f);
    Frame(0.25);
    h.SetDelay(5);
    EXPECT_NEAR(value, 1.25f, 1e-6);
    // With the new delay refused, the second frame reaches 1.5. Had it been taken, the value would
    // have stayed at 1.25.
    Frame(0.25);
    EXPECT_NEAR(value, 1.5f, 1e-6);
}

}  // namespace

TEST_F(TweenTest, StepsThatSumToTheDurationInFloatingPointStillEndOnTime) {
    // Ten steps of 0.05 s sum to 0.49999999999999994: the tween must still end on the tenth step,
    // just as eight exact steps of 1/16 s end it on the eighth.
    auto framesToComplete = [&](double dt) {
        bool done = false;
        FloatTo(1.0f, 0.5f).OnComplete([&] { done = true; });
        int frames = 0;
        // The limit of 100 frames keeps a tween that fails to complete from hanging the test.
        while (!done && frames < 100) {
            Frame(dt);
            ++frames;
        }
        return frames;
    };
    int exact = framesToComplete(1.0 / 16);
    // The value is already 1 from the first run, so this tween has no distance to cover. Its
    // completion depends on time alone.
    int inexact = framesToComplete(0.05);
    // Both differences are 0 when the tweens end on time. Comparing them with each other shows
    // whether rounding costs the inexact run an extra frame.
    EXPECT_EQ(inexact - 10, exact - 8);
}
