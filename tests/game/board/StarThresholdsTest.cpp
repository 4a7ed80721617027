/*
 * Checks the three star thresholds computed from a level's goals, its moves and two percentages.
 * The last threshold comes from goals and moves; the first two are the given percentages of it,
 * rounded to steps of 50.
 */
#include "game/board/StarThresholds.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quorvel {
namespace {

using Goals = std::vector<LevelInfo::GoalInfo>;

// S is 20 x 10 + 10 x 500. 30% of 13,700 is 4,110, or 82.2 steps of 50, hence 4,100; 60% is 8,220,
// or 164.4 steps, hence 8,200.
TEST(StarThresholdsTest, TheWorkedExample) {
    // 20 reds and 10 boxes in 25 moves: S = 5,200, L = 5,200 + 2,500 + 6,000.
    EXPECT_EQ(StarThresholds::Compute({{3, 20}, {41, 10}}, 25, 30, 60), (std::array<int32_t, 3>{4100, 8200, 13700}));
}

TEST(StarThresholdsTest, GoalWeights) {
    EXPECT_EQ(StarThresholds::GoalWeight(ItemType::BlueBlock), 10);
    EXPECT_EQ(StarThresholds::GoalWeight(ItemType::OrangeBlock), 10);
    EXPECT_EQ(StarThresholds::GoalWeight(ItemType::Pickable_Potato), 250);
    EXPECT_EQ(StarThresholds::GoalWeight(ItemType::PickableOnGround_Bear), 2500);
    EXPECT_EQ(StarThresholds::GoalWeight(ItemType::PickableOnGround_BigBear), 10000);
    EXPECT_EQ(StarThresholds::GoalWeight(ItemType::Bubble), 500);
    // A number without a weight of its own counts 500.
    EXPECT_EQ(StarThresholds::GoalWeight(ToItemType(777)), 500);
}

// Rounding halves away from zero, as std::round does, would give 3 and -3 for the first and third
// values.
TEST(StarThresholdsTest, HalvesRoundToTheEvenNeighbour) {
    EXPECT_EQ(StarThresholds::RoundHalfEven(2.5f), 2);
    EXPECT_EQ(StarThresholds::RoundHalfEven(3.5f), 4);
    EXPECT_EQ(StarThresholds::RoundHalfEven(-2.5f), -2);
    EXPECT_EQ(StarThresholds::RoundHalfEven(2.51f), 3);
    // 25 reds: S / 100 = 2.5 -> 2; 25 moves / 5 = 5; 25 / 15 = 1.67 -> 2: L = 200 + 2,500 + 6,000.
    EXPECT_EQ(StarThresholds::Last({{2, 25}}, 25), 8700);
    // 15 moves: 3 x 500 + 1 x 3,000; p0 = 30 x 4,500 / 100 = 1,350 -> 1,350 / 50 = 27 exactly.
    // With g = 25: 1,125 / 50 = 22.5 -> 22 x 50 = 1,100 (even), h = 55: 2,475 / 50 = 49.5 -> 50 x 50.
    EXPECT_EQ(StarThresholds::Compute({}, 15, 25, 55), (std::array<int32_t, 3>{1100, 2500, 4500}));
}

TEST(StarThresholdsTest, HugeCountsSaturateInsteadOfWrapping) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    // Even unweighted, the three counts add up to more than 32 bits hold. The last threshold stops
    // at the maximum, and the lower two must not turn negative.
    const auto p = StarThresholds::Compute({{72, big}, {72, big}, {72, big}}, big, 39, 74);
    EXPECT_EQ(p[2], std::numeric_limits<int32_t>::max());
    EXPECT_GT(p[0], 0);
    EXPECT_GT(p[1], 0);
    EXPECT_EQ(StarThresholds::Compute({}, 0, 30, 60), (std::array<int32_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace Quorvel
