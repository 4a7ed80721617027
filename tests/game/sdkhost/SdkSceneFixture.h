#pragma once
// The game's own scenes over the SDK stand-in, run frame by frame until the home is up and the
// SDK side says it is ready: the set-up of the tests that play a whole session through sign-in,
// purchases and sign-out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/home/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/DrembleCloudDiagnostics.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel::testing {

class SdkSceneTest : public ShellTest {
protected:
    explicit SdkSceneTest(const std::string& scenario) : sdk(std::make_unique<StandinSdk>(scenario)) {
        StartupGate::SetAccessor(nullptr);
        RegisterGameScenes(*world);
    }
    ~SdkSceneTest() override {
        world.reset();
        sdk.reset();
        StartupGate::SetAccessor(nullptr);
        DrembleCloudDiagnostics::UninstallHooks();
        DrembleSnapshotProvider::UninstallHooks();
    }

    void Frame() {
        sdk->Pump(*world);
        world->Step(1.0 / 60);
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    bool AtHome() {
        return LoadedScenes(*world) == std::vector<std::string>{"Main"} && GameManager::Instance() &&
               ResourceManager::Instance() && DrembleSdkBootstrap::Instance() && DrembleSdkBootstrap::Instance()->IsReady();
    }

    std::unique_ptr<StandinSdk> sdk;
};

}  // namespace Quorvel::testing
