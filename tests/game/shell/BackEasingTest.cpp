/*
 * Compares the two back easings with their cubic formulas at 101 points, then checks the ends and
 * the size of the overshoot.
 */
#include "game/shell/BackEasing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quorvel {
namespace {

// The usual constants of the back curve; 1.70158 gives an overshoot of about 10%.
constexpr float c1 = 1.70158f, c3 = c1 + 1;

TEST(BackEasingTest, FollowsTheBackCurvesClosely) {
    float peak = 0, dip = 0;
    for (int i = 0; i <= 100; ++i) {
        // u runs from -1 to 0, which makes out the mirror image of in: out(t) = 1 - in(1 - t).
        const float t = i / 100.0f, u = t - 1;
        const float out = 1 + c3 * u * u * u + c1 * u * u;
        const float in = c3 * t * t * t - c1 * t * t;
        EXPECT_NEAR(BackEasing::Out().Evaluate(t), out, 2e-3) << t;
        EXPECT_NEAR(BackEasing::In().Evaluate(t), in, 2e-3) << t;
        peak = std::max(peak, BackEasing::Out().Evaluate(t));
        dip = std::min(dip, BackEasing::In().Evaluate(t));
    }
    EXPECT_FLOAT_EQ(BackEasing::Out().Evaluate(0), 0);
    EXPECT_FLOAT_EQ(BackEasing::Out().Evaluate(1), 1);
    EXPECT_FLOAT_EQ(BackEasing::In().Evaluate(1), 1);
    EXPECT_NEAR(peak, 1.1f, 0.01f) << "overshoots by about a tenth";
    EXPECT_NEAR(dip, -0.1f, 0.01f);
}

}  // namespace
}  // namespace Quorvel
