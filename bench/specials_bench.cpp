// The heaviest frames of the game: a rainbow (two disco balls) clearing a full 9 x 9 board, and a
// bomb-disco combo turning a dozen blocks into bombs that then go off. Each iteration plays the
// whole effect from the tap until the board is at rest, one 120 fps frame at a time, headless
// (board logic, tasks and tweens; nothing is drawn), and reports its worst frame as the
// iteration's time; the median over repetitions is the figure to read, since a single worst frame
// on a busy machine is often the scheduler's. Counters: the worst frame over all iterations, the
// mean frame and the worst frame's share of the 8.33 ms frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSetup.h"
#include "game/board/Item.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/board/helps/BoosterCatalogue.h"
#include "game/board/pieces/SpecialPieceCatalogue.h"
#include "game/shell/ObjectsPool.h"

namespace {

using namespace Quorvel;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 120;
constexpr double kBudgetMs = 1000.0 / 120;

std::string Level(const std::vector<int>& cells) {
    std::string text = R"({"width":9,"height":9,"moves":20,"points":[1,2,3],"cells":[)";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(cells[i]);
    }
    return text + "]}";
}

// A headless match board with the real pieces, loaded and settled.
struct Board {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    ItemGrid* grid = nullptr;

    explicit Board(const std::string& level) {
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        BoardRandom::SetClockSeedSource([] { return 12345u; });
        BoardRandom::Seed(7);
        ObjectsPool::Clear();
        world->scenes().Register("Board", [](engine::Scene&) {});
        world->scenes().LoadScene("Board");
        grid = &BoardSetup::Build(world->CreateObject("Board"), GameConfig{});
        SpecialPieceCatalogue::Register(world->templates(), *grid->itemFactory);
        BoosterCatalogue::Register(world->templates(), *grid->itemFactory);
        grid->LoadLevel(1, *engine::codec::ParseJson(level));
        Settle();
    }
    ~Board() {
        world.reset();
        ObjectsPool::Clear();
    }
    bool AtRest() const {
        return !grid->processingItems && grid->IsBoardUnlocked() && world->tweens().activeCount() == 0;
    }
    void Settle() {
        for (int i = 0; i < 120 * 30 && !(i > 0 && AtRest()); ++i) world->Step(kFrame);
    }
    bool Tap(int x, int y) {
        Item* piece = grid->GetCell(x, y)->content();
        return piece && piece->OnClick();
    }
};

struct Frames {
    double worstMs = 0, totalMs = 0;
    int count = 0;
};

// Plays from the tap (counted in the first frame, as the match controller taps during a frame)
// until the board has been at rest for 2 s (the rocket halves go back to the pool by then).
Frames Play(Board& board, int tapX, int tapY, bool& tapped) {
    Frames f;
    int restFrames = 0;
    for (int i = 0; i < 120 * 40 && restFrames < 240; ++i) {
        const auto t0 = Clock::now();
        if (i == 0) tapped = board.Tap(tapX, tapY);
        board.world->Step(kFrame);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        f.worstMs = std::max(f.worstMs, ms);
        f.totalMs += ms;
        ++f.count;
        restFrames = board.AtRest() ? restFrames + 1 : 0;
    }
    return f;
}

void Run(benchmark::State& state, const std::string& level, int tapX, int tapY) {
    engine::Log::SetEnabled(false);
    double worst = 0, total = 0;
    int frames = 0, specials = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>(level);
        board->grid->onItemCreated.Connect(board->grid, [&specials](ItemType t) { specials += IsSpecialType(t); });
        state.ResumeTiming();
        bool tapped = false;
        const Frames f = Play(*board, tapX, tapY, tapped);
        if (!tapped) state.SkipWithError("the tap did nothing");
        state.SetIterationTime(f.worstMs / 1000.0);
        worst = std::max(worst, f.worstMs);
        total += f.totalMs;
        frames += f.count;
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
    state.counters["frames"] = frames / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["budget_pct"] = 100 * worst / kBudgetMs;
    // Specials the effect put on the board (the combo's bombs), per play.
    state.counters["placed"] = specials / std::max<double>(1, static_cast<double>(state.iterations()));
    engine::Log::SetEnabled(true);
}

// Two disco balls side by side in the middle of a 9 x 9 board of blocks.
void BM_RainbowOnAFullBoard(benchmark::State& state) {
    std::vector<int> cells(81, 0);
    cells[4 * 9 + 4] = 11;
    cells[5 * 9 + 4] = 12;
    Run(state, Level(cells), 4, 4);
}
BENCHMARK(BM_RainbowOnAFullBoard)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A red disco ball and a bomb; exactly twelve reds, spread so that several bombs chain.
void BM_DiscoBombComboWithADozenBombs(benchmark::State& state) {
    const int others[] = {2, 4, 5, 6};
    std::vector<int> cells(81);
    for (int i = 0; i < 81; ++i) cells[static_cast<size_t>(i)] = others[(i * 7 + i / 9) % 4];
    const int reds[12][2] = {{0, 8}, {2, 8}, {4, 8}, {6, 8}, {8, 8}, {1, 6}, {3, 6}, {5, 6}, {7, 6}, {0, 2}, {4, 1}, {8, 2}};
    for (const auto& r : reds) cells[static_cast<size_t>(r[0] * 9 + r[1])] = 3;
    cells[4 * 9 + 4] = 12;
    cells[5 * 9 + 4] = 10;
    Run(state, Level(cells), 4, 4);
}
BENCHMARK(BM_DiscoBombComboWithADozenBombs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
