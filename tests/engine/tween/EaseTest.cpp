#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using engine::Ease;

constexpr double kPi = 3.14159265358979323846;

// Expected values worked out by hand from each curve's formula. 0.25 and 0.75 are there because
// every in-out curve (and linear) gives 0.5 at the midpoint: the midpoint alone cannot tell them
// apart.
struct EaseCase {
    Ease ease;
    double at0, at25, at50, at75, at1;
};

const EaseCase kCases[] = {
    {Ease::Linear, 0, 0.25, 0.5, 0.75, 1},
    // 1 - cos(t * pi / 2)
    {Ease::InSine, 0, 1 - std::cos(kPi / 8), 1 - std::cos(kPi / 4), 1 - std::cos(3 * kPi / 8), 1},
    // sin(t * pi / 2)
    {Ease::OutSine, 0, std::sin(kPi / 8), std::sin(kPi / 4), std::sin(3 * kPi / 8), 1},
    // (1 - cos(pi t)) / 2
    {Ease::InOutSine, 0, (1 - std::cos(kPi / 4)) / 2, 0.5, (1 - std::cos(3 * kPi / 4)) / 2, 1},
    {Ease::InQuad, 0, 0.0625, 0.25, 0.5625, 1},
    {Ease::OutQuad, 0, 0.4375, 0.75, 0.9375, 1},
    // 2t^2 below the middle, 1 - (2 - 2t)^2 / 2 above
    {Ease::InOutQuad, 0, 0.125, 0.5, 0.875, 1},
    {Ease::InCubic, 0, 0.015625, 0.125, 0.421875, 1},
    {Ease::OutCubic, 0, 0.578125, 0.875, 0.984375, 1},
    // 4t^3 below the middle, 1 - (2 - 2t)^3 / 2 above
    {Ease::InOutCubic, 0, 0.0625, 0.5, 0.9375, 1},
    // 2^(10t - 10)
    {Ease::InExpo, 0, std::pow(2.0, -7.5), std::pow(2.0, -5), std::pow(2.0, -2.5), 1},
    // 1 - 2^(-10t)
    {Ease::OutExpo, 0, 1 - std::pow(2.0, -2.5), 1 - std::pow(2.0, -5), 1 - std::pow(2.0, -7.5), 1},
    // 2^(20t - 10) / 2 below the middle, (2 - 2^(10 - 20t)) / 2 above
    {Ease::InOutExpo, 0, std::pow(2.0, -6), 0.5, 1 - std::pow(2.0, -6), 1},
    // 2^(-10t) sin((10t - 0.75) 2pi/3) + 1: the sine is taken at 7pi/6, 17pi/6 and 9pi/2 (-1/2, 1/2, 1)
    {Ease::OutElastic, 0, 1 - std::pow(2.0, -2.5) / 2, 1 + std::pow(2.0, -5) / 2, 1 + std::pow(2.0, -7.5), 1},
    // 7.5625 t^2 on the first arc; 0.5 and 0.75 fall on the second and third arcs
    {Ease::OutBounce, 0, 0.47265625, 0.765625, 0.97265625, 1},
};

TEST(EaseTest, EveryCurveMatchesItsFormula) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.0f), c.at0, 1e-6);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.at25, 1e-6);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.at50, 1e-6);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.75f), c.at75, 1e-6);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1.0f), c.at1, 1e-6);
    }
}

TEST(EaseTest, TableCoversEveryCurveOnce) {
    std::set<Ease> seen;
    for (const EaseCase& c : kCases) EXPECT_TRUE(seen.insert(c.ease).second) << engine::EaseName(c.ease);
    EXPECT_EQ(seen.size(), static_cast<size_t>(Ease::OutBounce) + 1);
}

TEST(EaseTest, OutBounceLastArcLandsOnOne) {
    // The fourth arc: 7.5625 (t - 2.625/2.75)^2 + 0.984375.
    double u = 0.95 - 2.625 / 2.75;
    EXPECT_NEAR(engine::Evaluate(Ease::OutBounce, 0.95f), 7.5625 * u * u + 0.984375, 1e-6);
}

TEST(EaseTest, TimeOutsideUnitRangeIsClamped) {
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutElastic, 1.5f), 1.0f);
}

TEST(EaseTest, ValueOutsideTheEnumEasesLinearly) {
    auto bad = static_cast<Ease>(99);
    EXPECT_FLOAT_EQ(engine::Evaluate(bad, 0.3f), 0.3f);
    EXPECT_EQ(engine::EaseName(bad), "?");
}

TEST(EaseTest, DefaultIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

}  // namespace
