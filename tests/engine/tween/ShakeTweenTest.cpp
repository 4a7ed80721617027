/*
 * Checks the position shake at two levels: through a tween stepped in a world, where the offset
 * must stay within the strength and end on the start position, and through MakePath(), whose list
 * of offsets is examined directly. The path depends on its seed argument, and a shake must not
 * consume numbers from the game's shared random generator.
 */
#include "engine/tween/ShakeTween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::ShakeTween;
using engine::Vec2;
using engine::Vec3;
namespace tween = engine::tween;

class ShakeTweenTest : public tweentest::TweenFixture {};

TEST_F(ShakeTweenTest, ShakesAroundTheStartAndEndsExactlyOnIt) {
    auto& go = Make("piece");
    const Vec3 start{2.3f, -1.7f, 4};
    go.transform().setLocalPosition(start);
    tween::DoShakePosition(go.transform(), 1, Vec2{0.5f, 0.25f}, 20, 90).OnComplete(Note("complete"));
    float furthest = 0;
    // 59 frames end at 0.983 s, just short of the 1 s duration; the two frames after the loop pass
    // it.
    for (int i = 0; i < 59; ++i) {
        Frame(1.0 / 60);
        Vec3 p = go.transform().localPosition();
        EXPECT_LE(std::abs(p.x - start.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.y - start.y), 0.25f + 1e-5f);
        EXPECT_EQ(p.z, start.z);
        furthest = std::max(furthest, Vec3::Distance(p, start));
    }
    // Without this, a shake that never moved would pass the limits above.
    EXPECT_GT(furthest, 0.2f);
    EXPECT_TRUE(events.empty());
    Frames(2, 1.0 / 60);
    EXPECT_EQ(go.transform().localPosition(), start);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

// 0.5 s at 20 changes per second gives 10 offsets. The last is zero and is left out of the length
// checks.
TEST(ShakePathTest, OneOffsetPerDirectionChangeEndingAtZero) {
    auto faded = ShakeTween::MakePath(7, 0.5f, {1, 1}, 20, 90, true);
    ASSERT_EQ(faded.size(), 10u);
    EXPECT_EQ(faded.back(), (Vec2{0, 0}));
    // Fading: the i-th offset has 1 - i/10 of the strength.
    for (size_t i = 0; i + 1 < faded.size(); ++i) EXPECT_NEAR(faded[i].Length(), 1 - i / 10.0f, 1e-5) << i;

    auto full = ShakeTween::MakePath(7, 0.5f, {1, 1}, 20, 90, false);
    for (size_t i = 0; i + 1 < full.size(); ++i) EXPECT_NEAR(full[i].Length(), 1, 1e-5) << i;
}

TEST(ShakePathTest, NoRandomnessTurnsStraightBack) {
    auto path = ShakeTween::MakePath(3, 1, {1, 1}, 6, 0, false);
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, -path[i - 1].x, 1e-5);
        EXPECT_NEAR(path[i].y, -path[i - 1].y, 1e-5);
    }
}

TEST(ShakePathTest, SameSeedSamePath) {
    EXPECT_EQ(ShakeTween::MakePath(11, 1, {1, 1}, 10, 90, true), ShakeTween::MakePath(11, 1, {1, 1}, 10, 90, true));
    EXPECT_NE(ShakeTween::MakePath(11, 1, {1, 1}, 10, 90, true), ShakeTween::MakePath(12, 1, {1, 1}, 10, 90, true));
}

TEST_F(ShakeTweenTest, LeavesTheGameRandomSequenceAlone) {
    engine::Random::InitState(1234);
    uint32_t expected[3];
    for (uint32_t& e : expected) e = engine::Random::NextU32();

    // Seeding again replays the same sequence, so a single number drawn by the shake would shift
    // the values compared below. The 0.5 s shake ends within the 40 frames, about 0.67 s.
    engine::Random::InitState(1234);
    auto& go = Make("piece");
    tween::DoShakePosition(go.transform(), 0.5f, 1.0f, 30, 180);
    Frames(40, 1.0 / 60);
    for (uint32_t e : expected) EXPECT_EQ(engine::Random::NextU32(), e);
}

}  // namespace
