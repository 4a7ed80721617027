#pragma once
// A world drawn into a small headless device, with pixels read back for assertions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::rendertest {

inline bool SameColor(SDL_Color a, SDL_Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline SDL_Color PixelOf(const SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
    const uint8_t* p = row + x * 4;  // RGBA32 byte order
    return {p[0], p[1], p[2], p[3]};
}

inline SDL_Color Sdl(Color c) {
    return {static_cast<uint8_t>(c.r * 255 + 0.5f), static_cast<uint8_t>(c.g * 255 + 0.5f),
            static_cast<uint8_t>(c.b * 255 + 0.5f), 255};
}

inline std::string Describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// 64 x 64 pixels; the camera at the origin sees 4 x 4 world units, so a unit is 16 pixels and the
// world origin is the pixel (32, 32).
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    static constexpr Color kBackground = Color::RGBA8(10, 20, 30);

    void SetUp() override {
        world.scenes().Register("Main", [](Scene&) {});
        world.scenes().LoadScene("Main");
        device = RenderDevice::CreateHeadless(kSize, kSize);
        ASSERT_NE(device, nullptr);
        pipeline.Install(world, *device);
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->orthographicSize = 2;
        camera->backgroundColor = kBackground;
    }
    void TearDown() override {
        pipeline.Uninstall();
        Screen::Reset();
    }

    // A white square tinted `tint`, `size` world units wide, centred at (x, y).
    SpriteRenderer& Square(GameObject& go, Color tint, int order = 0, float size = 2, float x = 0, float y = 0) {
        go.transform().setPosition({x, y, 0});
        auto& r = go.AddComponent<SpriteRenderer>(SpriteAtlas::Get("white"), order);
        r.color = tint;
        r.size = Vec2{size, size};
        return r;
    }
    SpriteRenderer& Square(const char* name, Color tint, int order = 0, float size = 2, float x = 0, float y = 0) {
        return Square(world.CreateObject(name), tint, order, size, x, y);
    }

    // What the last drawn frame shows at a pixel.
    SDL_Color Pixel(int x, int y) {
        auto frame = device->ReadPixels();
        return frame ? PixelOf(*frame, x, y) : SDL_Color{0, 0, 0, 0};
    }
    void Frame() { world.Step(1.0 / 60); }

    World world;
    std::unique_ptr<RenderDevice> device;
    RenderPipeline pipeline;
    Camera* camera = nullptr;
};

}  // namespace engine::rendertest
