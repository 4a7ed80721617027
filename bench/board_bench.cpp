// The board's hot paths on a 9 x 9 board: the group search behind a tap, one processing pass on a
// settled board and on one with 20 empty cells, the possible-move check, and loading a level file.
// Each should stay well under 50 microseconds, so a whole settling cascade costs a fraction of a
// 120 fps frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSetup.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/board/LevelInfo.h"
#include "game/board/pieces/Item_SimpleBlock.h"

namespace {

using namespace Quorvel;

std::string Level9x9(const std::vector<int>& cells) {
    std::string text = R"({"level":30,"width":9,"height":9,"moves":30,"points":[1,2,3],"cells":[)";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(cells[i]);
    }
    return text + "]}";
}

// A stepped world holding one board.
struct Bench {
    Bench() {
        engine::Log::SetEnabled(false);
        world.time().setMaximumDeltaTime(100);
        world.scenes().Register("Board", [](engine::Scene&) {});
        world.scenes().LoadScene("Board");
        grid = &BoardSetup::Build(world.CreateObject("Board"), GameConfig{});
    }
    void Load(const std::string& text) { grid->LoadLevel(30, *engine::codec::ParseJson(text)); }
    void Settle() {
        for (int i = 0; i < 2000; ++i) {
            world.Step(1.0 / 120);
            if (!grid->processingItems && grid->IsBoardUnlocked() && world.tweens().activeCount() == 0) return;
        }
    }
    engine::World world;
    ItemGrid* grid = nullptr;
};

// A tap anywhere on a settled random board: the search from each of the 81 cells in turn (goal:
// under 0.3 us).
void BM_GroupSearchFromATap(benchmark::State& state) {
    Bench b;
    BoardRandom::Seed(11);
    b.Load(Level9x9(std::vector<int>(81, 0)));
    b.Settle();
    std::vector<Item_SimpleBlock*> blocks;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (auto* block = dynamic_cast<Item_SimpleBlock*>(b.grid->GetCell(x, y)->content())) blocks.push_back(block);
    size_t next = 0, members = 0, searches = 0;
    for (auto _ : state) {
        auto group = blocks[next]->GetSameColorAround();
        members += group.size();
        ++searches;
        next = (next + 1) % blocks.size();
        benchmark::DoNotOptimize(group.data());
    }
    state.counters["mean_group"] = static_cast<double>(members) / static_cast<double>(searches);
}
BENCHMARK(BM_GroupSearchFromATap);

// The largest group the board can hold: all 81 blocks one colour.
void BM_GroupSearchWholeBoard(benchmark::State& state) {
    Bench b;
    b.Load(Level9x9(std::vector<int>(81, 2)));
    auto* block = dynamic_cast<Item_SimpleBlock*>(b.grid->GetCell(4, 4)->content());
    for (auto _ : state) {
        auto group = block->GetSameColorAround();
        benchmark::DoNotOptimize(group.data());
    }
}
BENCHMARK(BM_GroupSearchWholeBoard);

// The largest board a level may have, 20 x 13, all one colour: the search stays linear in the
// group (goal: under 5 us).
void BM_GroupSearchWholeBoard20x13(benchmark::State& state) {
    Bench b;
    std::string text = R"({"level":30,"width":20,"height":13,"moves":30,"points":[1,2,3],"cells":[)";
    for (int i = 0; i < 20 * 13; ++i) text += i ? ",2" : "2";
    b.Load(text + "]}");
    auto* block = dynamic_cast<Item_SimpleBlock*>(b.grid->GetCell(10, 6)->content());
    size_t members = 0;
    for (auto _ : state) {
        auto group = block->GetSameColorAround();
        members = group.size();
        benchmark::DoNotOptimize(group.data());
    }
    state.counters["group"] = static_cast<double>(members);
}
BENCHMARK(BM_GroupSearchWholeBoard20x13);

void BM_PassOnASettledBoard(benchmark::State& state) {
    Bench b;
    BoardRandom::Seed(12);
    b.Load(Level9x9(std::vector<int>(81, 0)));
    b.Settle();
    for (auto _ : state) {
        b.grid->processingItems = true;
        b.grid->LateUpdate();
    }
}
BENCHMARK(BM_PassOnASettledBoard);

// Twenty cells spread over the board, as a few blasts leave them: the pass lets the pieces above
// fall and drops twenty new ones in.
void SuspendTwenty(ItemGrid& grid) {
    for (int i = 0; i < 20; ++i)
        if (Item* p = grid.GetCell((i * 4) % 9, (i * 7) % 9)->content()) p->Suspend();
}

// In play: the pieces taken off two seconds earlier wait in the reuse pool.
void BM_PassWithTwentyEmptyCells(benchmark::State& state) {
    Bench b;
    BoardRandom::Seed(13);
    b.Load(Level9x9(std::vector<int>(81, 0)));
    b.Settle();
    for (int warm = 0; warm < 3; ++warm) {
        SuspendTwenty(*b.grid);
        b.Settle();
        for (int f = 0; f < 260; ++f) b.world.Step(1.0 / 120);
    }
    for (auto _ : state) {
        state.PauseTiming();
        SuspendTwenty(*b.grid);
        state.ResumeTiming();
        b.grid->LateUpdate();
        state.PauseTiming();
        b.Settle();
        for (int f = 0; f < 260; ++f) b.world.Step(1.0 / 120);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PassWithTwentyEmptyCells)->Iterations(200);

// Right after loading: the pool is empty and every new piece is built from its template.
void BM_PassWithTwentyEmptyCellsColdPool(benchmark::State& state) {
    Bench b;
    BoardRandom::Seed(13);
    const std::string level = Level9x9(std::vector<int>(81, 0));
    for (auto _ : state) {
        state.PauseTiming();
        b.Load(level);
        b.Settle();
        SuspendTwenty(*b.grid);
        state.ResumeTiming();
        b.grid->LateUpdate();
    }
}
BENCHMARK(BM_PassWithTwentyEmptyCellsColdPool)->Iterations(200);

void BM_PossibleMoveCheck(benchmark::State& state) {
    Bench b;
    // A checker of two colours has no move: the check scans the whole board.
    std::vector<int> cells;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) cells.push_back((x + y) % 2 ? 2 : 3);
    b.Load(Level9x9(cells));
    for (auto _ : state) benchmark::DoNotOptimize(b.grid->CheckIfHasAnyMove());
}
BENCHMARK(BM_PossibleMoveCheck);

void BM_LoadLevelFile(benchmark::State& state) {
    Bench b;
    const auto read = engine::AssetFolder::ReadText("levels/level_009.json");
    if (!read.ok) {
        state.SkipWithError(read.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto json = engine::codec::ParseJson(read.text);
        b.grid->LoadLevel(9, *json);
        state.PauseTiming();
        b.world.Step(1.0 / 120);  // the previous board's objects go at the end of a frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevelFile)->Iterations(300);

// The text part of loading alone: parsing the file and mapping it onto the level record.
void BM_ReadLevelRecord(benchmark::State& state) {
    const auto read = engine::AssetFolder::ReadText("levels/level_009.json");
    for (auto _ : state) {
        auto json = engine::codec::ParseJson(read.text);
        LevelInfo info = LevelInfo::FromJson(*json, 9);
        benchmark::DoNotOptimize(info.cells.data());
    }
}
BENCHMARK(BM_ReadLevelRecord);

}  // namespace

BENCHMARK_MAIN();
