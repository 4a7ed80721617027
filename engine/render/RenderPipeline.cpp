/*
 * Ties a world's render event to a device and turns each raise into one presented frame.
 * Installing stores both pointers and connects a callback that runs the draw step; that step
 * gathers the renderers afresh, so nothing about the scene is kept between frames. A file-wide
 * pointer records the pipeline installed last.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

RenderPipeline* g_current = nullptr;

// Pre-order walk: an inactive object ends the descent, so its whole subtree is left out even where
// children are active themselves.
void Collect(GameObject& go, std::vector<Renderer*>& out) {
    if (!go.activeSelf()) return;
    for (auto& c : go.components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->enabled() && !r->IsDestroying()) out.push_back(r);
    for (size_t i = 0; i < go.childCount(); ++i) Collect(*go.child(i), out);
}

}  // namespace

RenderPipeline::~RenderPipeline() { Uninstall(); }

RenderPipeline* RenderPipeline::Current() { return g_current; }

void RenderPipeline::Install(World& world, RenderDevice& device) {
    // Drops an earlier connection first, so installing twice does not draw each frame twice.
    Uninstall();
    world_ = &world;
    device_ = &device;
    connection_ = world.onRender.Connect([this] { Render(); });
    g_current = this;
    RenderDevice::SetCurrent(&device);
    Screen::SetSize(device.width(), device.height());
}

void RenderPipeline::Uninstall() {
    connection_.Disconnect();
    // A pipeline installed later stays current when an older one is removed.
    if (g_current == this) g_current = nullptr;
    if (device_ && RenderDevice::Current() == device_) RenderDevice::SetCurrent(nullptr);
    world_ = nullptr;
    device_ = nullptr;
}

// Orders 1, 0, 1 for A, B, C come out as B, A, C. The pointers are non-owning.
std::vector<Renderer*> RenderPipeline::CollectRenderers(World& world) {
    std::vector<Renderer*> out;
    for (Scene* s : world.scenes().AllScenes())
        for (GameObject* root : s->GetRootGameObjects()) Collect(*root, out);
    // Stable: equal sorting orders keep hierarchy order.
    std::stable_sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void RenderPipeline::CaptureNextFrame(std::string path) { captures_.push_back(std::move(path)); }

void RenderPipeline::Render() {
    if (!world_ || !device_) return;
    RenderDevice& device = *device_;
    // A window can be resized between frames; layout follows the real drawing size.
    int w = device.width(), h = device.height();
    if (w != Screen::width() || h != Screen::height()) Screen::SetSize(w, h);

    Camera* camera = Camera::main();
    device.BeginFrame(camera ? camera->backgroundColor : fallbackBackground);
    lastRenderers_ = 0;
    // Without a camera the overlay and captures still run, over the fallback colour.
    if (camera) {
        RenderContext ctx{device, *camera};
        for (Renderer* r : CollectRenderers(*world_)) {
            r->Draw(ctx);
            ++lastRenderers_;
        }
    }
    overlay.Raise(device);
    for (const std::string& path : captures_)
        if (!device.SavePng(path)) ++failedCaptures_;
        else Log::Info("screenshot written to " + path);
    // Failed captures are counted but not retried.
    captures_.clear();
    lastDrawCalls_ = device.drawCalls();
    device.Present();
    ++framesDrawn_;
}

}  // namespace engine
