/*
 * Converts resource kinds to text and back by searching one shared table, so both directions use
 * the same spelling.
 */
#include "game/shell/ResourceType.h"

#include <array>
#include <utility>

#include "engine/codec/Text.h"

namespace Quorvel {

namespace {
using T = ResourceType;
// A new kind needs a row here and a larger array size; without the row it would be saved under its
// number instead of its name.
constexpr std::array<std::pair<T, std::string_view>, 15> kNames{{
    {T::None, "None"},
    {T::Coin, "Coin"},
    {T::Heart, "Heart"},
    {T::Star, "Star"},
    {T::Crown, "Crown"},
    {T::InfiniteHeart, "InfiniteHeart"},
    {T::Missle, "Missle"},
    {T::Bomb, "Bomb"},
    {T::DiscoBall, "DiscoBall"},
    {T::Hammer, "Hammer"},
    {T::BoxingGlove, "BoxingGlove"},
    {T::Anvil, "Anvil"},
    {T::Dice, "Dice"},
    {T::CurrentLevel, "CurrentLevel"},
    {T::CurrentArena, "CurrentArena"},
}};
}  // namespace

std::string ResourceTypeName(ResourceType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return std::string(name);
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<ResourceType> ParseResourceType(std::string_view text) {
    for (const auto& [t, name] : kNames)
        if (name == text) return t;
    // The number need not belong to a member: "7" gives the value 7, which ResourceTypeName turns
    // back into "7".
    if (auto number = engine::codec::ParseInt32(text)) return static_cast<ResourceType>(*number);
    return std::nullopt;
}

}  // namespace Quorvel
