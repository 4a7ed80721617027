// The cloud copy through the game's real start-up: the first scene's SDK host, the stand-in SDK
// and the home scene's wallet. Two "devices" (two save stores) share one stand-in account.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The cloud diagnostics tell each snapshot build by what the SDK was doing when it asked: the
// start-up's builds belong to the initial sync, a later one to the save that asked for it. The
// stand-in here runs pumped on the main thread, as in the headless game.
TEST_F(CloudSaveStartupTest, EachSnapshotBuildIsToldAsTheInitialSyncsOrAsItsSaves) {
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    StepUntil([] { return false; }, 300);  // the home's first saves go out
    auto tracked = [&](const std::string& name, size_t from = 0) {
        std::vector<Json> out;
        const auto sink = sdk->standin()->TelemetrySink();
        for (size_t i = from; i < sink.size(); ++i)
            if (sink[i].name == name) out.push_back(Json::parse(sink[i].properties));
        return out;
    };
    const auto builds = tracked("host_cloud_snapshot_built");
    ASSERT_FALSE(builds.empty());
    EXPECT_EQ(builds.front()["phase"], "initial_sync") << "the first build is the one the initial sync asked for";

    const size_t before = sdk->standin()->TelemetrySink().size();
    DrembleCloudDirty::SaveNow("level_completed");
    ASSERT_TRUE(StepUntil([&] { return !tracked("host_cloud_save_result", before).empty(); }));
    const auto requested = tracked("host_cloud_save_requested", before);
    const auto built = tracked("host_cloud_snapshot_built", before);
    ASSERT_EQ(requested.size(), 1u);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]["phase"], "save");
    EXPECT_EQ(built[0]["operation_id"], requested[0]["operation_id"]);
    EXPECT_EQ(tracked("host_cloud_save_result", before)[0]["operation_id"], requested[0]["operation_id"]);
}

}  // namespace
}  // namespace Quorvel::testing
