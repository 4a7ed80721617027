#pragma once
// The reward items, the names a reward description may call them by, and how one item is granted.
#include <cstdint>
#include <set>
#include <string_view>

#include "game/shell/ResourceType.h"

namespace Quorvel {

class DrembleRewardCatalog {
public:
    // The wallet resources that are reward items (ids 1 to 73).
    static const std::set<int32_t> ResourceIds;

    // A known item id as decimal text, or an alias (trimmed, lower-cased). itemId is 0 when false.
    static bool TryResolveKey(std::string_view key, int32_t& itemId);
    static bool TryResolveAlias(std::string_view key, int32_t& itemId);
    static bool IsKnownItemId(int32_t itemId);

    // Grants one item; false when it cannot (no wallet, unknown id, amount of 0 or less).
    static bool ApplyReward(int32_t itemId, int32_t amount);
    static bool ApplyResource(ResourceType type, int32_t amount);
};

}  // namespace Quorvel
