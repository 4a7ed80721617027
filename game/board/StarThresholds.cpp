/*
 * Turns a level's goals and move count into three star scores. Last adds up the weighted goals and
 * two move bonuses, and Compute takes two percentages of that total. Intermediate sums and
 * products clamp at the 64-bit limits, and narrowing to 32 bits comes last.
 */
#include "game/board/StarThresholds.h"

#include <cmath>
#include <limits>

namespace Quorvel {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t Add(int64_t a, int64_t b) {
    int64_t r;
    // Addition overflows only when both operands share a sign, so the sign of b alone picks the
    // limit.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}

int64_t Mul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMin : kMax;
    return r;
}

int32_t Saturate32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

int64_t StarThresholds::RoundHalfEven(float value) {
    const float r = std::nearbyint(value);  // the default rounding mode: to nearest, ties to even
    // The negated comparison also catches NaN, which becomes kMax instead of reaching the
    // undefined cast below.
    if (!(r < 9.2e18f)) return kMax;
    if (!(r > -9.2e18f)) return kMin;
    return static_cast<int64_t>(r);
}

int64_t StarThresholds::GoalWeight(ItemType type) {
    if (IsBlockType(type)) return 10;
    switch (type) {
        case ItemType::Pickable_Potato: return 250;
        case ItemType::PickableOnGround_Bear: return 2'500;
        case ItemType::PickableOnGround_BigBear: return 10'000;
        default: return 500;
    }
}

int64_t StarThresholds::Last(const std::vector<LevelInfo::GoalInfo>& goals, int32_t moves) {
    int64_t s = 0;
    for (const auto& g : goals) s = Add(s, Mul(GoalWeight(ToItemType(g.type)), g.count));
    // For example, 25 colour blocks give s = 250, and 2.5 rounds to 2, so 200; 20 moves then add 4
    // x 500 and 1 x 3,000, making 5,200.
    int64_t l = Mul(RoundHalfEven(static_cast<float>(s) / 100.0f), 100);
    l = Add(l, Mul(RoundHalfEven(static_cast<float>(moves) / 5.0f), 500));
    l = Add(l, Mul(RoundHalfEven(static_cast<float>(moves) / 15.0f), 3'000));
    return l;
}

std::array<int32_t, 3> StarThresholds::Compute(const std::vector<LevelInfo::GoalInfo>& goals, int32_t moves, int g,
                                               int h) {
    const int64_t l = Last(goals, moves);
    // This integer division truncates before the rounding to fifties: 33 percent of 5,200 is
    // 1,716, which ends as 1,700.
    const int64_t p0 = Mul(g, l) / 100;
    const int64_t p1 = Mul(h, l) / 100;
    return {Saturate32(Mul(RoundHalfEven(static_cast<float>(p0) / 50.0f), 50)),
            Saturate32(Mul(RoundHalfEven(static_cast<float>(p1) / 50.0f), 50)), Saturate32(l)};
}

}  // namespace Quorvel
