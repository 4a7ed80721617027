/*
 * Turns the catalogue's JSON text into typed entries and collects a reason for what it has to
 * refuse. Parse walks the three sections and gives each element to ReadEntry, which reads the
 * fields through the typed helpers. ReadText, ReadInt and ReadLines share one contract: a missing
 * or null field leaves the output as it was and counts as success, while a wrong kind of value
 * fills why and returns false. That failure travels up to Parse, which drops the entry.
 */
#include "game/home/shop/ShopItemDetail.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Quorvel {

namespace {

using Json = nlohmann::json;

// The value under the long name, else under the short one.
const Json* Field(const Json& o, const char* name, const char* shortName = nullptr) {
    // A long name that is present wins even when its value is null; the short name is then not
    // tried.
    if (auto it = o.find(name); it != o.end()) return &*it;
    if (shortName)
        if (auto it = o.find(shortName); it != o.end()) return &*it;
    return nullptr;
}

bool ReadText(const Json& o, const char* name, const char* shortName, std::string& out, std::string& why) {
    const Json* v = Field(o, name, shortName);
    if (!v || v->is_null()) return true;
    if (!v->is_string()) {
        why = std::string("\"") + name + "\" is not a text";
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ReadInt(const Json& o, const char* name, const char* shortName, int32_t& out, std::string& why) {
    const Json* v = Field(o, name, shortName);
    if (!v || v->is_null()) return true;
    // A number written as 3.0 is refused too, because the JSON library stores it as a
    // floating-point value.
    if (!v->is_number_integer() || v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        v->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        why = std::string("\"") + name + "\" is not a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(v->get<int64_t>());
    return true;
}

// On failure out may already hold the lines before the bad one. ReadEntry then discards the whole
// detail, so they go no further.
bool ReadLines(const Json& o, const char* name, const char* shortName, std::vector<ResourceItemDetail>& out,
               std::string& why) {
    const Json* v = Field(o, name, shortName);
    if (!v || v->is_null()) return true;
    if (!v->is_array()) {
        why = std::string("\"") + name + "\" is not an array";
        return false;
    }
    for (const Json& line : *v) {
        if (!line.is_object()) {
            why = std::string("a line of \"") + name + "\" is not an object";
            return false;
        }
        ResourceItemDetail d;
        // A missing type leaves None, but a null one is refused, unlike null in the other fields.
        // Numbers are turned into text, so both spellings go through the same parser.
        if (const Json* t = Field(line, "Type", "t")) {
            std::optional<ResourceType> type;
            if (t->is_number_integer()) type = ParseResourceType(std::to_string(t->get<int64_t>()));
            else if (t->is_string()) type = ParseResourceType(t->get<std::string>());
            if (!type) {
                why = "unknown item type " + t->dump();
                return false;
            }
            d.Type = *type;
        }
        // Zero and negative counts are accepted here; ShopManager skips them when it builds the
        // rewards.
        if (!ReadInt(line, "Count", "c", d.Count, why)) return false;
        out.push_back(d);
    }
    return true;
}

std::optional<ShopItemInfo> ReadEntry(const Json& o, std::string& why) {
    if (!o.is_object()) {
        why = "an entry is not an object";
        return std::nullopt;
    }
    ShopItemInfo e;
    // The chain stops at the first failure, so why names the first bad field.
    if (!ReadText(o, "Id", nullptr, e.Id, why) || !ReadText(o, "Title", nullptr, e.Title, why) ||
        !ReadText(o, "Price", nullptr, e.Price, why) || !ReadText(o, "Off", nullptr, e.Off, why))
        return std::nullopt;
    // Without a description the entry is still kept, but ShopManager builds no rewards for it.
    if (const Json* d = Field(o, "Description"); d && !d->is_null()) {
        if (!d->is_object()) {
            why = "\"Description\" is not an object";
            return std::nullopt;
        }
        ItemDetail detail;
        if (!ReadInt(*d, "Icon", "i", detail.Icon, why) || !ReadText(*d, "Name", "n", detail.Name, why) ||
            !ReadLines(*d, "Items", "it", detail.Items, why) || !ReadLines(*d, "SmallItems", "sit", detail.SmallItems, why) ||
            !ReadText(*d, "ExpireTime", "e", detail.ExpireTime, why))
            return std::nullopt;
        e.Description = std::move(detail);
    }
    return e;
}

}  // namespace

CShopInfo CShopInfo::Parse(std::string_view json, std::vector<std::string>& errors) {
    CShopInfo info;
    // Blank text gives an empty catalogue and no error.
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return info;
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // which the next check catches.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back("the shop catalogue is not a JSON object");
        return info;
    }
    for (auto [key, section] : {std::pair{"Items", &info.Items}, std::pair{"SmallItems", &info.SmallItems},
                                std::pair{"SpecialOffers", &info.SpecialOffers}}) {
        auto it = root.find(key);
        if (it == root.end() || it->is_null()) continue;
        if (!it->is_array()) {
            errors.push_back(std::string("\"") + key + "\" is not an array");
            // A fresh object drops the sections already read: if "Items" was fine and "SmallItems"
            // is not an array, neither is kept.
            return CShopInfo{};
        }
        for (const Json& entry : *it) {
            std::string why;
            if (auto e = ReadEntry(entry, why)) section->push_back(std::move(*e));
            else {
                // On a const value operator[] needs an existing key, so contains has to be asked
                // first.
                const bool named = entry.is_object() && entry.contains("Id") && entry["Id"].is_string();
                errors.push_back(std::string(key) + ": " + why + (named ? " (" + entry["Id"].get<std::string>() + ")" : ""));
            }
        }
    }
    return info;
}

}  // namespace Quorvel
