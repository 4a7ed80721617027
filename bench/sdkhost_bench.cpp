// The cloud snapshot on the main thread: the SDK's thread waits while the game builds or adopts
// it, and a frame at 120 fps has 8 ms. Measured for a player after some weeks of play (40
// delivered purchases, a pass with 30 rows), against the in-memory store and the SQLite store in a
// temporary folder. Adopting a merged copy writes the store key by key, each write a whole
// re-encode and flush, so it is the one to watch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace {

using Quorvel::DrembleSnapshotProvider;
using Quorvel::PlayerPrefsHelper;
using Json = nlohmann::ordered_json;

void FillStore() {
    PlayerPrefsHelper::SetString("Resources", Json{{"Coin", 1840}, {"Heart", 3}, {"CurrentLevel", 87}, {"CurrentArena", 4},
                                                   {"Hammer", 2}, {"BoxingGlove", 1}, {"Dice", 3}, {"Star", 12},
                                                   {"Crown", 5}, {"Missle", 2}, {"Bomb", 1}, {"DiscoBall", 1}}
                                                  .dump());
    Json pass = {{"Id", 1718600000000}, {"ResetTime", 1718600000000}, {"GoldenActiveUntil", 1719992000000},
                 {"SpecialActiveUntil", 0}, {"Levels", Json::array()}};
    for (int i = 0; i < 30; ++i)
        pass["Levels"].push_back({{"Free", {{"Type", 1}, {"Value", 50}, {"Collected", i < 9}}},
                                  {"Golden", {{"Type", 70}, {"Value", 1}, {"Collected", i < 5}}},
                                  {"Special", {{"Type", 2}, {"Value", 1}, {"Collected", false}}}});
    PlayerPrefsHelper::SetString("MembershipPass", pass.dump());
    Json delivered = Json::array();
    for (int i = 0; i < 40; ++i) delivered.push_back("txn-" + std::to_string(100000 + i * 7919));
    PlayerPrefsHelper::SetString(DrembleSnapshotProvider::ProcessedTransactionsKey, delivered.dump());
    PlayerPrefsHelper::SetString(DrembleSnapshotProvider::WalletSavedAtKey, "1718000123456");
}

enum class Backend { Memory, Sqlite };

// A world with the store object over the chosen preference store, filled as above.
struct Fixture {
    explicit Fixture(Backend backend) {
        engine::Log::SetEnabled(false);
        if (backend == Backend::Memory) {
            engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        } else {
            char tmpl[] = "/tmp/quorvel-snapshot-bench-XXXXXX";
            dir = mkdtemp(tmpl);
            engine::PreferenceStore::SetCurrent(engine::SqlitePreferenceStore::Open(dir / "prefs.sqlite"));
        }
        PlayerPrefsHelper::ResetInMemoryStore();
        world.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
        FillStore();
    }
    ~Fixture() {
        PlayerPrefsHelper::ResetInMemoryStore();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::World world;
};

void BM_BuildSnapshot(benchmark::State& state) {
    Fixture f(static_cast<Backend>(state.range(0)));
    DrembleSnapshotProvider provider;
    size_t bytes = 0;
    for (auto _ : state) {
        auto text = provider.BuildSnapshot();
        bytes = text->size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildSnapshot)->Arg(0)->Arg(1)->ArgNames({"sqlite"})->Unit(benchmark::kMicrosecond);

// Merged copies from another device, two of them in turn so that every apply changes the wallet,
// the progress, the delivered purchases and the pass time.
void BM_ApplySnapshot(benchmark::State& state) {
    Fixture f(static_cast<Backend>(state.range(0)));
    DrembleSnapshotProvider provider;
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        Json merged = Json::parse(*provider.BuildSnapshot());
        merged["wallet"]["Coin"] = 2500 + i;
        merged["wallet"]["savedAt"] = 1718000999999 + i;
        merged["resources"]["CurrentLevel"] = 91 + i;
        merged["processedTransactions"].push_back("txn-remote-" + std::to_string(i));
        merged["membership"]["golden"]["activeUntil"] = 1720000000000 + i;
        texts[i] = merged.dump();
    }
    int turn = 0;
    for (auto _ : state) provider.ApplySnapshot(texts[turn ^= 1]);
}
BENCHMARK(BM_ApplySnapshot)->Arg(0)->Arg(1)->ArgNames({"sqlite"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
