/*
 * Turns the pass record into JSON and back, and picks a row's prize by track. Parse starts from a
 * default record and lets a Reader overwrite the fields that are present and readable, while the
 * paths of damaged ones gather in one shared warnings list. Prizes go through ReadPrize, which
 * opens a Reader of its own with a longer prefix. ToJson writes the same keys that Parse looks up.
 */
#include "game/home/pass/MembershipInfo.h"

#include <cmath>

namespace Quorvel {

using engine::codec::Json;
using engine::codec::OrderedJson;

namespace {

// Reads fields of one JSON object into variables that already hold their defaults. It keeps a
// reference to the object and a plain pointer to the warnings, so both must outlive it; the
// pointer may be null, and then nothing is recorded.
class Reader {
public:
    Reader(const Json& object, std::string prefix, std::vector<std::string>* warnings)
        : object_(object), prefix_(std::move(prefix)), warnings_(warnings) {}

    template <class T, class Read>
    void Field(const char* key, T& out, Read read) {
        auto it = object_.find(key);
        // A missing or null field keeps its default silently; one that read rejects keeps it too,
        // but with a warning.
        if (it == object_.end() || it->is_null()) return;
        if (auto value = read(object_, key)) out = static_cast<T>(*value);
        else Warn(key);
    }
    void Int32(const char* key, int32_t& out) { Field(key, out, engine::codec::ReadInt32); }
    void Int64(const char* key, int64_t& out) { Field(key, out, engine::codec::ReadInt64); }
    void Bool(const char* key, bool& out) { Field(key, out, engine::codec::ReadBool); }
    void Percent(const char* key, float& out) {
        Field(key, out, [](const Json& j, std::string_view k) -> std::optional<double> {
            auto v = engine::codec::ReadNumber(j, k);
            // The test is made after narrowing to float: 1e39 is finite as a double but becomes
            // infinity as a float, so it is refused and the default stays.
            if (v && !std::isfinite(static_cast<float>(*v))) return std::nullopt;
            return v;
        });
    }
    void Warn(const char* key) {
        if (warnings_) warnings_->push_back(prefix_ + key);
    }

private:
    const Json& object_;
    std::string prefix_;
    std::vector<std::string>* warnings_;
};

MembershipInfo::LevelInfo::PrizeInfo ReadPrize(const Json& row, const char* key, const std::string& where,
                                               std::vector<std::string>* warnings) {
    MembershipInfo::LevelInfo::PrizeInfo prize;
    auto it = row.find(key);
    // A missing or null prize is an ordinary empty cell and gives no warning, unlike a value of
    // another type below.
    if (it == row.end() || it->is_null()) return prize;
    if (!it->is_object()) {
        if (warnings) warnings->push_back(where + key);
        return prize;
    }
    // For the golden prize of row 2 the prefix is "Levels[2].Golden.", so a bad value is reported
    // as "Levels[2].Golden.Value".
    Reader r(*it, where + key + ".", warnings);
    r.Int32("Type", prize.Type);
    r.Int32("Value", prize.Value);
    r.Bool("Collected", prize.Collected);
    return prize;
}

OrderedJson PrizeJson(const MembershipInfo::LevelInfo::PrizeInfo& p) {
    OrderedJson j = OrderedJson::object();
    j["Type"] = p.Type;
    j["Value"] = p.Value;
    j["Collected"] = p.Collected;
    return j;
}

}  // namespace

const char* MembershipInfo::SlotName(Track track) {
    switch (track) {
        case Track::Golden: return "golden";
        case Track::Special: return "special";
        // Free and any value outside the enumerators end here, just as both fall to row.Free in
        // Prize.
        default: return "free";
    }
}

// The result refers into row itself, so a write through it changes the row, and it is valid only
// as long as the row stays in place.
MembershipInfo::LevelInfo::PrizeInfo& MembershipInfo::Prize(LevelInfo& row, Track track) {
    return track == Track::Golden ? row.Golden : track == Track::Special ? row.Special : row.Free;
}

const MembershipInfo::LevelInfo::PrizeInfo& MembershipInfo::Prize(const LevelInfo& row, Track track) {
    return track == Track::Golden ? row.Golden : track == Track::Special ? row.Special : row.Free;
}

std::optional<MembershipInfo> MembershipInfo::Parse(std::string_view text, std::string* error,
                                                    std::vector<std::string>* warnings) {
    std::string parseError;
    std::optional<Json> json = engine::codec::ParseJson(text, &parseError);
    if (!json || !json->is_object()) {
        // Text that parses to an array or a number leaves no parse error to pass on, so it gets a
        // reason of its own.
        if (error) *error = json ? "not a JSON object" : parseError;
        return std::nullopt;
    }
    MembershipInfo info;
    Reader r(*json, "", warnings);
    r.Int64("Id", info.Id);
    r.Int64("ResetTime", info.ResetTime);
    r.Int32("StartedGoal", info.StartedGoal);
    r.Int32("CurrentGoal", info.CurrentGoal);
    r.Int32("CurrentLevel", info.CurrentLevel);
    r.Int64("GoldenActiveUntil", info.GoldenActiveUntil);
    r.Int64("SpecialActiveUntil", info.SpecialActiveUntil);
    r.Percent("GoldenPassDiscountPercent_Help", info.GoldenPassDiscountPercent_Help);
    r.Percent("SpecialPassDiscountPercent_Help", info.SpecialPassDiscountPercent_Help);
    r.Percent("GoldenPassDiscountPercent_Booster", info.GoldenPassDiscountPercent_Booster);
    r.Percent("SpecialPassDiscountPercent_Booster", info.SpecialPassDiscountPercent_Booster);
    r.Percent("GoldenPassDiscountPercent_ExtraMove", info.GoldenPassDiscountPercent_ExtraMove);
    r.Percent("SpecialPassDiscountPercent_ExtraMove", info.SpecialPassDiscountPercent_ExtraMove);
    auto levels = json->find("Levels");
    if (levels != json->end() && !levels->is_null()) {
        // Set before the type check: "Levels" of a wrong type gives an empty list and a warning,
        // while a missing or null one leaves the optional empty.
        info.Levels.emplace();
        if (!levels->is_array()) {
            r.Warn("Levels");
        } else {
            for (size_t i = 0; i < levels->size(); ++i) {
                const Json& row = (*levels)[i];
                const std::string where = "Levels[" + std::to_string(i) + "].";
                LevelInfo level;
                if (!row.is_object()) {
                    // Cuts the trailing dot, so the row itself is named, as in "Levels[2]".
                    if (warnings) warnings->push_back(where.substr(0, where.size() - 1));
                } else {
                    level.Free = ReadPrize(row, "Free", where, warnings);
                    level.Golden = ReadPrize(row, "Golden", where, warnings);
                    level.Special = ReadPrize(row, "Special", where, warnings);
                }
                // A damaged row stays as an empty row, so the rows after it keep their index
                // (and with it their claim keys).
                info.Levels->push_back(level);
            }
        }
    }
    return info;
}

OrderedJson MembershipInfo::ToJson() const {
    OrderedJson j = OrderedJson::object();
    j["Id"] = Id;
    j["ResetTime"] = ResetTime;
    j["StartedGoal"] = StartedGoal;
    j["CurrentGoal"] = CurrentGoal;
    j["CurrentLevel"] = CurrentLevel;
    j["GoldenActiveUntil"] = GoldenActiveUntil;
    j["SpecialActiveUntil"] = SpecialActiveUntil;
    j["GoldenPassDiscountPercent_Help"] = GoldenPassDiscountPercent_Help;
    j["SpecialPassDiscountPercent_Help"] = SpecialPassDiscountPercent_Help;
    j["GoldenPassDiscountPercent_Booster"] = GoldenPassDiscountPercent_Booster;
    j["SpecialPassDiscountPercent_Booster"] = SpecialPassDiscountPercent_Booster;
    j["GoldenPassDiscountPercent_ExtraMove"] = GoldenPassDiscountPercent_ExtraMove;
    j["SpecialPassDiscountPercent_ExtraMove"] = SpecialPassDiscountPercent_ExtraMove;
    OrderedJson rows = OrderedJson::array();
    // An absent list is written as an empty array, so once stored and read back it is present but
    // empty; the difference does not survive a round trip.
    if (Levels)
        for (const LevelInfo& row : *Levels) {
            OrderedJson r = OrderedJson::object();
            r["Free"] = PrizeJson(row.Free);
            r["Golden"] = PrizeJson(row.Golden);
            r["Special"] = PrizeJson(row.Special);
            rows.push_back(std::move(r));
        }
    j["Levels"] = std::move(rows);
    return j;
}

std::string MembershipInfo::ToJsonText() const { return ToJson().dump(); }

}  // namespace Quorvel
