#pragma once
// Reward item ids: the wallet's resource numbers plus the two paid pass tracks.
#include <cstdint>

namespace Quorvel {

struct DrembleRewardId {
    static constexpr int32_t None = 0;
    static constexpr int32_t Coin = 1;
    static constexpr int32_t Heart = 2;
    static constexpr int32_t Star = 3;
    static constexpr int32_t Crown = 4;
    static constexpr int32_t InfiniteHeart = 5;
    static constexpr int32_t Missle = 50;
    static constexpr int32_t Bomb = 51;
    static constexpr int32_t DiscoBall = 52;
    static constexpr int32_t Hammer = 70;
    static constexpr int32_t BoxingGlove = 71;
    static constexpr int32_t Anvil = 72;
    static constexpr int32_t Dice = 73;
    static constexpr int32_t GoldenMembership = 1001;
    static constexpr int32_t SpecialMembership = 1002;
};

}  // namespace Quorvel
