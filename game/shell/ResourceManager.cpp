/*
 * Holds the wallet in memory and mirrors it to a JSON record keyed by resource name. Set, Inc and
 * Dec work alike: compute in 64 bits, saturate, Store, then AfterChange, which raises the event,
 * saves the record and asks for a cloud save. Loading goes through Store alone, so it announces
 * nothing. Awake must load before it saves, since SaveResources rewrites the whole record from
 * memory.
 */
#include "game/shell/ResourceManager.h"

#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/shell/CloudSaveHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace Quorvel {

using engine::Log;

namespace {

// Limits a 64-bit result to what the wallet can hold: 2147483700 becomes 2147483647 and a warning
// names the resource.
int32_t Saturate(int64_t value, ResourceType type) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value >= kMin && value <= kMax) return static_cast<int32_t>(value);
    Log::Warning("ResourceManager: " + ResourceTypeName(type) + " amount " + std::to_string(value) +
                 " is beyond the 32-bit range and is held at its limit");
    return static_cast<int32_t>(value < kMin ? kMin : kMax);
}

// A JSON integer that fits 32 bits.
std::optional<int32_t> AmountOf(const nlohmann::ordered_json& v) {
    // The library also reports unsigned numbers as integers, so this test has to come first;
    // otherwise a value above the int64_t range would be converted to int64_t before the range
    // check. Unlike Saturate, an amount such as 3000000000 is refused here, not held at the limit.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    // Reached by negative integers such as -5. A number with a fraction part, even 2.0, is no
    // integer to the library and yields nullopt.
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

}  // namespace

int32_t ResourceManager::GetResourceValue(ResourceType type) const {
    for (const auto& [t, amount] : resources_)
        if (t == type) return amount;
    return 0;
}

void ResourceManager::Store(ResourceType type, int32_t value) {
    // Replacing in place keeps one entry per type and its position; a new type goes to the end.
    // The saved record follows this order.
    for (auto& [t, amount] : resources_)
        if (t == type) {
            amount = value;
            return;
        }
    resources_.emplace_back(type, value);
}

void ResourceManager::SetResourceValue(ResourceType type, int64_t value) {
    const int32_t amount = Saturate(value, type);
    Store(type, amount);
    AfterChange(type, amount);
}

void ResourceManager::IncResourceValue(ResourceType type, int32_t count) {
    // Widening before the addition matters: 2147483600 + 100 would overflow in 32 bits, which is
    // undefined for signed integers.
    const int32_t amount = Saturate(static_cast<int64_t>(GetResourceValue(type)) + count, type);
    Store(type, amount);
    AfterChange(type, amount);
}

bool ResourceManager::DecResourceValue(ResourceType type, int32_t count) {
    if (GetResourceValue(type) <= 0) return false;  // also covers an absent type
    // Only the starting amount is tested, not the price: 3 - 5 stores -2, logs a warning and
    // returns true. The next call then returns false, because -2 is not above 0.
    const int32_t amount = Saturate(static_cast<int64_t>(GetResourceValue(type)) - count, type);
    if (amount < 0)
        Log::Warning("ResourceManager: " + ResourceTypeName(type) + " goes below zero (" + std::to_string(amount) + ")");
    Store(type, amount);
    AfterChange(type, amount);
    return true;
}

void ResourceManager::AfterChange(ResourceType type, int32_t value) {
    // Handlers may store keys of their own (the heart producer restarts its period, the cloud
    // snapshot stamps the change time): they and the record are one write.
    PlayerPrefsHelper::Batch batch;
    // Handlers run after Store, so GetResourceValue already returns the new amount to them.
    OnResourceValueChanged.Raise(type, value);
    if (CloudSaveHooks::NotifyWalletChanged) CloudSaveHooks::NotifyWalletChanged(type);
    SaveResources();
    batch.Commit();
    // Asked for after the commit, so the request follows the record's write. The change is
    // complete by now, so a std::exception from the hook is logged and does not reach the caller
    // that changed the amount.
    if (CloudSaveHooks::Mark) {
        try {
            CloudSaveHooks::Mark("resource_changed");
        } catch (const std::exception& e) {
            Log::Error(std::string("ResourceManager: asking for a cloud save failed: ") + e.what());
        }
    }
}

// Clearing first makes a repeated call replace the amounts instead of merging the record into
// them.
void ResourceManager::InitResources() {
    resources_.clear();
    Log::Info("InitResources 1");
    if (!PlayerPrefsHelper::HasKey(Game_Config::SaveResourceKey)) {
        Log::Info("InitResources 3");
        // These amounts exist only in memory until SaveResources turns them into a record, which
        // Awake does right after this method.
        resources_ = {
            {ResourceType::Coin, Game_Config::Initial_Coin},
            {ResourceType::Heart, Game_Config::Initial_Heart},
            {ResourceType::CurrentLevel, 1},
            {ResourceType::CurrentArena, 1},
            {ResourceType::Hammer, 1},
            {ResourceType::BoxingGlove, 1},
            {ResourceType::Anvil, 1},
            {ResourceType::Dice, 1},
        };
        PlayerPrefsHelper::ForceSave();
        return;
    }
    Log::Info("InitResources 2");
    const auto record = engine::codec::ParseOrderedJson(PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey));
    if (!record || !record->is_object()) {
        Log::Error("InitResources: the wallet record is not a JSON object; the wallet holds no amounts");
        return;
    }
    // Entry by entry, so one bad entry (a cloud copy can bring unknown names) costs only itself.
    for (const auto& [key, value] : record->items()) {
        const auto type = ParseResourceType(key);
        const auto amount = AmountOf(value);
        if (!type || !amount) {
            Log::Warning("InitResources: skipping the wallet entry \"" + key + "\": " + value.dump());
            continue;
        }
        // A key may be a name or a number, so "Coin" and "1" lead to the same entry; if a record
        // holds both, the later one wins.
        Store(*type, *amount);
    }
}

void ResourceManager::SaveResources() {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    // A type without a name is written under its decimal number, which ParseResourceType reads
    // back to the same value.
    for (const auto& [type, amount] : resources_) record[ResourceTypeName(type)] = amount;
    PlayerPrefsHelper::SetString(Game_Config::SaveResourceKey, record.dump(2));
}

void ResourceManager::ClearPlayerPrefs() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.DeleteAll();
    store.Flush();
}

void ResourceManager::Awake() {
    // A surplus wallet leaves before it loads or saves, so it cannot overwrite the live wallet's
    // record.
    if (AnotherInstanceIsAlive()) {
        gameObject().Destroy();
        return;
    }
    world().scenes().DontDestroyOnLoad(gameObject());
    InitSignleton(this);
    // A first run's amounts reach the disk in one write, with the record.
    PlayerPrefsHelper::Batch batch;
    InitResources();
    SaveResources();
}

void ResourceManager::OnDestroy() { OnResourceValueChanged.Clear(); }

}  // namespace Quorvel
