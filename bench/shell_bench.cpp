// Cost of one save-store change on the main thread, in wall time (the disk wait included): every
// wallet change re-encodes the whole store (indented JSON, raw DEFLATE level 9, Base64), writes
// the entry and flushes the preference store. Measured for a realistic store (first-run keys, a
// pass record and three challenges, about 4 KB of JSON) and for a 100 KB store, against the
// in-memory store and the SQLite store in a temporary folder; for SQLite both as an ordinary
// change (survives a killed process) and as a write that must survive a power cut.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace {

using Quorvel::PlayerPrefsHelper;
using Json = nlohmann::ordered_json;

std::string TransactionKey(int i) {
    char buf[48];
    snprintf(buf, sizeof buf, "%08x-4b1d-4c2e-9f00-%012d", 0x5eed0000 + i, i * 7919);
    return buf;
}

// The keys a player has after some weeks of play.
void FillRealisticStore() {
    PlayerPrefsHelper::SetString("Resources", Json{{"Coin", 1840}, {"Heart", 3}, {"CurrentLevel", 87},
                                                   {"CurrentArena", 4}, {"Hammer", 2}, {"BoxingGlove", 1},
                                                   {"Anvil", 0}, {"Dice", 3}, {"Star", 12}, {"Crown", 5},
                                                   {"Missle", 2}, {"Bomb", 1}, {"DiscoBall", 1}}
                                                  .dump(2));
    PlayerPrefsHelper::SetString("HeartProducerCalculateTime", "1718000000000");
    PlayerPrefsHelper::SetString("InfiniteHeartExpireTime", "1718003600000");
    PlayerPrefsHelper::SetInt("LastSeenTutorial", 20);
    PlayerPrefsHelper::SetInt("LevelChest_LastOpened", 80);
    PlayerPrefsHelper::SetInt("LastCheckedLevelForChallenge", 86);
    PlayerPrefsHelper::SetInt("LastActiveLevelForChallenge", 80);

    Json pass = {{"StartTime", 1717400000000}, {"GoldenActiveUntil", 1719992000000}, {"SpecialActiveUntil", 0},
                 {"Level", 9}, {"Points", 340}, {"FreeClaimed", Json::array()}, {"GoldenClaimed", Json::array()}};
    for (int level = 0; level < 9; ++level) pass["FreeClaimed"].push_back(level);
    for (int level = 0; level < 5; ++level) pass["GoldenClaimed"].push_back(level);
    PlayerPrefsHelper::SetString("MembershipPass", pass.dump(2));

    Json challenges = Json::array();
    for (int i = 0; i < 3; ++i)
        challenges.push_back({{"Type", i}, {"Target", 75}, {"Progress", 20 + i * 11}, {"Prize", 100},
                              {"StartTime", 1717900000000 + i}, {"EndTime", 1717972000000 + i}, {"Claimed", false}});
    PlayerPrefsHelper::SetString("ActiveChallenges", challenges.dump(2));

    PlayerPrefsHelper::SetString("Snapshot.walletSavedAt", "1718000123456");
    PlayerPrefsHelper::SetString("Snapshot.processedRedeems", R"(["WELCOME2024"])");
    PlayerPrefsHelper::SetString("Snapshot.membershipPassClaims", R"(["2024-23:free:1","2024-23:free:2"])");
}

// Grows the processed-purchase list until the store's JSON text reaches the size (a few dozen
// purchases give the realistic 4 KB).
void GrowStoreTo(size_t bytes) {
    Json transactions = Json::array();
    for (int i = 0; PlayerPrefsHelper::prefs().dump(2).size() < bytes; i += 5) {
        for (int k = i; k < i + 5; ++k) transactions.push_back(TransactionKey(k));
        PlayerPrefsHelper::SetString("Snapshot.processedTransactions", transactions.dump());
    }
}

enum class Backend { Memory, Sqlite, SqlitePowerCut };

void BM_SetInt(benchmark::State& state) {
    const auto backend = static_cast<Backend>(state.range(0));
    const auto targetBytes = static_cast<size_t>(state.range(1));
    engine::Log::SetEnabled(false);

    std::filesystem::path dir;
    if (backend != Backend::Memory) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary folder");
            return;
        }
        dir = pattern;
        auto sqlite = engine::SqlitePreferenceStore::Open(dir / "prefs.sqlite");
        if (!sqlite) {
            state.SkipWithError("cannot open the SQLite store");
            return;
        }
        engine::PreferenceStore::SetCurrent(std::move(sqlite));
    } else {
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }
    PlayerPrefsHelper::ResetInMemoryStore();
    PlayerPrefsHelper::Load();
    FillRealisticStore();
    GrowStoreTo(targetBytes);

    // The slow tail matters as much as the median: a change that now and then stalls for
    // milliseconds (a log checkpoint) is a dropped frame.
    std::vector<double> micros;
    int32_t value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (backend == Backend::SqlitePowerCut) {
            PlayerPrefsHelper::Batch synced(engine::Durability::PowerCut);
            PlayerPrefsHelper::SetInt("LastSeenTutorial", ++value);
        } else {
            PlayerPrefsHelper::SetInt("LastSeenTutorial", ++value);
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }

    state.counters["json_bytes"] = static_cast<double>(PlayerPrefsHelper::prefs().dump(2).size());
    state.counters["entry_bytes"] = static_cast<double>(PlayerPrefsHelper::GetPrefsAsCompressedString().size());
    engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    PlayerPrefsHelper::ResetInMemoryStore();
    if (!dir.empty()) std::filesystem::remove_all(dir);
}

// backend 0: memory, 1: SQLite, 2: SQLite with every change synced for a power cut.
BENCHMARK(BM_SetInt)
    ->ArgNames({"backend", "bytes"})
    ->Args({static_cast<int>(Backend::Memory), 4 * 1024})
    ->Args({static_cast<int>(Backend::Memory), 100 * 1024})
    ->Args({static_cast<int>(Backend::Sqlite), 4 * 1024})
    ->Args({static_cast<int>(Backend::Sqlite), 100 * 1024})
    ->Args({static_cast<int>(Backend::SqlitePowerCut), 4 * 1024})
    ->Args({static_cast<int>(Backend::SqlitePowerCut), 100 * 1024})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
