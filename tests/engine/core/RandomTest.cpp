// The process-wide generator: reproducible sequences and the ranges of every mapping.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <set>

namespace engine {
namespace {

// Values of PCG-XSH-RR 64/32 seeded through splitmix64, worked out by an independent
// implementation. Saved games and replays depend on them: a change here is a format change.
TEST(Random, SeedGivesThePinnedSequence) {
    Random::InitState(12345);
    std::vector<uint32_t> raw;
    for (int i = 0; i < 4; ++i) raw.push_back(Random::NextU32());
    EXPECT_EQ(raw, (std::vector<uint32_t>{2485327289u, 2512840169u, 18403374u, 3654349520u}));

    Random::InitState(12345);
    std::vector<int> dice;
    for (int i = 0; i < 8; ++i) dice.push_back(Random::Range(0, 100));
    // The dice match the raw draws above scaled by 100 / 2^32 and rounded down: 2485327289 gives
    // 57, 2512840169 gives 58, 18403374 gives 0 and 3654349520 gives 85.
    EXPECT_EQ(dice, (std::vector<int>{57, 58, 0, 85, 51, 9, 6, 1}));

    Random::InitState(7);
    std::vector<int> signedDice;
    for (int i = 0; i < 8; ++i) signedDice.push_back(Random::Range(-5, 5));
    EXPECT_EQ(signedDice, (std::vector<int>{-4, 3, -3, 4, 0, -3, -4, -4}));
}

TEST(Random, NeighbouringSeedsGiveUnrelatedSequences) {
    Random::InitState(1);
    uint32_t a = Random::NextU32();
    Random::InitState(2);
    uint32_t b = Random::NextU32();
    // The xor leaves one bit set for each position that differs. Unrelated 32-bit values differ in
    // about 16, so the limit only catches near copies.
    EXPECT_GT(__builtin_popcount(a ^ b), 4);
}

TEST(Random, IntegerRangeIsHalfOpenAndUniform) {
    Random::InitState(99);
    std::map<int, int> counts;
    // Each of the six values is expected 10000 times with a standard deviation of about 91, so a
    // tolerance of 500 is wide. The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 60000; ++i) ++counts[Random::Range(0, 6)];
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 5);
    for (auto [value, n] : counts) EXPECT_NEAR(n, 10000, 500) << value;

    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows a signed int, so the mapping has to
        // compute it in a wider or unsigned type.
        int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        int negative = Random::Range(-10, -7);
        EXPECT_TRUE(negative >= -10 && negative < -7) << negative;
    }
}

TEST(Random, EmptyIntegerRangeGivesLowWithoutDrawing) {
    Random::InitState(5);
    EXPECT_EQ(Random::Range(3, 3), 3);
    // A high end below the low end counts as empty too and gives the low end.
    EXPECT_EQ(Random::Range(9, 2), 9);
    // If either empty range had consumed a draw, this value would be a later one than the first
    // draw after reseeding.
    uint32_t next = Random::NextU32();
    Random::InitState(5);
    EXPECT_EQ(Random::NextU32(), next);
}

TEST(Random, FloatRangeAndUnitDisc) {
    Random::InitState(2024);
    // Each starts at the opposite end, so the first draws replace them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::Range(-2.5f, 4.0f);
        // The check admits both ends, unlike the integer range, which excludes its upper end.
        ASSERT_TRUE(r >= -2.5f && r <= 4.0f) << r;
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // About 20 of 20000 uniform draws fall below 0.001, so this and the next check show that the
    // values reach both ends.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);

    double radiusSum = 0;
    std::set<int> quadrants;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vec2 p = Random::insideUnitCircle();
        // The small margin allows for float rounding when the length is computed.
        ASSERT_LE(p.Length(), 1.0f + 1e-6f);
        radiusSum += p.Length();
        // The two signs form an index from 0 to 3: negative x with positive y gives 1, positive x
        // with negative y gives 2.
        quadrants.insert((p.x >= 0) * 2 + (p.y >= 0));
    }
    EXPECT_EQ(quadrants.size(), 4u);
    // Uniform over the disc, not over the radius: the mean distance is 2/3.
    EXPECT_NEAR(radiusSum / n, 2.0 / 3.0, 0.01);
}

TEST(Random, ShuffleIsAReproduciblePermutationReachingEveryOrder) {
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    Random::InitState(3);
    auto a = v;
    Random::Shuffle(a);
    Random::InitState(3);
    auto b = v;
    Random::Shuffle(b);
    EXPECT_EQ(a, b);
    // An unchanged order is possible in principle, with odds of 1 in 20!, but the fixed seed gives
    // the same result on each run.
    EXPECT_NE(a, v);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), v.begin()));

    // Three elements have 6 orders, so each is expected 1000 times. The standard deviation is
    // about 29, which makes 150 roughly five of them.
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> three{1, 2, 3};
        Random::Shuffle(three);
        ++orders[three];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (auto& [order, n] : orders) EXPECT_NEAR(n, 1000, 150);

    // With fewer than two elements there is nothing to swap, and the call must still be valid.
    std::vector<int> empty, one{42};
    Random::Shuffle(empty);
    Random::Shuffle(one);
    EXPECT_EQ(one, (std::vector<int>{42}));
}

}  // namespace
}  // namespace engine
