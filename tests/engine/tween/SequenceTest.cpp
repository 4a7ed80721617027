#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::TweenHandle;
namespace tween = engine::tween;

class SequenceTest : public tweentest::TweenFixture {
protected:
    // A linear tween of the named value.
    TweenHandle Lin(const std::string& name, float end, float duration) {
        float* v = &values[name];
        return tween::To([v] { return *v; }, [v](float x) { *v = x; }, end, duration).SetEase(Ease::Linear);
    }
    float& v(const std::string& name) { return values[name]; }
    std::map<std::string, float> values;
};

TEST_F(SequenceTest, LeftoverTimeGoesToTheNextStepWithinTheFrame) {
    auto seq = tween::Sequence();
    seq.Append(Lin("a", 1, 0.1f).OnComplete(Note("a done"))).Append(Lin("b", 1, 0.1f)).OnComplete(Note("seq done"));
    Frame(0.15);
    EXPECT_EQ(v("a"), 1);
    EXPECT_NEAR(v("b"), 0.5f, 1e-5);  // at its 0.05 s point
    EXPECT_EQ(events, std::vector<std::string>{"a done"});
    Frame(0.15);  // 0.3 s: the sequence ended at 0.2 s
    EXPECT_EQ(v("b"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"a done", "seq done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, LoopsRestartWithoutDrift) {
    auto seq = tween::Sequence();
    seq.Append(Lin("a", 1, 0.1f)).Append(Lin("b", 1, 0.1f)).SetLoops(2);
    Frame(0.15);
    Frame(0.15);  // 0.3 s: 0.1 s into the second loop, a ends and b, shown at its start again, starts
    EXPECT_NEAR(v("a"), 1, 1e-5);
    EXPECT_NEAR(v("b"), 0, 1e-5);
    Frame(0.15);  // 0.45 s: past both loops
    EXPECT_EQ(v("b"), 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, JoinRunsWithTheLastAppendAndInsertRunsAtItsTime) {
    auto seq = tween::Sequence();
    seq.Append(Lin("x", 1, 1))
        .Insert(0.25f, Lin("z", 1, 0.5f))
        .Join(Lin("y", 2, 0.5f))  // with x, not with the inserted z
        .Append(Lin("w", 1, 1));  // after everything: at 1 s
    struct Expect {
        float x, y, z, w;
    };
    const Expect perFrame[] = {
        {0.25f, 1, 0, 0},        // 0.25 s
        {0.5f, 2, 0.5f, 0},      // 0.5 s
        {0.75f, 2, 1, 0},        // 0.75 s
        {1, 2, 1, 0},            // 1 s: w starts
        {1, 2, 1, 0.25f},        // 1.25 s
    };
    for (size_t i = 0; i < std::size(perFrame); ++i) {
        Frame(0.25);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(v("x"), perFrame[i].x);
        EXPECT_FLOAT_EQ(v("y"), perFrame[i].y);
        EXPECT_FLOAT_EQ(v("z"), perFrame[i].z);
        EXPECT_FLOAT_EQ(v("w"), perFrame[i].w);
    }
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(v("w"), 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksIntervalsAndPrependsKeepTheirPlaces) {
    auto seq = tween::Sequence();
    seq.AppendCallback(Note("first"))
        .Append(Lin("a", 1, 0.5f).OnComplete(Note("a done")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("last"))
        .InsertCallback(0.25f, Note("at 0.25"))
        .PrependInterval(0.25f)                       // everything 0.25 s later
        .Prepend(Lin("p", 1, 0.25f).OnComplete(Note("p done")))  // and 0.25 s later again
        .OnComplete(Note("seq done"));
    // Timeline: p 0..0.25, first 0.5, a 0.5..1, "at 0.25" 0.75, last 1.5.
    const std::vector<std::vector<std::string>> perFrame = {
        {"p done"}, {"first"}, {"at 0.25"}, {"a done"}, {}, {"last", "seq done"},
    };
    for (size_t i = 0; i < perFrame.size(); ++i) {
        events.clear();
        Frame(0.25);
        EXPECT_EQ(events, perFrame[i]) << "frame " << i + 1;
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, TweensReadTheirStartWhenTheSequenceReachesThem) {
    auto seq = tween::Sequence();
    seq.Append(Lin("a", 1, 0.5f).SetRelative()).Append(Lin("a", 1, 0.5f).SetRelative());
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(v("a"), 1);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(v("a"), 2);  // the second read 1 as its start, not the 0 there was when it was made
}

TEST_F(SequenceTest, RestartReplaysItemsAndTheirCallbacks) {
    int itemCompletes = 0, seqCompletes = 0;
    auto seq = tween::Sequence();
    seq.Append(Lin("a", 1, 0.5f).OnComplete([&] { ++itemCompletes; }))
        .SetLoops(2)
        .OnComplete([&] { ++seqCompletes; });
    Frame(0.25);
    EXPECT_FLOAT_EQ(v("a"), 0.5f);
    Frame(0.25);  // the second loop starts: a back at its start
    EXPECT_FLOAT_EQ(v("a"), 0);
    EXPECT_EQ(itemCompletes, 1);
    Frame(0.25);
    EXPECT_FLOAT_EQ(v("a"), 0.5f);
    Frame(0.25);
    EXPECT_FLOAT_EQ(v("a"), 1);
    EXPECT_EQ(itemCompletes, 2);
    EXPECT_EQ(seqCompletes, 1);
}

TEST_F(SequenceTest, CompleteRunsEveryItemToItsEndInOrder) {
    auto seq = tween::Sequence();
    seq.Append(Lin("a", 1, 1).OnComplete(Note("a done")))
        .AppendCallback(Note("between"))
        .Append(Lin("b", 1, 1).OnComplete(Note("b done")))
        .OnComplete(Note("seq done"));
    Frame(0.25);
    seq.Complete();
    EXPECT_FLOAT_EQ(v("a"), 1);
    EXPECT_FLOAT_EQ(v("b"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"a done", "between", "b done", "seq done"}));
    Frame(0.25);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SequenceTest, SequencesNest) {
    auto inner = tween::Sequence();
    inner.Append(Lin("a", 1, 0.25f)).Append(Lin("b", 1, 0.25f));
    auto outer = tween::Sequence();
    outer.Append(Lin("c", 1, 0.5f)).Append(inner);
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(v("c"), 1);
    EXPECT_FLOAT_EQ(v("a"), 1);
    EXPECT_FLOAT_EQ(v("b"), 0);
    Frame(0.25);
    EXPECT_FLOAT_EQ(v("b"), 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, TweensInsideAreDrivenByTheSequenceOnly) {
    auto item = Lin("a", 1, 1);
    auto seq = tween::Sequence();
    seq.Append(item);
    item.Kill();   // refused: the sequence decides
    item.Pause();  // refused too
    Frame(0.25);
    EXPECT_TRUE(item.IsActive());
    EXPECT_FLOAT_EQ(v("a"), 0.25f);
    // Killing the sequence ends everything in it; the handles read as ended at once.
    seq.OnKill(Note("seq killed"));
    seq.Kill();
    EXPECT_FALSE(item.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"seq killed"});
    Frame(0.25);
    EXPECT_FLOAT_EQ(v("a"), 0.25f);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(SequenceTest, RefusedAdditionsLeaveTheTweenRunningOnItsOwn) {
    // Already stepped.
    auto early = Lin("early", 1, 1);
    Frame(0.25);
    auto seq = tween::Sequence();
    seq.Append(early);
    // Loops forever.
    auto endless = Lin("endless", 1, 1).SetLoops(-1);
    seq.Append(endless);
    // Added twice: the second time it is already inside.
    auto twice = Lin("twice", 1, 1);
    seq.Append(twice).Append(twice);
    // A yoyo sequence is refused; it still plays once.
    seq.SetLoops(2, LoopType::Yoyo);
    // The sequence itself cannot go inside itself.
    seq.Append(seq);

    Frame(0.25);
    EXPECT_FLOAT_EQ(v("early"), 0.5f);    // still stepping alone
    EXPECT_FLOAT_EQ(v("endless"), 0.25f);  // alone as well
    EXPECT_FLOAT_EQ(v("twice"), 0.25f);   // in the sequence once
    // Too late to add once the sequence has stepped.
    auto late = Lin("late", 1, 1);
    seq.Append(late);
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(v("twice"), 1);
    EXPECT_FALSE(seq.IsActive());  // one second: once, not yoyoed, not lengthened by the late tween
    EXPECT_FLOAT_EQ(v("late"), 0.75f);
}

TEST_F(SequenceTest, DeadTargetInsideEndsTheSequenceQuietly) {
    auto& go = Make("piece");
    auto seq = tween::Sequence();
    seq.Append(Lin("a", 1, 0.5f))
        .Append(tween::DoLocalMove(go.transform(), {1, 0, 0}, 0.5f).OnComplete(Note("move done")))
        .AppendCallback(Note("after"))
        .OnComplete(Note("seq done"))
        .OnKill(Note("seq killed"));
    Frames(3, 0.25);  // the move is under way
    go.Destroy();
    Frames(4, 0.25);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

}  // namespace
