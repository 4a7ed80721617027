// libFuzzer target for the cloud snapshot the SDK hands back: the first byte picks what the rest
// is. Even ("0"): the account's remote copy, merged by the stand-in SDK with the game's local copy
// as at start-up; odd ("1"): a snapshot handed to the game as it is. Either way the game adopts
// it over a store with some progress, builds its own snapshot again, and adopts that one too.
// A crash, a sanitizer report, a failure other than the documented one (an amount beyond 32 or
// 64 bits), a merge that loses a delivered purchase or code, or a snapshot of the game's own that
// changes the game when adopted is a finding. Seeds: fuzz/corpus/snapshot/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "sdk/standin/StandinCloudMerge.h"

namespace {

using Json = nlohmann::ordered_json;
using Quorvel::DrembleSnapshotProvider;
using YaravoSDK::Standin::StandinCloudMerge;
constexpr int64_t kNow = 1'718'000'000'000;

// False when the documented amount failure stopped the adoption.
bool Adopt(const std::string& text) {
    try {
        DrembleSnapshotProvider().ApplySnapshot(text);
        return true;
    } catch (const std::overflow_error&) {
    } catch (const std::invalid_argument&) {
    }
    return false;
}

bool HasAll(const Json& merged, const Json& side, const char* list) {
    auto from = side.find(list);
    if (from == side.end() || !from->is_array()) return true;
    auto into = merged.find(list);
    if (into == merged.end() || !into->is_array()) return false;
    for (const Json& key : *from)
        if (key.is_string() && std::find(into->begin(), into->end(), key) == into->end()) return false;
    return true;
}

// What the game is handed: the remote copy merged as the stand-in merges it (only a non-empty
// object is merged at all), or the text itself; none when the stand-in would not merge it.
std::optional<std::string> Handed(bool raw, const std::string& text) {
    if (raw) return text;
    const Json remote = Json::parse(text, nullptr, false);
    if (remote.is_discarded() || !remote.is_object() || remote.empty()) return std::nullopt;
    const Json local = Json::parse(DrembleSnapshotProvider::BuildSnapshotText());
    const Json merged = StandinCloudMerge::Merge(local, remote, kNow + 1);
    (void)StandinCloudMerge::UnmatchedFields(local, remote);
    for (const char* list : {"processedTransactions", "processedRedeems"})
        if (!HasAll(merged, local, list) || !HasAll(merged, remote, list)) std::abort();
    return merged.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = (engine::Log::SetEnabled(false), engine::WallClock::SetFixed(kNow), true);
    (void)once;
    if (size == 0) return 0;
    const bool raw = data[0] & 1;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    Quorvel::PlayerPrefsHelper::ResetInMemoryStore();
    Quorvel::DrembleCloudDirty::Reset();
    engine::WallClock::SetFixed(kNow);
    DrembleSnapshotProvider::InstallHooks();
    {
        engine::World world;
        world.scenes().Register("Loader", [](engine::Scene&) {});
        world.scenes().LoadScene("Loader");
        world.CreateObject("PlayerPrefsHelper").AddComponent<Quorvel::PlayerPrefsHelper>();
        auto& wallet = world.CreateObject("Resource Manager").AddComponent<Quorvel::ResourceManager>();
        world.StepFrames(1);
        wallet.IncResourceValue(Quorvel::ResourceType::Coin, 1500);
        DrembleSnapshotProvider::MarkTransactionProcessed("txn-local");
        DrembleSnapshotProvider::MarkRedeemProcessed("code-local");

        if (const auto handed = Handed(raw, rest); handed && Adopt(*handed)) {
            // The game's own snapshot, adopted, changes nothing.
            const std::string own = DrembleSnapshotProvider::BuildSnapshotText();
            if (!Adopt(own)) std::abort();
            const std::string again = DrembleSnapshotProvider::BuildSnapshotText();
            if (!StandinCloudMerge::SameIgnoringSavedAt(Json::parse(own), Json::parse(again))) std::abort();
        }
    }
    DrembleSnapshotProvider::UninstallHooks();
    Quorvel::DrembleCloudDirty::Reset();
    engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    Quorvel::PlayerPrefsHelper::ResetInMemoryStore();
    return 0;
}
