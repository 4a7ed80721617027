#pragma once
// The stand-in SDK for game tests: installed over a fresh data folder in manual-pump mode, with a
// scenario merged over the shipped configuration's "standin" section, and pumped on a clock that
// follows the test world's real time, as the headless game does.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/RechargeCatalog.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/sdkhost/StreamingAssets.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/YaravoSdkKelm.h"
#include "sdk/standin/KelmBridgeStandin.h"
#include "tests/engine/platform/TempDir.h"

namespace Quorvel::testing {

// No stage delays and the terms accepted by the built-in UI: start-up runs straight to ready.
inline constexpr const char* kReadyScenario = R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true}})";

class StandinSdk {
public:
    explicit StandinSdk(std::optional<std::string> scenario = std::string(kReadyScenario)) {
        ResetSdkSide();
        YaravoSDK::Standin::KelmBridgeStandin::Install({dir_.path(), true, std::move(scenario)});
        // Test frames take no time, so a worker's read would end at an unpredictable frame.
        StreamingAssets::reader = StreamingAssets::ReadNow;
    }
    ~StandinSdk() {
        if (auto s = YaravoSDK::Standin::KelmBridgeStandin::Latest()) s->Call("onHostDestroy");
        YaravoSDK::Standin::KelmBridgeStandin::Uninstall();
        ResetSdkSide();
    }
    StandinSdk(const StandinSdk&) = delete;
    StandinSdk& operator=(const StandinSdk&) = delete;

    // Everything process-wide on the game's SDK side, back to how a fresh process starts.
    static void ResetSdkSide() {
        YaravoSDK::YaravoSdkKelm::ResetForColdStart();
        YaravoSDK::KelmMainThreadDispatcher::Drain();
        RechargeCatalog::ResetForTests();
        DrembleSdkBootstrap::ResetProcessStateForTests();
        SdkHostHooks::ResetAll();
        StreamingAssets::reader = nullptr;
    }

    // Runs the stand-in's due steps on a clock that follows world's real time; call before
    // each frame.
    void Pump(engine::World& world) {
        auto standin = YaravoSDK::Standin::KelmBridgeStandin::Latest();
        if (!standin) return;
        const auto due = static_cast<int64_t>(world.time().unscaledTime() * 1000.0 + 0.5);
        if (seen_.lock() != standin) {
            seen_ = standin;
            clockMs_ = due;
        }
        if (due > clockMs_) standin->AdvanceClock(due - clockMs_);
        clockMs_ = std::max(clockMs_, due);
        standin->Pump();
    }

    std::shared_ptr<YaravoSDK::Standin::KelmBridgeStandin> standin() const {
        return YaravoSDK::Standin::KelmBridgeStandin::Latest();
    }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

private:
    engine::test::TempDir dir_;
    std::weak_ptr<YaravoSDK::Standin::KelmBridgeStandin> seen_;
    int64_t clockMs_ = 0;
};

}  // namespace Quorvel::testing
