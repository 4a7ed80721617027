// Frame-loop costs at the scale of a busy board: tasks waiting on delays, component updates and
// step routines. Each iteration is one World::Step; items are the tasks, components or routines.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Task.h"

namespace {

using namespace engine;

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60;

void LoadEmptyScene(World& w) {
    w.scenes().Register("Bench", [](Scene&) {});
    w.scenes().LoadScene("Bench");
}

Task<> WaitLong() { co_await Delay(1e12); }

Task<> TickEveryFrame(int64_t& ticks) {
    for (;;) {
        co_await Delay(1);
        ++ticks;
    }
}

// 10 000 tasks parked on delays that are not due: the cost of one scheduler pass over them.
void BM_TasksWaitingOnDelays(benchmark::State& state) {
    World w;
    LoadEmptyScene(w);
    std::vector<Task<>> tasks;
    tasks.reserve(kCount);
    for (int i = 0; i < kCount; ++i) tasks.push_back(WaitLong());
    for (auto _ : state) w.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TasksWaitingOnDelays);

// 10 000 tasks whose 1 ms delay runs out every frame: resume, re-arm, suspend.
void BM_TasksResumedEachFrame(benchmark::State& state) {
    World w;
    LoadEmptyScene(w);
    int64_t ticks = 0;
    std::vector<Task<>> tasks;
    tasks.reserve(kCount);
    for (int i = 0; i < kCount; ++i) tasks.push_back(TickEveryFrame(ticks));
    for (auto _ : state) w.Step(kFrame);
    if (ticks != state.iterations() * kCount) state.SkipWithError("a task missed a frame");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TasksResumedEachFrame);

struct Spinner : Component {
    int64_t* frames = nullptr;
    float angle = 0;
    void Update() override {
        angle += 1.5f;
        ++*frames;
    }
};

// 10 000 components, each with an Update, in 10 000 objects.
void BM_ComponentUpdates(benchmark::State& state) {
    World w;
    LoadEmptyScene(w);
    int64_t frames = 0;
    for (int i = 0; i < kCount; ++i) w.CreateObject("spinner").AddComponent<Spinner>().frames = &frames;
    w.Step(kFrame);  // the first-frame hooks
    frames = 0;
    for (auto _ : state) w.Step(kFrame);
    if (frames != state.iterations() * kCount) state.SkipWithError("an update was skipped");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ComponentUpdates);

struct Host : Component {};

Routine EveryFrame(int64_t& ticks) {
    for (;;) {
        co_await WaitFrame{};
        ++ticks;
    }
}

// 10 000 routines waiting a frame, on 100 components (so the update pass stays small).
void BM_RoutinesWaitingAFrame(benchmark::State& state) {
    World w;
    LoadEmptyScene(w);
    int64_t ticks = 0;
    for (int h = 0; h < 100; ++h) {
        Host& host = w.CreateObject("host").AddComponent<Host>();
        for (int i = 0; i < kCount / 100; ++i) host.StartRoutine(EveryFrame(ticks));
    }
    for (auto _ : state) w.Step(kFrame);
    if (ticks != state.iterations() * kCount) state.SkipWithError("a routine missed a frame");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutinesWaitingAFrame);

}  // namespace

BENCHMARK_MAIN();
