#pragma once
// Draws the world each frame: clears to the main camera's background, draws every renderer in
// order, lets the overlay (UI canvases) draw on top, then presents. Install connects it to the
// world's render phase until Uninstall or the pipeline's end; the world and the device must stay
// alive while it is installed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Renderer;
class World;

class RenderPipeline {
public:
    RenderPipeline() = default;
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // Draws into device on every world.onRender; makes this pipeline and device current, and keeps
    // Screen at the device's size.
    void Install(World& world, RenderDevice& device);
    void Uninstall();
    // The pipeline installed last (nullptr when none).
    static RenderPipeline* Current();

    // Draws and presents one frame now, without stepping the world.
    void Render();

    // Saves the next drawn frame as PNG (taken after the overlay, before present).
    void CaptureNextFrame(std::string path);
    // Captures that could not be written so far.
    int failedCaptures() const { return failedCaptures_; }

    // Raised after the world renderers, before present: UI canvases draw here.
    Event<RenderDevice&> overlay;

    // Used when no camera is enabled (the world renderers are then skipped).
    Color fallbackBackground = Color::RGBA8(0, 0, 0);

    int64_t framesDrawn() const { return framesDrawn_; }
    int lastFrameDrawCalls() const { return lastDrawCalls_; }
    int lastFrameRenderers() const { return lastRenderers_; }

    // The world renderers in draw order (active and enabled ones only).
    static std::vector<Renderer*> CollectRenderers(World& world);

private:
    World* world_ = nullptr;
    RenderDevice* device_ = nullptr;
    Connection connection_;
    std::vector<std::string> captures_;
    int failedCaptures_ = 0;
    int64_t framesDrawn_ = 0;
    int lastDrawCalls_ = 0;
    int lastRenderers_ = 0;
};

}  // namespace engine
