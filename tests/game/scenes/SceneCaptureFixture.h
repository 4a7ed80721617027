#pragma once
// The real game booted headless in a portrait window, with a frame drawn to PNG on request: the
// set-up the scene screenshot tests share. The start-up scene waits for the SDK, so the stand-in
// (when there is one) runs its steps before each frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarChestButton.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/GameLoaderTransition.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel::testing {

class SceneCaptureFixture : public ShellTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    struct NoSdk {};

    SceneCaptureFixture() : sdk(std::in_place) { Prepare(); }
    explicit SceneCaptureFixture(std::string sdkScenario) : sdk(std::in_place, std::move(sdkScenario)) { Prepare(); }
    explicit SceneCaptureFixture(NoSdk) { Prepare(); }
    ~SceneCaptureFixture() override {
        pipeline.Uninstall();
        engine::Screen::Reset();
        // The home's process-wide values would carry this test's level into the next test of
        // this process.
        HomePlayButton::Init();
        StarChestButton::Init();
    }

    void Frame() {
        if (sdk) sdk->Pump(*world);
        world->Step(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // From the first scene to the home with its loader's cover gone. The scenes are registered
    // again because a restarted program has a new world.
    void BootToHome() {
        RegisterGameScenes(*world);
        world->scenes().LoadScene(FirstSceneName());
        for (int i = 0; i < 1200; ++i) {
            Frame();
            if (LoadedScenes(*world) == std::vector<std::string>{"Main"} &&
                world->FindObjectsOfType<GameLoaderTransition>(true).empty())
                break;
        }
        ASSERT_EQ(LoadedScenes(*world), std::vector<std::string>{"Main"});
    }
    // A restart of the program starts the SDK side and the home's process-wide values afresh too.
    void RestartProgram() {
        Restart();
        HomePlayButton::Init();
        StarChestButton::Init();
        sdk.reset();
        sdk.emplace();
    }
    // Draws the next frame into outDir/name and reads it back. Only that frame is drawn: the
    // frames around it run without a renderer.
    std::shared_ptr<SDL_Surface> Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        pipeline.Install(*world, *device);
        pipeline.CaptureNextFrame(path);
        Frame();
        pipeline.Uninstall();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return device->ReadPixels();
    }
    static SDL_Color At(const SDL_Surface& s, engine::Vec2 p) {
        const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(p.y) * s.pitch;
        const uint8_t* px = row + static_cast<int>(p.x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    virtual engine::Rect Bounds(engine::GameObject& go) {
        return go.GetComponent<engine::RectTransform>()->ScreenBounds();
    }
    // A finger's tap at the middle of go, through the input queue and the event system.
    void Tap(engine::GameObject& go) {
        const engine::Rect b = Bounds(go);
        const engine::Vec2 at{b.x + b.width / 2, b.y + b.height / 2};
        engine::Input::QueuePointerDown(at);
        Frame();
        engine::Input::QueuePointerUp(at);
        Frame();
    }

    std::optional<StandinSdk> sdk;
    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";

private:
    void Prepare() {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
        device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
        engine::Screen::SetSize(kWidth, kHeight);
        RegisterGameScenes(*world);
        std::filesystem::create_directories(outDir);
    }
};

}  // namespace Quorvel::testing
