#pragma once
// The weekly pass record of one season: its end, the level the season started at, the pass level
// reached, until when each paid track runs, the discounts an active pass gives and the rows of
// prizes (free, golden, special). Stored as JSON with the field names as keys, in declared order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"

namespace Quorvel {

struct MembershipInfo {
    struct LevelInfo {
        struct PrizeInfo {
            int32_t Type = 0;  // a ResourceType number; 0 is an empty cell
            int32_t Value = 0;
            bool Collected = false;
        };
        PrizeInfo Free;
        PrizeInfo Golden;
        PrizeInfo Special;
    };
    using PrizeInfo = LevelInfo::PrizeInfo;

    int64_t Id = 0;         // the season's end, Unix ms
    int64_t ResetTime = 0;  // the season's end as read, Unix ms
    int32_t StartedGoal = 0;
    int32_t CurrentGoal = 0;   // levels won this season; worked out on every read
    int32_t CurrentLevel = 0;  // the pass level; worked out on every read
    int64_t GoldenActiveUntil = 0;
    int64_t SpecialActiveUntil = 0;
    float GoldenPassDiscountPercent_Help = 20;
    float SpecialPassDiscountPercent_Help = 30;
    float GoldenPassDiscountPercent_Booster = 20;
    float SpecialPassDiscountPercent_Booster = 30;
    float GoldenPassDiscountPercent_ExtraMove = 20;
    float SpecialPassDiscountPercent_ExtraMove = 30;
    // Absent when the text had no "Levels" (the reader tells that apart from an empty list).
    std::optional<std::vector<LevelInfo>> Levels;

    // The slot names of the claim keys, by track: "free", "golden", "special".
    enum class Track { Free = 0, Golden = 1, Special = 2 };
    static const char* SlotName(Track track);
    static PrizeInfo& Prize(LevelInfo& row, Track track);
    static const PrizeInfo& Prize(const LevelInfo& row, Track track);

    // nullopt (with the reason in `error`) when the text is not a JSON object. A field of the
    // wrong type keeps its default and is named in `warnings`, so one damaged field does not cost
    // the paid tracks' end times.
    static std::optional<MembershipInfo> Parse(std::string_view text, std::string* error = nullptr,
                                               std::vector<std::string>* warnings = nullptr);
    engine::codec::OrderedJson ToJson() const;
    std::string ToJsonText() const;
};

}  // namespace Quorvel
