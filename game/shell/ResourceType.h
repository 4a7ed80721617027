#pragma once
// The kinds of amounts the wallet holds. The numbers are stored and exchanged (reward item ids,
// cloud snapshots), so they never change.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvel {

enum class ResourceType : int32_t {
    None = 0,
    Coin = 1,
    Heart = 2,
    Star = 3,
    Crown = 4,
    InfiniteHeart = 5,
    Missle = 50,
    Bomb = 51,
    DiscoBall = 52,
    Hammer = 70,
    BoxingGlove = 71,
    Anvil = 72,
    Dice = 73,
    CurrentLevel = 100,
    CurrentArena = 101,
};

// The member name ("Coin"), or the decimal number of a value that names no member.
std::string ResourceTypeName(ResourceType type);
// A member name (exact case) or a decimal number; nullopt for anything else.
std::optional<ResourceType> ParseResourceType(std::string_view text);

}  // namespace Quorvel
