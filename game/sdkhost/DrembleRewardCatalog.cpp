/*
 * Maps reward names and numbers to item ids and carries out single grants. TryResolveKey sends
 * digits to the id check and other text to the alias table; ApplyReward sends wallet items to
 * ApplyResource and the two passes to the SDK host's hooks. A false return means the line was not
 * granted, which DrembleRewardTransaction answers by restoring its snapshot, so a grant must not
 * report true without having taken effect.
 */
#include "game/sdkhost/DrembleRewardCatalog.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/codec/Text.h"
#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleRewardId.h"
#include "game/sdkhost/HostText.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"

namespace Quorvel {

namespace {

// Keys must be lower case with no outer blanks, since lookups are made with trimmed, lowered text.
// Several spellings share an id, and the ids are those of DrembleRewardId.
const std::map<std::string, int32_t, std::less<>>& Aliases() {
    static const std::map<std::string, int32_t, std::less<>> aliases = {
        {"coin", 1},        {"coins", 1},           {"gold", 1},           {"money", 1},
        {"heart", 2},       {"hearts", 2},          {"energy", 2},         {"lives", 2},
        {"star", 3},        {"stars", 3},           {"crown", 4},          {"infinite_heart", 5},
        {"infiniteheart", 5}, {"unlimited_heart", 5}, {"missile", 50},     {"missiles", 50},
        {"missle", 50},     {"missles", 50},        {"bomb", 51},          {"bombs", 51},
        {"disco", 52},      {"discoball", 52},      {"disco_ball", 52},    {"hammer", 70},
        {"boxingglove", 71}, {"glove", 71},         {"anvil", 72},         {"dice", 73},
        {"golden_membership", 1001}, {"goldenmembership", 1001}, {"golden_pass", 1001},
        {"special_membership", 1002}, {"specialmembership", 1002}, {"special_pass", 1002},
    };
    return aliases;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Without a heart producer, unlimited hearts follow the producer's own rule on the stored end
// (a journalled key), so a bought or redeemed line is never acknowledged with no effect.
bool ExtendInfiniteHeartsDirectly(int64_t durationMs) {
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    int64_t end = 0;
    if (PlayerPrefsHelper::HasKey(Game_Config::InfiniteHeartExpireTimeKey)) {
        const std::string text = PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey);
        auto parsed = engine::codec::ParseInt64(text);
        // An unreadable end is refused rather than overwritten, and the stored text stays as it
        // was.
        if (!parsed) {
            engine::Log::Error("[DrembleReward] the stored end of unlimited hearts \"" + text + "\" is not a decimal integer");
            return false;
        }
        end = *parsed;
    }
    // An end already past counts from now: with now at 1000000 and a duration of 60000, a stored
    // 900000 becomes 1060000 and a stored 1200000 becomes 1260000. A sum too large for 64 bits
    // stops at INT64_MAX.
    if (end < now) end = now;
    const int64_t until = end > INT64_MAX - durationMs ? INT64_MAX : end + durationMs;
    PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, std::to_string(until));
    if (ResourceManager* wallet = ResourceManager::Instance())
        wallet->SetResourceValue(ResourceType::Heart, Game_Config::HeartMaxCount);
    return true;
}

}  // namespace

// ApplyReward casts these to ResourceType, so an id added here must be a value of that enum.
// CanApply also counts on wallet ids being at most 1000.
const std::set<int32_t> DrembleRewardCatalog::ResourceIds = {1, 2, 3, 4, 5, 50, 51, 52, 70, 71, 72, 73};

bool DrembleRewardCatalog::TryResolveAlias(std::string_view key, int32_t& itemId) {
    itemId = 0;
    auto it = Aliases().find(HostText::LowerAscii(HostText::Trim(key)));
    if (it == Aliases().end()) return false;
    itemId = it->second;
    return true;
}

bool DrembleRewardCatalog::TryResolveKey(std::string_view key, int32_t& itemId) {
    itemId = 0;
    const std::string_view trimmed = HostText::Trim(key);
    if (trimmed.empty()) return false;
    if (AllDigits(trimmed)) {
        // A number names an item only by its id; it is never tried as an alias.
        auto n = engine::codec::ParseInt32(trimmed);
        if (!n || !IsKnownItemId(*n)) return false;
        itemId = *n;
        return true;
    }
    // Text such as "-1" or "1.0" is not all digits, so it lands here and finds no alias.
    return TryResolveAlias(trimmed, itemId);
}

bool DrembleRewardCatalog::IsKnownItemId(int32_t itemId) {
    return ResourceIds.count(itemId) > 0 || itemId == DrembleRewardId::GoldenMembership ||
           itemId == DrembleRewardId::SpecialMembership;
}

bool DrembleRewardCatalog::ApplyReward(int32_t itemId, int32_t amount) {
    if (amount <= 0) return false;
    if (ResourceIds.count(itemId)) return ApplyResource(static_cast<ResourceType>(itemId), amount);
    // One pass period per line, whatever the count.
    if (itemId == DrembleRewardId::SpecialMembership) {
        // An unset hook means the pass cannot be activated, so the line fails instead of being
        // acknowledged with no effect.
        if (!SdkHostHooks::ActivateSpecialPass) return false;
        SdkHostHooks::ActivateSpecialPass();
        return true;
    }
    if (itemId == DrembleRewardId::GoldenMembership) {
        if (!SdkHostHooks::ActivateGoldenPass) return false;
        SdkHostHooks::ActivateGoldenPass();
        return true;
    }
    return false;
}

bool DrembleRewardCatalog::ApplyResource(ResourceType type, int32_t amount) {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return false;
    if (type == ResourceType::InfiniteHeart) {
        if (HeartProducer* producer = HeartProducer::Instance()) {
            producer->ActiveInfiniteHeart(amount);
            return true;
        }
        // The amount is a duration in milliseconds on this path, so 3600000 adds one hour.
        return ExtendInfiniteHeartsDirectly(amount);
    }
    wallet->IncResourceValue(type, amount);
    // The earn hooks are optional: when set they are told the amount after the wallet has been
    // raised, and their absence does not fail the grant.
    if (type == ResourceType::Coin && SdkHostHooks::EarnCoins) SdkHostHooks::EarnCoins(amount);
    if (type == ResourceType::Heart && SdkHostHooks::EarnHeartsInShop) SdkHostHooks::EarnHeartsInShop(amount);
    return true;
}

}  // namespace Quorvel
