// The board soak: the shipped levels (the hand-made ones and a spread of the generated ones),
// three seeds each, played by a long run of random actions (taps on groups, single blocks, holes,
// obstacles, specials and busy pieces, taps while pieces fall and effects run, boosters on random
// cells). After each action the board must come to rest, and at rest it must hold together: each
// piece once on the board and in its own cells, a pool of hidden idle pieces only, no empty cell a
// fall or a refill could fill, goals that only move by what was collected.
//
// A failure names the level, the seed and the action; the same arguments replay it:
//   board_soak --level 5 --seed 2 --until 117 --verbose
// --actions N sets the actions per level and seed (the sanitizer build runs fewer).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <unordered_set>

#include "../specials/SpecialsTestSupport.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/Log.h"
#include "game/board/Dice.h"

namespace Quorvel::testing {
namespace {

struct SoakOptions {
    int level = 0;  // 0: every level
    int seed = 0;   // 0: every seed
    int actions = 170;
    int until = 0;  // stop after this action (a replay)
    bool verbose = false;
};
SoakOptions& Options() {
    static SoakOptions options;
    return options;
}

struct SoakRun {
    int level;
    int seed;
};

std::vector<int> ShippedLevelNumbers() {
    std::vector<int> out;
    const std::regex name("level_(\\d{3})\\.json");
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(engine::AssetFolder::Root() / "levels", ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

#ifdef QUORVEL_SOAK_GENERATED_STRIDE
constexpr int kGeneratedStride = QUORVEL_SOAK_GENERATED_STRIDE;
#else
constexpr int kGeneratedStride = 1;
#endif

std::vector<SoakRun> Runs() {
    std::vector<SoakRun> runs;
    // Every shipped level once, the hand-made ones with three deals: the generated levels repeat
    // the hand-made ones' pieces in other mixes, so one deal each keeps the run inside the CI's time.
    for (int level : ShippedLevelNumbers()) {
        if (level > 42 && level % kGeneratedStride != 0) continue;
        const int seeds = level <= 42 ? 3 : 1;
        for (int seed = 1; seed <= seeds; ++seed) runs.push_back({level, seed});
    }
    return runs;
}

std::string RunName(const ::testing::TestParamInfo<SoakRun>& info) {
    return "level" + std::to_string(info.param.level) + "_seed" + std::to_string(info.param.seed);
}

class BoardSoak : public SpecialsTest, public ::testing::WithParamInterface<SoakRun> {
protected:
    static constexpr double kSettleMs = 30000;

    void SetUp() override {
        UseRealTemplates();
        run = GetParam();
        const SoakOptions& o = Options();
        if ((o.level && o.level != run.level) || (o.seed && o.seed != run.seed)) GTEST_SKIP() << "not this run";
        rng.seed(static_cast<uint32_t>(run.level * 7919 + run.seed));
        const uint32_t boardSeed = static_cast<uint32_t>(run.seed);
        BoardRandom::SetClockSeedSource([boardSeed] { return boardSeed; });
        auto read = engine::AssetFolder::ReadText("levels/level_" + Pad(run.level) + ".json");
        ASSERT_TRUE(read.ok) << read.error;
        levelText = read.text;
        grid->onGoalItemCollected.Connect(grid, [this](ItemType key) { ++collectedSinceCheck[key]; });
    }

    static std::string Pad(int n) {
        std::string s = std::to_string(n);
        return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
    }

    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); }

    void LoadLevel() {
        Load(levelText, run.level);
        collectedSinceCheck.clear();
        RememberGoals();
    }

    void RememberGoals() {
        lastReached = grid->reachedGoals;
        lastGoalCounts.clear();
        for (const auto& g : grid->goals) lastGoalCounts[g.itemType] = g.count;
        collectedSinceCheck.clear();
    }

    // ---- the player ----

    // As the block picker does: nothing while the board waits for pieces to unlock, and only a
    // piece whose collider takes the ray (a busy piece's collider is off).
    bool PlayerTap(int x, int y) {
        if (grid->HasAnyWaitingItemForUnlockBoard()) return false;
        Item* piece = At(x, y);
        if (!piece) return false;
        engine::Collider2D* c = piece->collider.get();
        if (c && !c->enabled()) return false;
        return Tap(x, y);
    }

    std::vector<std::pair<int, int>> CellsWhere(const std::function<bool(const Item&)>& pick) const {
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y)
                if (const Item* i = At(x, y); i && pick(*i)) out.push_back({x, y});
        return out;
    }
    bool InGroup(const Item& i) const {
        if (!i.isBlock()) return false;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (const Item* n = At(i.x + dx, i.y + dy); n && n != &i && n->itemType == i.itemType) return true;
        return false;
    }

    std::pair<int, int> RandomCellOf(const std::vector<std::pair<int, int>>& cells) {
        if (cells.empty()) return {Rand(0, grid->gridWidth), Rand(0, grid->gridHeight)};
        return cells[static_cast<size_t>(Rand(0, static_cast<int>(cells.size())))];
    }

    // The cells of the largest tap group.
    std::vector<std::pair<int, int>> LargestGroup() const {
        std::vector<std::pair<int, int>> best;
        std::vector<Item*> seen;
        for (const auto& [x, y] : CellsWhere([this](const Item& i) { return InGroup(i); })) {
            Item* start = At(x, y);
            if (Contains(seen, start)) continue;
            std::vector<Item*> group;
            start->GetSameTypeCountAroundRecursive(start, group);
            seen.insert(seen.end(), group.begin(), group.end());
            if (group.size() > best.size()) {
                best.clear();
                for (const Item* i : group) best.push_back({i->x, i->y});
            }
        }
        return best;
    }

    // One action; its description for the replay log. While the board is busy a booster comes
    // more often: the tools have no busy rule of their own.
    std::string Act(bool busy) {
        const int roll = busy && Rand(0, 100) < 30 ? 95 : Rand(0, 100);
        std::ostringstream what;
        if (roll < 15) {
            auto [x, y] = RandomCellOf(LargestGroup());
            what << "tap largest group " << x << "," << y << " -> " << PlayerTap(x, y);
        } else if (roll < 55) {
            auto [x, y] = RandomCellOf(CellsWhere([this](const Item& i) { return InGroup(i); }));
            what << "tap group " << x << "," << y << " -> " << PlayerTap(x, y);
        } else if (roll < 67) {
            auto [x, y] = RandomCellOf(CellsWhere([](const Item& i) { return IsSpecialType(i.itemType) || IsComboType(i.itemType); }));
            what << "tap special " << x << "," << y << " -> " << PlayerTap(x, y);
        } else if (roll < 77) {
            auto [x, y] = RandomCellOf(CellsWhere([](const Item& i) { return !i.isBlock() && !IsSpecialType(i.itemType); }));
            what << "tap obstacle " << x << "," << y << " -> " << PlayerTap(x, y);
        } else if (roll < 85) {
            const int x = Rand(0, grid->gridWidth), y = Rand(0, grid->gridHeight);
            what << "tap cell " << x << "," << y << " -> " << PlayerTap(x, y);
        } else if (roll < 88) {
            // A busy piece asked directly, past the picker: it must refuse and change nothing.
            auto [x, y] = RandomCellOf(CellsWhere([](const Item& i) { return i.isLocked(); }));
            Item* piece = At(x, y);
            if (piece && piece->isLocked()) {
                const bool moved = piece->OnClick();
                what << "poke busy " << ItemTypeName(piece->itemType) << " " << x << "," << y << " -> " << moved;
                if (moved) faults.push_back("a busy " + ItemTypeName(piece->itemType) + " took a tap");
            } else {
                what << "poke busy: none";
            }
        } else {
            const int x = Rand(0, grid->gridWidth), y = Rand(0, grid->gridHeight);
            switch (Rand(0, 4)) {
                case 0: what << "hammer " << x << "," << y << " -> " << grid->CreateHammer(x, y, {2, 12, 0}); break;
                case 1: what << "anvil " << x << "," << y << " -> " << grid->CreateAnvil(x, y); break;
                case 2: what << "glove " << x << "," << y << " -> " << grid->CreateBoxingGlove(x, y, -3); break;
                default: what << "dice -> " << grid->CreateDice(x, y); break;
            }
        }
        return what.str();
    }

    // ---- at rest ----

    bool SettleQuietly() {
        const double until = Now() + kSettleMs / 1000.0;
        Frame();
        while (Now() < until) {
            if (!grid->processingItems && grid->IsBoardUnlocked() && !grid->HasAnyWaitingItemForUnlockBoard() &&
                world->tweens().activeCount() == 0)
                return true;
            Frame();
        }
        return false;
    }

    void CheckAtRest() {
        if (!grid->IsBoardUnlocked()) faults.push_back("the board stays locked");
        if (grid->HasAnyWaitingItemForUnlockBoard()) faults.push_back("a piece still waits for the unlock");
        if (world->tweens().activeCount() != 0) faults.push_back("a tween still runs");
        if (!faults.empty()) return;

        // Pieces and cells.
        std::unordered_set<const Item*> onBoard;
        int footprint = 0;
        for (const auto& r : grid->gridItems) {
            const Item* i = r.get();
            if (!i) {
                faults.push_back("a gone piece on the board's list");
                continue;
            }
            const std::string name = ItemTypeName(i->itemType) + " at " + std::to_string(i->x) + "," + std::to_string(i->y);
            if (!onBoard.insert(i).second) faults.push_back(name + " is on the list twice");
            if (i->isSuspended || i->IsGone()) faults.push_back(name + " is listed but suspended or gone");
            if (!i->IsShown()) faults.push_back(name + " is listed but hidden");
            if (i->lockCount != 0) faults.push_back(name + " is locked");
            if (!i->fillSpace) continue;
            footprint += i->width * i->height;
            for (int dx = 0; dx < i->width; ++dx)
                for (int dy = 0; dy < i->height; ++dy)
                    if (At(i->x + dx, i->y + dy) != i) faults.push_back(name + " does not own its cell +" + std::to_string(dx) + ",+" + std::to_string(dy));
        }
        int filled = 0;
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y) {
                const Item* c = At(x, y);
                if (!c) continue;
                ++filled;
                if (!onBoard.count(c)) faults.push_back("cell " + std::to_string(x) + "," + std::to_string(y) + " holds a " + ItemTypeName(c->itemType) + " that left the board");
            }
        if (filled != footprint)
            faults.push_back("pieces cover " + std::to_string(footprint) + " cells but " + std::to_string(filled) + " are filled");

        // The reuse pool.
        std::unordered_set<const Item*> pooled;
        for (const auto* lists : {&grid->itemFactory->itemsCache, &grid->itemFactory->itemsReadyToCache})
            for (const auto& [type, list] : *lists)
                for (const auto& ref : list) {
                    const Item* i = ref.get();
                    if (!i || i->IsGone()) {
                        faults.push_back("a destroyed " + ItemTypeName(type) + " in the pool");
                        continue;
                    }
                    if (!i->isSuspended || i->IsShown() || i->lockCount) faults.push_back("a pooled " + ItemTypeName(type) + " is not idle");
                    if (onBoard.count(i)) faults.push_back("a pooled " + ItemTypeName(type) + " is on the board");
                    if (!pooled.insert(i).second) faults.push_back("a " + ItemTypeName(type) + " is pooled twice");
                }

        // Nothing left for a pass to do.
        for (const std::string& cell : FillableEmptyCells()) faults.push_back("empty cell " + cell);
        if (faults.empty()) {
            auto pass = grid->RepositionItems();
            if (pass.isCompleted() && pass.result()) faults.push_back("a pass at rest still moved or made pieces");
        }

        // Goals move only by what was collected.
        for (const auto& g : grid->goals) {
            auto last = lastGoalCounts.find(g.itemType);
            if (last != lastGoalCounts.end() && g.count < last->second) faults.push_back("goal " + ItemTypeName(g.itemType) + " shrank");
        }
        for (const auto& [key, reached] : grid->reachedGoals) {
            auto last = lastReached.find(key);
            const int before = last == lastReached.end() ? 0 : last->second;
            const int events = collectedSinceCheck.count(key) ? collectedSinceCheck.at(key) : 0;
            if (reached < 0 || reached < before) faults.push_back("goal " + ItemTypeName(key) + " went back");
            else if (reached - before != events)
                faults.push_back("goal " + ItemTypeName(key) + " moved by " + std::to_string(reached - before) + " for " + std::to_string(events) + " collected");
        }
        RememberGoals();
    }

    std::string Where(int action) const {
        return "level " + std::to_string(run.level) + " seed " + std::to_string(run.seed) + " action " + std::to_string(action);
    }
    std::string Replay(int action) const {
        return "replay: board_soak --level " + std::to_string(run.level) + " --seed " + std::to_string(run.seed) + " --until " +
               std::to_string(action) + " --verbose";
    }
    std::string Board() const {
        std::ostringstream s;
        for (int y = grid->gridHeight - 1; y >= 0; --y) {
            for (int x = 0; x < grid->gridWidth; ++x) s << (x ? " " : "") << TypeAt(x, y);
            s << "\n";
        }
        return s.str();
    }

    SoakRun run{};
    std::string levelText;
    std::mt19937 rng;
    std::vector<std::string> faults;
    std::map<ItemType, int> lastReached, lastGoalCounts, collectedSinceCheck;
};

TEST_P(BoardSoak, RandomPlayKeepsTheBoardWhole) {
    const SoakOptions& o = Options();
    LoadLevel();
    if (!SettleQuietly()) FAIL() << Where(0) << ": the loaded level does not settle";
    CheckAtRest();
    ASSERT_TRUE(faults.empty()) << Where(0) << ": " << Join(faults);
    const int total = o.until ? o.until : o.actions;
    int reloads = 0;
    for (int action = 1; action <= total; ++action) {
        std::string what = Act(false);
        // Now and then the player goes on while pieces still fall or an effect runs.
        for (int extra = 0; extra < 2 && Rand(0, 100) < 35; ++extra) {
            const int frames = Rand(0, 60);
            for (int f = 0; f < frames; ++f) Frame();
            what += " | after " + std::to_string(frames) + " frames: " + Act(true);
        }
        if (o.verbose) std::cout << Where(action) << ": " << what << "\n";
        if (!SettleQuietly()) faults.push_back("the board did not settle within 30 s");
        if (faults.empty()) CheckAtRest();
        if (!faults.empty()) {
            FAIL() << Where(action) << ": " << Join(faults) << "\nlast action: " << what << "\nboard (top row first):\n"
                   << Board() << Replay(action);
        }
        if (o.verbose && action == total) std::cout << Board();
        // A board without a move, or a level played out, starts again.
        if (Count("nomove") > 0 || grid->AreGoalsCompleted()) {
            events.clear();
            ++reloads;
            LoadLevel();
            if (!SettleQuietly()) FAIL() << Where(action) << ": the reloaded level does not settle";
            CheckAtRest();
        }
    }
    RecordProperty("reloads", reloads);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BoardSoak, ::testing::ValuesIn(Runs()), RunName);

}  // namespace
}  // namespace Quorvel::testing

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    auto& o = Quorvel::testing::Options();
    // The sanitizer build's test definition sets a smaller count; an argument still wins.
    if (const char* env = std::getenv("QUORVEL_SOAK_ACTIONS"); env && *env) o.actions = std::atoi(env);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> int { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--level") o.level = next();
        else if (a == "--seed") o.seed = next();
        else if (a == "--actions") o.actions = next();
        else if (a == "--until") o.until = next();
        else if (a == "--verbose") o.verbose = true;
        else {
            std::cerr << "unknown argument " << a
                      << "\nusage: board_soak [--level N] [--seed S] [--actions N] [--until A] [--verbose] [gtest flags]\n";
            return 2;
        }
    }
    // A replay runs only its own level and seed.
    if (o.level || o.seed)
        GTEST_FLAG_SET(filter, "*/level" + (o.level ? std::to_string(o.level) : std::string("*")) + "_seed" +
                                   (o.seed ? std::to_string(o.seed) : std::string("*")));
    engine::Log::SetEnabled(false);
    return RUN_ALL_TESTS();
}
