// The SDK bridge's two paths across threads:
//   - events from 8 SDK threads through the listener proxy, the dispatcher's queue, the frame's
//     drain and the bridge's handlers (goal: a million events a second);
//   - a blocking snapshot request from an SDK thread while the main thread runs frames at 120 fps
//     (goal: answered within one frame, 8 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/JavaInterop.h"
#include "engine/platform/Log.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/YaravoSdkKelm.h"
#include "sdk/YaravoSdkSnapshotProvider.h"

namespace {

using namespace YaravoSDK;
using engine::java::JavaArgs;
using engine::java::JavaRef;
using engine::java::JavaValue;

// A bridge class that keeps the proxies the bridge hands it.
class CapturingBridge final : public engine::java::JavaObject {
public:
    std::string_view className() const override { return YaravoSdkKelm::BridgeClass; }
    // Keeps the object passed as the first argument of the two methods the benchmarks need and
    // answers every call with an empty value. Both named methods must arrive with at least one
    // argument.
    JavaValue Invoke(std::string_view method, JavaArgs args) override {
        if (method == "attachKelm") listener = args[0].AsObject();
        if (method == "setSnapshotProvider") provider = args[0].AsObject();
        return {};
    }
    JavaRef listener, provider;
};

// Hands back the same fixed text each time, so the request timings hold the wait for the main
// thread and almost no building work.
class FixedProvider : public YaravoSdkSnapshotProvider {
public:
    std::optional<std::string> BuildSnapshot() override { return snapshot; }
    void ApplySnapshot(const std::optional<std::string>&) override {}
    std::string snapshot = R"({"schemaVersion":2,"resources":{"1":120,"2":5}})";
};

struct Bridge {
    Bridge() {
        engine::Log::SetEnabled(false);
        world.scenes().Register("Main", [](engine::Scene&) {});
        world.scenes().LoadScene("Main");
        // The factory captures this, so the registration must not outlive the object; the
        // destructor removes it.
        engine::java::ClassRegistry::Register(YaravoSdkKelm::BridgeClass, [this](JavaArgs) {
            bridge = std::make_shared<CapturingBridge>();
            return bridge;
        });
        // The bridge state is static and the benchmark library may run a function more than once
        // per process, so each run resets it before initializing.
        YaravoSdkKelm::ResetForColdStart();
        YaravoSdkKelm::Initialize("{}");
        YaravoSdkKelm::SetSnapshotProvider(provider);
    }
    ~Bridge() {
        YaravoSdkKelm::ResetForColdStart();
        engine::java::ClassRegistry::Unregister(YaravoSdkKelm::BridgeClass);
    }
    // Declared first, so it is destroyed last, after the bridge and the provider.
    engine::World world;
    std::shared_ptr<CapturingBridge> bridge;
    std::shared_ptr<FixedProvider> provider = std::make_shared<FixedProvider>();
};

void BM_EventsFromEightThreads(benchmark::State& state) {
    constexpr int kThreads = 8;
    const int perThread = static_cast<int>(state.range(0));
    Bridge b;
    std::atomic<int64_t> handled{0};
    int dummy = 0;
    SdkEventHandler counter(&dummy, [&](const std::string&, const std::string&) {
        handled.fetch_add(1, std::memory_order_relaxed);
    });
    // OnEvent is static while the handler refers to locals of this function, so it has to be
    // removed again before they go out of scope.
    YaravoSdkKelm::OnEvent += counter;
    const std::string payload = R"({"state":"IDLE","errorCode":""})";
    int64_t total = 0;
    for (auto _ : state) {
        // No event of the previous iteration can still arrive here, since that iteration counted
        // all of its events before it ended.
        handled = 0;
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t)
            producers.emplace_back([&] {
                for (int i = 0; i < perThread; ++i)
                    b.bridge->listener->Call("onKelmEvent", {JavaValue("CloudSyncStateChanged"), JavaValue(payload)});
            });
        // With the registered argument this is 8 * 25000 = 200000 events per iteration.
        const int64_t want = int64_t(kThreads) * perThread;
        while (handled.load(std::memory_order_relaxed) < want) b.world.Step(1.0 / 120);
        for (auto& p : producers) p.join();
        total += want;
    }
    YaravoSdkKelm::OnEvent -= counter;
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_EventsFromEightThreads)->Arg(25000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotRoundTripAt120Fps(benchmark::State& state) {
    Bridge b;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 120));
    // Only the SDK thread appends, and the main thread reads after the join, so no lock is needed.
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        // The SDK thread asks for snapshots one after another, at random points of the frame.
        std::thread sdk([&] {
            for (int i = 0; i < 60; ++i) {
                // The waits run 1000, 3371, 5742, 1113 microseconds and so on, always under 8 ms
                // and the same in every iteration.
                std::this_thread::sleep_for(std::chrono::microseconds(1000 + (i * 2371) % 7000));
                const auto start = Clock::now();
                auto answer = b.bridge->provider->CallString("buildSnapshot");
                latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                benchmark::DoNotOptimize(answer);
            }
            // Set only after the last answer, because the main thread must keep stepping while a
            // request waits on it.
            done = true;
        });
        auto next = Clock::now();
        while (!done) {  // the frame loop, paced as the game paces it
            b.world.Step(1.0 / 120);
            // The deadline advances from the previous deadline, not from the current time, so one
            // long step does not shift the later frames.
            next += frame;
            std::this_thread::sleep_until(next);
        }
        sdk.join();
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    // Three iterations of 60 requests give 180 samples: 0.50 picks index 90 and 0.99 picks 178.
    // The list must not be empty, or size() - 1 wraps around.
    auto at = [&](double q) { return latenciesMs[std::min(latenciesMs.size() - 1, size_t(q * latenciesMs.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = latenciesMs.back();
    state.counters["requests"] = double(latenciesMs.size());
}
BENCHMARK(BM_SnapshotRoundTripAt120Fps)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
