/*
 * Checks that a tween handle stays harmless when nothing stands behind it: after its world has
 * gone, after its slot has passed to another tween, and when a builder runs with no world at all.
 * The builders look up the current world themselves, so what each test sees depends on which World
 * is alive in its scope.
 */
#include "engine/tween/TweenHandle.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
namespace tween = engine::tween;

TEST(TweenHandleTest, HandlesOutliveTheirTweensAndTheirWorld) {
    TweenHandle old;
    {
        engine::World w;
        old = tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1);
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_EQ(old.get(), nullptr);

    // A later world reuses the slot: the old handle must not reach the new tween.
    engine::World w;
    float v = 0;
    auto fresh = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1);
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    TweenHandle copy = fresh;
    EXPECT_TRUE(copy == fresh);
    copy.Kill();
    EXPECT_FALSE(fresh.IsActive());
}

TEST(TweenHandleTest, WithoutAWorldBuildersGiveEmptyHandles) {
    // An assertion, because with a world still current the builders would return live tweens and
    // the checks below would mean nothing.
    ASSERT_FALSE(engine::World::HasCurrent());
    auto h = tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1);
    EXPECT_FALSE(h.IsActive());
    auto seq = tween::Sequence();
    seq.Append(h).AppendInterval(1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tween::KillAll(), 0);
}

}  // namespace
