// The cloud copy through the game's real start-up: the first scene's SDK host, the stand-in SDK
// and the home scene's wallet. Two "devices" (two save stores) share one stand-in account.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/MemoryPreferenceStore.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/StartupGate.h"
#include "tests/game/sdkhost/StandinSdk.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;
using RT = ResourceType;

class CloudSaveStartupTest : public ShellTest {
protected:
    static constexpr double kDt = 1.0 / 60;

    CloudSaveStartupTest() { NewDevice(); }
    ~CloudSaveStartupTest() override {
        world.reset();
        sdk.reset();
        StartupGate::SetAccessor(nullptr);
        DrembleSnapshotProvider::UninstallHooks();
        DrembleCloudDirty::Reset();
    }

    // A fresh install in a new process: empty save store, process-wide state as at start, a new
    // SDK bridge object over the same stand-in folder.
    void NewDevice() {
        world.reset();
        if (auto s = sdk->standin()) s->Call("onHostDestroy");
        YaravoSDK::YaravoSdkKelm::ResetForColdStart();
        YaravoSDK::KelmMainThreadDispatcher::Drain();
        DrembleSdkBootstrap::ResetProcessStateForTests();
        DrembleCloudDirty::Reset();
        StartupGate::SetAccessor(nullptr);
        InstallStore(std::make_unique<engine::MemoryPreferenceStore>());
        PlayerPrefsHelper::ResetInMemoryStore();
        world = std::make_unique<engine::World>();
        RegisterGameScenes(*world);
        world->scenes().LoadScene("Loader");
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            sdk->Pump(*world);
            world->Step(kDt);
        }
        return pred();
    }
    bool AtHome() { return world->scenes().GetSceneByName("Main") != nullptr && ResourceManager::Instance(); }
    size_t Uploads() { return sdk->standin() ? sdk->standin()->CloudUploads().size() : 0; }
    Json LastUpload() { return Json::parse(sdk->standin()->CloudUploads().back()); }

    std::unique_ptr<StandinSdk> sdk = std::make_unique<StandinSdk>();
};

TEST_F(CloudSaveStartupTest, AFreshInstallUploadsItsSnapshotAndASecondDeviceStartsWithItsProgress) {
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    ASSERT_GE(Uploads(), 1u) << "a fresh install uploads its first snapshot";
    const Json first = Json::parse(sdk->standin()->CloudUploads().front());
    EXPECT_EQ(first["schemaVersion"], 2);
    EXPECT_TRUE(first.contains("membership"));
    EXPECT_TRUE(DrembleCloudDirty::IsSdkReady());

    ResourceManager::Instance()->SetResourceValue(RT::Coin, 777);
    ResourceManager::Instance()->SetResourceValue(RT::CurrentLevel, 12);
    ASSERT_TRUE(StepUntil([&] { return LastUpload()["wallet"].value("Coin", 0) == 777; }))
        << "the wallet's change reached the cloud after the SDK's debounce";
    EXPECT_EQ(LastUpload()["resources"]["CurrentLevel"], 12);

    NewDevice();
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(RT::Coin), 777);
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(RT::CurrentLevel), 12);
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(RT::Heart), 5);
    for (const auto& upload : sdk->standin()->CloudUploads())
        EXPECT_EQ(Json::parse(upload)["wallet"].value("Coin", 0), 777) << "the second device never sent its empty start";
}

}  // namespace
}  // namespace Quorvel::testing
