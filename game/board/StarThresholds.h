#pragma once
// The score thresholds of a level's three stars when its file gives none: the sum of the goals'
// weights and the moves make the last threshold L, two random percentages g and h of it the
// first two, rounded to fifties. All sums run in 64 bits and saturate into the stored int32, so an
// absurd goal count cannot wrap a threshold negative.
#include <array>
#include <cstdint>
#include <vector>

#include "game/board/ItemType.h"
#include "game/board/LevelInfo.h"

namespace Quorvel {

class StarThresholds {
public:
    // Colour blocks 10, potato 250, bear 2,500, big bear 10,000, everything else 500.
    static int64_t GoalWeight(ItemType type);
    // L = R(S / 100) x 100 + R(moves / 5) x 500 + R(moves / 15) x 3,000, each division in single
    // precision and R rounding halves to even.
    static int64_t Last(const std::vector<LevelInfo::GoalInfo>& goals, int32_t moves);
    // [R((g x L) / 100 / 50) x 50, R((h x L) / 100 / 50) x 50, L].
    static std::array<int32_t, 3> Compute(const std::vector<LevelInfo::GoalInfo>& goals, int32_t moves, int g, int h);
    // Round to the nearest integer, halves to the even neighbour, of a single-precision value.
    static int64_t RoundHalfEven(float value);
};

}  // namespace Quorvel
