#pragma once
// Reads a server's reward description (of a purchase or a redeem code) into grant lines. Strict:
// anything it cannot read names itself in UnknownFields, and a result with any such mark is
// refused whole by every caller.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

class DrembleRewardAdapter {
public:
    struct RewardEntry {
        int32_t ItemId = 0;
        int32_t Count = 0;
        bool operator==(const RewardEntry&) const = default;
    };

    struct ParseResult {
        // At most one line per item id, in order of first appearance.
        std::vector<RewardEntry> Entries;
        std::vector<std::string> UnknownFields;
        bool IsValid() const { return UnknownFields.empty(); }
        bool IsEmpty() const { return Entries.empty(); }
    };

    // A blank text is an empty, valid reward.
    static ParseResult Parse(std::string_view rewardJson);
};

}  // namespace Quorvel
