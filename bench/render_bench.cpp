// What drawing a board costs on the software renderer (the headless path tests and screenshots
// use), against the floor of a frame that only clears and presents.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GeneratedArt.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 960, kBoard = 9;

// Seconds per bare frame, measured outside the benchmark loop so the board can report its ratio.
double BareFrameSeconds(engine::RenderDevice& device) {
    constexpr int kFrames = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        device.BeginFrame({0.1f, 0.1f, 0.2f});
        device.Present();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_BareFrame(benchmark::State& state) {
    auto device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    for (auto _ : state) {
        device->BeginFrame({0.1f, 0.1f, 0.2f});
        device->Present();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_Board9x9(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    auto device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    engine::World world;
    world.scenes().Register("Board", [](engine::Scene& s) {
        // Nine cells fill the width with a little margin.
        s.CreateObject("Camera").AddComponent<engine::Camera>().orthographicSize = 9.6f / (2.0f * kWidth / kHeight);
        for (int y = 0; y < kBoard; ++y)
            for (int x = 0; x < kBoard; ++x) {
                engine::Vec3 at{x - (kBoard - 1) / 2.0f, y - (kBoard - 1) / 2.0f, 0};
                auto& cell = s.CreateObject("cell");
                cell.transform().setPosition(at);
                cell.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("cell_bg"), 0);
                auto& block = s.CreateObject("block");
                block.transform().setPosition(at);
                std::string colour = engine::GeneratedArt::kBlockColours[(x * 7 + y * 3) % 6];
                block.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("block_" + colour), 1);
            }
    });
    world.scenes().LoadScene("Board");
    engine::RenderPipeline pipeline;
    pipeline.Install(world, *device);
    pipeline.Render();  // textures made outside the timing

    double bare = BareFrameSeconds(*device);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) pipeline.Render();
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["draw_calls"] = pipeline.lastFrameDrawCalls();
    state.counters["bare_us"] = bare * 1e6;
    state.counters["x_bare"] = perFrame / bare;
}
BENCHMARK(BM_Board9x9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
