#include "game/sdkhost/DrembleSdkBootstrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/GameScenes.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

class DrembleSdkBootstrapTest : public testing::ShellTest {
protected:
    DrembleSdkBootstrapTest() { StartupGate::SetAccessor(nullptr); }
    ~DrembleSdkBootstrapTest() override { StartupGate::SetAccessor(nullptr); }

    void UseStandin(std::optional<std::string> scenario = std::string(testing::kReadyScenario)) {
        sdk = std::make_unique<testing::StandinSdk>(std::move(scenario));
    }
    void Frame() {
        if (sdk) sdk->Pump(*world);
        world->Step(1.0 / 60);
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    DrembleSdkBootstrap* Host() { return DrembleSdkBootstrap::Instance(); }
    void StartLoader() {
        RegisterGameScenes(*world);
        world->scenes().LoadScene("Loader");
    }

    std::unique_ptr<testing::StandinSdk> sdk;
    testing::LogRecorder logs;
};

TEST_F(DrembleSdkBootstrapTest, TheLoaderWaitsForTheStandinAndOpensOnReady) {
    UseStandin();
    StartLoader();
    ASSERT_TRUE(Host());
    EXPECT_EQ(StartupGate::Instance(), Host());
    ASSERT_TRUE(StepUntil([&] { return Host() && (Host()->IsReady() || Host()->IsBlocked()); })) << RechargeCatalog::IsLoaded() << " standin " << (sdk->standin() != nullptr) << " errors " << logs.Errors();
    EXPECT_TRUE(Host()->IsReady()) << Host()->LastBlockedError() << " at frame " << world->time().frameCount() << " t=" << world->time().unscaledTime();
}

}  // namespace
}  // namespace Quorvel
