// Cost of the tween phase: stepping many live tweens per frame, and making and finishing them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void MakeWorld(engine::World& w) {
    engine::Log::SetEnabled(false);
    w.scenes().Register("Bench", [](engine::Scene&) {});
    w.scenes().LoadScene("Bench");
}

// Live float tweens (endless yoyos, so none ends), one frame per iteration.
void BM_StepLiveFloatTweens(benchmark::State& state) {
    engine::World w;
    MakeWorld(w);
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<float> values(n);
    for (size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        engine::tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + i % 7)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    w.Step(kFrame);  // the frame they were made in
    for (auto _ : state) {
        w.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["live"] = static_cast<double>(w.tweens().activeCount());
}
BENCHMARK(BM_StepLiveFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with a target to resolve and a transform to write: local x moves of as many objects.
void BM_StepLiveMoveTweens(benchmark::State& state) {
    engine::World w;
    MakeWorld(w);
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::GameObject& go = w.CreateObject("piece");
        engine::tween::DoLocalMoveX(go.transform(), 5, 2).SetLoops(-1, engine::LoopType::Yoyo);
    }
    w.Step(kFrame);
    for (auto _ : state) w.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepLiveMoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Make n float tweens and run the frame in which all of them complete (and are freed).
void BM_CreateAndCompleteTweens(benchmark::State& state) {
    engine::World w;
    MakeWorld(w);
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<float> values(n);
    int completed = 0;
    for (auto _ : state) {
        w.Step(kFrame);  // the frame they are made in: a new frame each round
        for (size_t i = 0; i < n; ++i) {
            float* v = &values[i];
            engine::tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f)
                .OnComplete([&completed] { ++completed; });
        }
        w.Step(kFrame);
    }
    if (completed != state.iterations() * state.range(0) || w.tweens().activeCount() != 0)
        state.SkipWithError("not every tween completed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateAndCompleteTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
