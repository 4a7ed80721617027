/*
 * Turns reward JSON of several shapes into item lines, gathering marks for the parts it cannot
 * read instead of stopping at the first. Parse picks one shape by a fixed priority and hands it to
 * a Reader, whose Map takes name-to-count objects and whose Items takes arrays of item objects.
 * Both resolve names through DrembleRewardCatalog, check counts with StrictCount and merge lines
 * in Add. Entries may be partly filled when marks exist, so callers must ask IsValid first.
 */
#include "game/sdkhost/DrembleRewardAdapter.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/codec/Text.h"
#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleRewardCatalog.h"
#include "game/sdkhost/HostText.h"

namespace Quorvel {

namespace {

using Json = nlohmann::ordered_json;
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

// A JSON integer, or a string holding one, in 1 .. 2^31-1. Floats, booleans and the rest are not.
std::optional<int32_t> StrictCount(const Json& v) {
    std::optional<int64_t> n;
    // Unsigned comes first because is_number_integer is true for it as well, and the range is
    // checked before the conversion, where a value above the int64 range would wrap.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= uint64_t(kMaxCount)) n = v.get<int64_t>();
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else if (v.is_string()) {
        n = engine::codec::ParseInt64(HostText::Trim(v.get_ref<const std::string&>()));
    }
    if (!n || *n < 1 || *n > kMaxCount) return std::nullopt;
    return static_cast<int32_t>(*n);
}

// A string's own text; a number's (or anything else's) JSON text.
std::string KeyText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

class Reader {
public:
    explicit Reader(DrembleRewardAdapter::ParseResult& out) : out_(out) {}

    void Map(const Json& map) {
        for (auto it = map.begin(); it != map.end(); ++it) {
            int32_t id = 0;
            if (!DrembleRewardCatalog::TryResolveKey(it.key(), id)) {
                out_.UnknownFields.push_back(it.key());
                continue;
            }
            if (auto count = StrictCount(it.value())) Add(id, *count);
            else out_.UnknownFields.push_back(it.key() + ":bad_count");
        }
    }

    void Items(const Json& items) {
        for (const Json& item : items) {
            if (!item.is_object()) {
                out_.UnknownFields.push_back("scalar_item");
                continue;
            }
            const Json* keyField = First(item, {"id", "itemId", "item_id", "type", "itemType"});
            if (!keyField) {
                out_.UnknownFields.push_back("unnamed");
                continue;
            }
            // A numeric id goes through the same text lookup: 50 becomes "50" and resolves, while
            // 50.0 stays "50.0" and is refused.
            const std::string key = KeyText(*keyField);
            int32_t id = 0;
            if (!DrembleRewardCatalog::TryResolveKey(key, id)) {
                out_.UnknownFields.push_back(key);
                continue;
            }
            const Json* countField = First(item, {"count", "amount", "quantity", "value"});
            if (!countField) {
                out_.UnknownFields.push_back(key + ":missing_count");
                continue;
            }
            if (auto count = StrictCount(*countField)) Add(id, *count);
            else out_.UnknownFields.push_back(key + ":bad_count");
        }
    }

private:
    // The first name present wins, whatever its value: {"count":0,"amount":5} is a bad count, not
    // 5.
    static const Json* First(const Json& object, std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (auto it = object.find(n); it != object.end()) return &*it;
        return nullptr;
    }

    // Names that mean the same item end in one line: {"coin":100,"gold":"50"} gives item 1 with
    // count 150. The sum is made in 64 bits, so 2147483647 plus 1 is marked as overflow and the
    // line keeps its earlier count.
    void Add(int32_t id, int32_t count) {
        for (auto& e : out_.Entries) {
            if (e.ItemId != id) continue;
            if (int64_t(e.Count) + count > kMaxCount) out_.UnknownFields.push_back(std::to_string(id) + ":overflow");
            else e.Count += count;
            return;
        }
        out_.Entries.push_back({id, count});
    }

    DrembleRewardAdapter::ParseResult& out_;
};

}  // namespace

DrembleRewardAdapter::ParseResult DrembleRewardAdapter::Parse(std::string_view rewardJson) {
    ParseResult result;
    if (HostText::Trim(rewardJson).empty()) return result;
    Json root;
    try {
        root = Json::parse(rewardJson);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[DrembleReward] 奖励 JSON 解析失败：") + e.what());
        result.UnknownFields.push_back("parse_error");
        return result;
    }
    if (!root.is_object()) {
        result.UnknownFields.push_back("unexpected_shape");
        return result;
    }
    // The first shape that matches is read, and only it.
    auto objectAt = [](const Json& o, const char* key) -> const Json* {
        auto it = o.find(key);
        return it != o.end() && it->is_object() ? &*it : nullptr;
    };
    auto arrayAt = [](const Json& o, const char* key) -> const Json* {
        auto it = o.find(key);
        return it != o.end() && it->is_array() ? &*it : nullptr;
    };
    Reader reader(result);
    // The order is reward.rewards, rewards, reward, items, list, then the root itself.
    // {"reward":{"coin":100},"rewards":{"star":2}} gives two stars and no coins. A lone "rewards"
    // array matches no shape, so the root is read as a map and that word is marked unknown.
    const Json* reward = objectAt(root, "reward");
    if (const Json* inner = reward ? objectAt(*reward, "rewards") : nullptr) reader.Map(*inner);
    else if (const Json* rewards = objectAt(root, "rewards")) reader.Map(*rewards);
    else if (reward) reader.Map(*reward);
    else if (const Json* items = arrayAt(root, "items")) reader.Items(*items);
    else if (const Json* list = arrayAt(root, "list")) reader.Items(*list);
    else reader.Map(root);
    return result;
}

}  // namespace Quorvel
