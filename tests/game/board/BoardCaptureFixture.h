#pragma once
// What the board picture tests share: a headless 540 x 960 device, a camera framing a 9 x 9
// board, a frame drawn into tests' screenshots folder and read back, and the pixel under a board
// point. Mixed into each piece family's own fixture, which keeps its own way of laying a board.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"

namespace Quorvel::testing {

template <class Base>
class BoardCapture : public Base {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    BoardCapture() {
        device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
        engine::Screen::SetSize(kWidth, kHeight);
        std::filesystem::create_directories(outDir);
    }
    ~BoardCapture() override {
        pipeline.Uninstall();
        engine::Screen::Reset();
    }

    // The main camera over the middle of a 9 x 9 board; made once per test.
    void FrameBoard() {
        if (camera) return;
        engine::GameObject& cam = this->world->CreateObject("Camera");
        cam.setTag(engine::Camera::kMainTag);
        cam.transform().setPosition({4, 4, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 9;
    }
    // Draws the next frame into outDir/name and reads it back.
    std::shared_ptr<SDL_Surface> Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        pipeline.Install(*this->world, *device);
        pipeline.CaptureNextFrame(path);
        this->Frame();
        pipeline.Uninstall();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return device->ReadPixels();
    }
    SDL_Color PixelAt(const SDL_Surface& s, engine::Vec3 world) const {
        const engine::Vec2 p = camera->WorldToScreenPoint(world);
        const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(p.y) * s.pitch;
        const uint8_t* px = row + static_cast<int>(p.x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    static int Distance(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    engine::Camera* camera = nullptr;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";
};

}  // namespace Quorvel::testing
