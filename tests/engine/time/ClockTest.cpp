// Game and real clocks, and the wall clock source.
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Game time gains 0.1, then 0.05 at half speed, then 0 while paused, which makes 0.15, while
// unscaled time gains 0.1 on each step. The sums are compared with a tolerance because 0.1 has no
// exact binary form.
TEST(Time, AdvanceScalesGameTimeAndCountsFrames) {
    Time t;
    t.Advance(0.1);
    t.setTimeScale(0.5);
    t.Advance(0.1);
    t.setTimeScale(0);
    t.Advance(0.1);
    EXPECT_EQ(t.frameCount(), 3);
    EXPECT_NEAR(t.time(), 0.15, 1e-12);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0);
    EXPECT_NEAR(t.unscaledTime(), 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), t.unscaledTime());
    t.setTimeScale(-2);
    EXPECT_DOUBLE_EQ(t.timeScale(), 0);
}

// The cap keeps a two second stall from moving the game by more than 0.25 s, while the unscaled
// clock keeps the true length.
TEST(Time, LongStallIsCappedInGameTimeOnly) {
    Time t;
    t.setMaximumDeltaTime(0.25);
    t.Advance(2.0);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(t.time(), 0.25);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), 2.0);
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 2.0);
    t.setMaximumDeltaTime(-1);  // refused
    EXPECT_DOUBLE_EQ(t.maximumDeltaTime(), 0.25);
}

TEST(Time, BadStepsCountAsEmptyFrames) {
    Time t;
    // Each bad step still counts as a frame but adds no time. A single NaN or infinity added to
    // the running total would spoil it for good.
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        t.Advance(bad);
        EXPECT_DOUBLE_EQ(t.deltaTime(), 0);
    }
    EXPECT_EQ(t.frameCount(), 3);
    EXPECT_DOUBLE_EQ(t.time(), 0);
    EXPECT_FALSE(std::isnan(t.unscaledTime()));
}

TEST(Time, TargetFrameRateFallsBackToTheDefault) {
    Time t;
    EXPECT_EQ(t.targetFrameRate(), Time::kDefaultFrameRate);
    // Set to 30 first, so the later -1 is seen to restore the default and not just to leave it
    // alone.
    t.setTargetFrameRate(30);
    EXPECT_EQ(t.targetFrameRate(), 30);
    t.setTargetFrameRate(-1);
    EXPECT_EQ(t.targetFrameRate(), Time::kDefaultFrameRate);
}

TEST(WallClock, SourceCanBeFixedReplacedAndReset) {
    WallClock::SetFixed(1'700'000'000'123);
    EXPECT_EQ(WallClock::NowMs(), 1'700'000'000'123);
    int64_t now = 5;
    // The source is called on each NowMs(), which is why the later 42 is seen and not the 5 it
    // held here.
    WallClock::SetSource([&] { return now; });
    now = 42;
    EXPECT_EQ(WallClock::NowMs(), 42);
    // The source is global and refers to the local above, so it must be removed before this test
    // returns.
    WallClock::ResetToSystem();
    // The system clock: some time after this code was written, in milliseconds.
    EXPECT_GT(WallClock::NowMs(), 1'700'000'000'000);
    // Together the two bounds confirm the unit: seconds would be too small and microseconds too
    // large.
    EXPECT_LT(WallClock::NowMs(), 10'000'000'000'000);
}

}  // namespace
}  // namespace engine
