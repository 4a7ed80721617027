// What the UI adds to a frame on the software renderer: the 9 x 9 board (81 cells + 81 blocks)
// with 50 UI elements over it, and the per-frame UI work without drawing (layout and a raycast).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BoardScene.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

using benchscene::BuildBoard;
using benchscene::kHeight;
using benchscene::kWidth;

// Makes a UI child under parent, then sets its size and its anchored position. The RectTransform
// is used without a null check, so this relies on CreateUiObject having attached one.
engine::GameObject& Ui(engine::GameObject& parent, const char* name, engine::Vec2 pos, engine::Vec2 size) {
    auto& go = engine::CreateUiObject(parent, name);
    auto* rt = go.GetComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

// 50 elements: a top bar of 10 counters (icon + number + plus button = 30), 10 booster buttons
// with labels (20).
void BuildUi(engine::Scene& s) {
    // BM_UiLayoutAndRaycast looks this object up by type and uses it unchecked, so the scene has
    // to contain it.
    s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    auto& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 10; ++i) {
        // The counters run from x = -450 to 450 in steps of 100, and odd ones sit 60 lower so that
        // neighbours are staggered: i = 3 gives x = -150, y = 800.
        float x = -450 + 100.0f * i, y = 860 - 60.0f * (i % 2);
        Ui(canvas, "icon", {x, y}, {48, 48}).AddComponent<engine::Image>().sprite = engine::SpriteAtlas::Get("coin");
        // The label and the plus button are children of the canvas, not of the icon, so their
        // offsets are added to x and y by hand.
        auto& label = Ui(canvas, "count", {x + 10, y - 40}, {90, 40}).AddComponent<engine::Label>();
        label.text = std::to_string(100 * i + 7);
        label.fontSize = 30;
        auto& plus = Ui(canvas, "plus", {x + 35, y}, {32, 32});
        plus.AddComponent<engine::Image>().sprite = engine::SpriteAtlas::Get("plus");
        plus.AddComponent<engine::Button>();
    }
    for (int i = 0; i < 10; ++i) {
        auto& b = Ui(canvas, "booster", {-450 + 100.0f * i, -820}, {96, 120});
        auto& img = b.AddComponent<engine::Image>();
        img.sprite = engine::SpriteAtlas::Get("button_blue");
        img.type = engine::ImageType::Sliced;
        b.AddComponent<engine::Button>();
        // Unlike the counters' labels, this one is a child of its button, so {0, 0} is relative to
        // the button and not to the canvas.
        auto& label = Ui(b, "name", {0, 0}, {90, 40}).AddComponent<engine::Label>();
        label.text = std::to_string(i + 1);
        label.fontSize = 32;
    }
}

// The baseline for BM_BoardPlusUi: the same board and device size without the UI, so the
// difference between the two times is what the UI costs.
void BM_BoardOnly(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    // Declared before the world and the pipeline, so it is destroyed after both of them.
    auto device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    engine::World world;
    world.scenes().Register("Board", BuildBoard);
    world.scenes().LoadScene("Board");
    engine::RenderPipeline pipeline;
    pipeline.Install(world, *device);
    // One untimed render first, so that first-frame work stays out of the measured loop.
    pipeline.Render();
    for (auto _ : state) pipeline.Render();
    state.counters["draw_calls"] = pipeline.lastFrameDrawCalls();
}
BENCHMARK(BM_BoardOnly)->Unit(benchmark::kMicrosecond);

void BM_BoardPlusUi(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    auto device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    engine::World world;
    world.scenes().Register("Board", [](engine::Scene& s) {
        BuildBoard(s);
        BuildUi(s);
    });
    world.scenes().LoadScene("Board");
    engine::RenderPipeline pipeline;
    pipeline.Install(world, *device);
    world.StepFrames(1);  // canvases hook the pipeline; textures and label renders made outside the timing
    for (auto _ : state) pipeline.Render();
    state.counters["draw_calls"] = pipeline.lastFrameDrawCalls();
    // Buttons share an object with their image, so the 50 elements are 30 images and 20 labels.
    state.counters["ui_elements"] = static_cast<double>(world.FindObjectsOfType<engine::Graphic>().size());
}
BENCHMARK(BM_BoardPlusUi)->Unit(benchmark::kMicrosecond);

// The UI's CPU side of a frame with no drawing: a full layout pass and one raycast.
void BM_UiLayoutAndRaycast(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::World world;
    // The scene holds the UI without the board, and both lookups below depend on BuildUi having
    // made their objects.
    world.scenes().Register("Ui", BuildUi);
    world.scenes().LoadScene("Ui");
    auto* events = world.FindObjectOfType<engine::EventSystem>();
    auto* canvas = world.FindObjectOfType<engine::Canvas>();
    for (auto _ : state) {
        // Layout runs before the raycast in each iteration, so the hit test works on rectangles
        // that were just laid out.
        canvas->UpdateLayout();
        benchmark::DoNotOptimize(events->RaycastAll({270, 900}));
    }
}
BENCHMARK(BM_UiLayoutAndRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
