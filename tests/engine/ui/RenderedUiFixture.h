#pragma once
// UiFixture drawing into a small headless device, with pixel read-back.
#include <SDL.h>

#include <memory>

#include "UiFixture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"

namespace engine::testing {

struct Rgba {
    int r, g, b, a;
};

class RenderedUiFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        device = RenderDevice::CreateHeadless(216, 384);  // a fifth of a pixel per canvas unit
        ASSERT_NE(device, nullptr);
        pipeline.Install(world, *device);
        pipeline.fallbackBackground = Color{0, 0, 0, 1};
    }
    void TearDown() override {
        pipeline.Uninstall();
        UiFixture::TearDown();
    }
    // Draws a frame and reads one pixel.
    Rgba PixelAt(Vec2 screen) {
        SDL_Rect r{static_cast<int>(screen.x), static_cast<int>(screen.y), 1, 1};
        uint8_t p[4] = {};
        SDL_RenderReadPixels(device->sdl(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixel at a canvas point, of the frame drawn last.
    Rgba CanvasPixel(Vec2 canvasPoint) { return PixelAt(ScreenAt(canvasPoint)); }

    std::unique_ptr<RenderDevice> device;
    RenderPipeline pipeline;
};

}  // namespace engine::testing
