/*
 * Checks how a keyframe curve is evaluated and how its key list is kept. Evaluate() is compared
 * with hand-worked cubic Hermite values inside the keys, end values outside them and a step for an
 * infinite tangent, while AddKey() is judged by its returned index and the resulting keys.
 * Brace-written keys give time, value, in tangent and out tangent; omitted tangents are flat.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// The quarter point of the flat S is 3 * 0.0625 - 2 * 0.015625 = 0.15625; a straight line would
// give 0.25.
TEST(AnimationCurveTest, HermiteBetweenKeys) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        // Flat tangents: h01(s) = 3s^2 - 2s^3.
        {"flat S, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"flat S, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        // Tangents are slopes per second: over a 2 s segment h10(0.5) * 2 s * 2 + h01(0.5) * 1 = 1.
        {"out tangent scaled by segment length", AnimationCurve({{0, 0, 0, 2}, {2, 1, 0, 0}}), 1.0f, 1.0f},
        {"line", AnimationCurve::Linear(0, 0, 1, 2), 0.25f, 0.5f},
        // Second segment of three: h00(0.25) = 0.84375 of the peak.
        {"picks its segment", AnimationCurve({{0, 0}, {1, 1}, {2, 0}}), 1.25f, 0.84375f},
        {"on a key", AnimationCurve({{0, 0}, {1, 1}, {2, 0}}), 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6) << c.name;
}

// The slopes of 5 show up any extrapolation: at -1 it would give 3 - 5 * 1.2 = -3.
TEST(AnimationCurveTest, HeldFlatOutsideTheKeys) {
    AnimationCurve c({{0.2f, 3, 5, 5}, {0.8f, 7, 5, 5}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 7);
    EXPECT_FLOAT_EQ(c.Evaluate(10), 7);
}

TEST(AnimationCurveTest, KeysAreSortedAndUnique) {
    AnimationCurve c({{1, 10}, {0, 0}, {0.5f, 4}});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(c.keys()[2].time, 1);
    // A key at an existing time replaces that key.
    EXPECT_EQ(c.AddKey({0.5f, 6}), 1);
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 6);
}

// Refusal returns -1, where an accepted key returns its index.
TEST(AnimationCurveTest, NonFiniteKeysAreRefused) {
    AnimationCurve c({{0, 0}, {1, 1}});
    EXPECT_EQ(c.AddKey({std::numeric_limits<float>::quiet_NaN(), 1}), -1);
    EXPECT_EQ(c.AddKey({0.5f, std::numeric_limits<float>::infinity()}), -1);
    EXPECT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
}

// The key at 1 already applies at time 1 itself, so the jump falls on the key.
TEST(AnimationCurveTest, InfiniteTangentHoldsUntilTheNextKey) {
    float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c({{0, 0, 0, inf}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.3f, 2}}).Evaluate(0.9f), 2);
}

}  // namespace
