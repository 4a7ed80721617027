#pragma once
// The shop catalogue's records: an entry (store product id, texts, and what it grants and how it
// looks), read from the catalogue text by property names and the short keys of item details.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ResourceType.h"

namespace Quorvel {

// One grant line: "t" (a resource number or member name) and "c" (how many; for InfiniteHeart a
// duration in milliseconds).
struct ResourceItemDetail {
    ResourceType Type = ResourceType::None;
    int32_t Count = 0;
    bool operator==(const ResourceItemDetail&) const = default;
};

// What an entry grants and how its tile looks.
struct ItemDetail {
    int32_t Icon = 0;                             // "i": index into the tile's icons
    std::string Name;                             // "n": not shown
    std::vector<ResourceItemDetail> Items;        // "it": shown large
    std::vector<ResourceItemDetail> SmallItems;   // "sit": shown small
    std::string ExpireTime;                       // "e": "yyyy-MM-dd HH:mm:ss" local, empty: no end
    bool operator==(const ItemDetail&) const = default;
};

struct ShopItemInfo {
    std::string Id;     // the store product id
    std::string Title;
    std::string Price;  // shown as written
    std::string Off;    // the discount tag; empty hides it
    std::optional<ItemDetail> Description;
    bool operator==(const ShopItemInfo&) const = default;
};

struct CShopInfo {
    std::vector<ShopItemInfo> Items;          // large tiles, not listed
    std::vector<ShopItemInfo> SmallItems;     // the shop page's tiles
    std::vector<ShopItemInfo> SpecialOffers;  // drive reminders only

    // Reads a catalogue text. A text that is not a JSON object, or a section that is not an array,
    // fails the whole read (an empty catalogue, errors says why); an entry that cannot be read is
    // left out with its reason in errors, so nothing half-read is ever sold.
    static CShopInfo Parse(std::string_view json, std::vector<std::string>& errors);
};

}  // namespace Quorvel
