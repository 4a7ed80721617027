/*
 * Checks how the manager finds, ends and counts tweens: by target, by property, all at once, or
 * because the target was destroyed. Most tests step a whole world and read the callback log, which
 * tells a completed tween from one that was stopped or dropped silently. Where timing inside a
 * frame matters, a Hook or a completion callback acts at a chosen point of the step. The last test
 * drives a bare manager with its own clock.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Ref;
using engine::TweenHandle;
using engine::Vec3;
namespace tween = engine::tween;
namespace property = engine::tween::property;

class TweenManagerTest : public tweentest::TweenFixture {};

// Holds an alpha the way a sprite or an image would.
class Fader : public engine::Component {
public:
    float alpha = 1;
    // The lambdas capture this, so the tween is bound to the component and not to its game object.
    // Destroying the component alone must therefore end the tween, before the getter or setter can
    // touch freed memory.
    TweenHandle FadeTo(float end, float duration) {
        return tween::DoFade(this, [this] { return alpha; }, [this](float a) { alpha = a; }, end, duration);
    }
};

using tweentest::Hook;

TEST_F(TweenManagerTest, KillByTargetAndByProperty) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    auto move = tween::DoLocalMove(a.transform(), {1, 0, 0}, 1);
    auto scale = tween::DoScale(a.transform(), 2, 1);
    // This one is bound by hand to the game object, while the shortcuts around it were given a
    // transform. Killing by &a has to find both kinds.
    auto fill = tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1).SetTarget(&a).SetId("fill");
    auto inSeq = tween::DoLocalRotate(a.transform(), 90, 1);
    auto seq = tween::Sequence();
    // The sequence mixes targets: its first tween moves b and only the second turns a.
    seq.Append(tween::DoLocalMove(b.transform(), {0, 1, 0}, 1)).Append(inSeq);
    auto other = tween::DoLocalMove(b.transform(), {5, 0, 0}, 1).OnComplete(Note("b complete"));
    Frame(0.25);

    EXPECT_EQ(tween::Kill(&a, property::Scale), 1);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(move.IsActive());

    // Everything bound to a, the sequence holding a's rotation included.
    EXPECT_EQ(tween::Kill(&a), 3);
    // The three are move, fill and the sequence; scale went in the call before. The sequence
    // counts once and ends as a whole, although its first tween belongs to b.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(other.IsActive());

    // Only other is left on b, because b's move inside the sequence ended with the sequence.
    // Completing runs it to {5, 0, 0} from wherever the first frame left it.
    EXPECT_EQ(tween::Complete(&b), 1);
    EXPECT_EQ(b.transform().localPosition(), (Vec3{5, 0, 0}));
    EXPECT_EQ(events, std::vector<std::string>{"b complete"});
    EXPECT_EQ(tween::Kill(&b), 0);
    EXPECT_EQ(tween::Kill(Ref<engine::Object>()), 0);
}

TEST_F(TweenManagerTest, KillAllWithOrWithoutCompleting) {
    float x = 0, y = 0;
    tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1).OnComplete(Note("x"));
    Frame(0.25);
    EXPECT_EQ(tween::KillAll(), 1);
    tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1).OnComplete(Note("y"));
    // This tween has not been stepped yet, but completing still writes the end value and fires its
    // callback. The log holds only "y", as the first KillAll stopped x without completing it.
    EXPECT_EQ(tween::KillAll(true), 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(events, std::vector<std::string>{"y"});
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenManagerTest, DestroyedTargetEndsQuietly) {
    GameObject& go = Make("piece");
    auto& fader = Make("sprite").AddComponent<Fader>();
    GameObject& parent = Make("parent");
    GameObject& child = parent.CreateChild("child");
    // The four tweens cover different states when their targets go: running, bound to a component,
    // paused, and still waiting in a delay. Neither OnComplete nor OnKill may fire for a lost
    // target.
    auto move = tween::DoLocalMove(go.transform(), {1, 0, 0}, 1)
                    .OnComplete(Note("move complete"))
                    .OnKill(Note("move kill"));
    auto fade = fader.FadeTo(0, 1).OnComplete(Note("fade complete"));
    auto paused = tween::DoScale(child.transform(), 3, 1).OnComplete(Note("scale complete")).Pause();
    auto delayed = tween::DoLocalMove(go.transform(), {0, 2, 0}, 1).SetDelay(5).OnStart(Note("delayed start"));
    Frame(0.25);

    go.Destroy();               // between frames
    fader.Destroy();            // only the component
    parent.Destroy();           // the child goes with it
    Frame(0.25);                // the objects are still readable here, but on their way out
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    // Two more seconds bring the total to 2.5 s, well inside the 5 s delay. A count of 0 thus
    // shows that the delayed tween was dropped and did not simply run out.
    Frames(8, 0.25);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenManagerTest, TargetDestroyedEarlierInTheSameFrameEndsQuietly) {
    GameObject& go = Make("piece");
    auto& hook = Make("hook").AddComponent<Hook>();
    // The tween exists before the frame begins, so it would take its first step in this very frame
    // and log an update if the target were still alive.
    auto move = tween::DoLocalMove(go.transform(), {1, 0, 0}, 1).OnUpdate(Note("update"));
    hook.onUpdate = [&] { go.Destroy(); };  // runs before the tween phase
    Frame(0.25);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenManagerTest, InactiveTargetKeepsTweening) {
    GameObject& go = Make("hidden");
    // Being inactive is not the same as being destroyed: the tween keeps writing to the transform
    // and completes as usual.
    go.SetActive(false);
    tween::DoLocalMove(go.transform(), {2, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(Note("complete"));
    Frame(0.25);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0.5f);
    Frames(3, 0.25);
    EXPECT_EQ(go.transform().localPosition(), (Vec3{2, 0, 0}));
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(TweenManagerTest, TweensMadeDuringAStepRunFromTheNext) {
    float a = 0, b = 0;
    TweenHandle second;
    // The duration is exactly one frame, so the completion callback adds a tween while the manager
    // is in the middle of its step. The newcomer must not be stepped in that same pass, or b would
    // already have moved.
    tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.25f).OnComplete([&] {
        second = tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    Frame(0.25);
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(b, 0);
    EXPECT_EQ(tweens().activeCount(), 1u);
    Frame(0.25);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenManagerTest, ActiveCountCountsRootTweens) {
    auto seq = tween::Sequence();
    seq.Append(tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1))
        .Append(tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1));
    tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1);
    EXPECT_EQ(tweens().activeCount(), 2u);
    // At 1 s the lone tween is done while the sequence is halfway through its 2 s. The sequence's
    // children are not counted separately, which is why the first count is 2 and not 3.
    Frames(4, 0.25);
    EXPECT_EQ(tweens().activeCount(), 1u);
    Frames(4, 0.25);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST(TweenManagerStandaloneTest, StepsWithItsOwnClock) {
    // The clock is declared before the manager, which reads it again on later steps, so the clock
    // has to outlive it.
    engine::Time time;
    engine::TweenManager manager(time);
    float v = 0;
    auto t = std::make_unique<engine::ValueTween<float>>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    t->SetEase(Ease::Linear);
    // Add takes ownership of the tween, so t is empty from here on and the handle is the way to
    // reach it.
    auto h = manager.Add(std::move(t));
    manager.Step();  // the frame it was made in
    EXPECT_EQ(v, 0);
    time.Advance(0.25);
    manager.Step();
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(manager.activeCount(), 1u);
    EXPECT_TRUE(h.IsActive());
}

}  // namespace
