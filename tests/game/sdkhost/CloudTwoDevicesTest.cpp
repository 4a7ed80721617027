// Two devices signed into one stand-in account: each has its own save store (another game data
// folder), both share the stand-in's folder. The second starts with the first one's progress.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/MemoryPreferenceStore.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/CloudSaveHooks.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;
using RT = ResourceType;
using YaravoSDK::YaravoSdkKelm;

class CloudTwoDevicesTest : public YaravoSDK::testing::StandinTest {
protected:
    CloudTwoDevicesTest() {
        DrembleSnapshotProvider::InstallHooks();
        // The SDK's requests reach the game's own provider.
        provider->build = [] { return DrembleSnapshotProvider().BuildSnapshot(); };
        // Every request builds a new provider object, so whatever must last between a build and an
        // apply has to live outside it.
        provider->apply = [](const std::optional<std::string>& d) { DrembleSnapshotProvider().ApplySnapshot(d); };
        // The host's part of the gate: open on ready.
        YaravoSdkKelm::OnEvent += YaravoSDK::SdkEventHandler(this, [](const std::string& event, const std::string&) {
            // Only this event opens the gate; the Reset in StartDevice shuts it again for the next
            // device.
            if (event == "BootstrapReady") DrembleCloudDirty::SetSdkReady(true);
        });
    }
    ~CloudTwoDevicesTest() override {
        // The handler is matched by its owner, which is why an empty function is enough to remove
        // it. Left in place, it would outlive the fixture it was registered for.
        YaravoSdkKelm::OnEvent -= YaravoSDK::SdkEventHandler(this, {});
        DrembleSnapshotProvider::UninstallHooks();
        DrembleCloudDirty::Reset();
        PlayerPrefsHelper::ResetInMemoryStore();
        // An empty store replaces the last device's, so the next test in this process does not
        // read its saves.
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }

    // A fresh install: its own empty save store, the first scene's store object, the SDK started.
    void StartDevice() {
        if (standin) {
            standin->Call("onHostDestroy");
            standin.reset();
            YaravoSdkKelm::ResetForColdStart();
        }
        for (engine::GameObject* go : {prefsObject, walletObject})
            if (go) go->Destroy();
        prefsObject = walletObject = nullptr;
        Frame();
        // Cleared after the old objects' last frame, so the first BootstrapReady a test finds
        // afterwards belongs to the new device.
        events.clear();
        DrembleCloudDirty::Reset();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        // The in-memory copy has to go along with the store, or the new device would still see the
        // old one's values. Both are replaced before the new PlayerPrefsHelper object is created
        // and the SDK starts.
        PlayerPrefsHelper::ResetInMemoryStore();
        prefsObject = &world().CreateObject("PlayerPrefsHelper");
        prefsObject->AddComponent<PlayerPrefsHelper>();
        Start(true, R"({"terms":{"autoAccept":true}})");
    }
    // The home scene creates the wallet once the gate is open.
    ResourceManager& CreateWallet() {
        walletObject = &world().CreateObject("Resource Manager");
        return walletObject->AddComponent<ResourceManager>();
    }
    // Counts both ways the game asks for a save, the debounced mark and the immediate one. Uploads
    // the SDK makes by itself do not show up here.
    int CloudCalls() const {
        int n = 0;
        for (auto& c : standin->CallLog())
            if (c.method == "markCloudDirty" || c.method == "saveCloudNow") ++n;
        return n;
    }
    // Needs at least one upload, since back() on an empty list is undefined.
    Json LastUpload() const { return Json::parse(standin->CloudUploads().back()); }

    engine::GameObject* prefsObject = nullptr;
    engine::GameObject* walletObject = nullptr;
};

TEST_F(CloudTwoDevicesTest, SecondDeviceStartsWithTheFirstOnesProgress) {
    StartDevice();
    CloudSaveHooks::Mark("resource_changed");  // before the SDK is ready: refused
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    ASSERT_TRUE(Saw("BootstrapReady"));
    EXPECT_EQ(CloudCalls(), 0) << "no cloud save is asked for while the gate is shut";
    // Together with the zero above, this shows that the first upload comes from the SDK's own
    // start and not from a request by the game.
    ASSERT_EQ(standin->CloudUploads().size(), 1u) << "a fresh install uploads its first snapshot";
    const Json first = LastUpload();
    EXPECT_EQ(first["schemaVersion"], 2);
    EXPECT_EQ(first["wallet"].dump(), R"({"savedAt":0})") << "no wallet exists while the SDK starts";

    ResourceManager& wallet = CreateWallet();
    wallet.SetResourceValue(RT::Coin, 350);
    wallet.SetResourceValue(RT::CurrentLevel, 5);
    wallet.DecResourceValue(RT::Hammer, 1);
    // All three changes must be in the same upload; earlier ones may carry only some of them.
    // Hammer has dropped out of the wallet by then, and the second device must read that absence
    // as 0.
    ASSERT_TRUE(RunUntil([&] {
        const Json u = LastUpload();
        return u["resources"].value("CurrentLevel", 0) == 5 && u["wallet"].value("Coin", 0) == 350 &&
               !u["wallet"].contains("Hammer");
    }));
    EXPECT_GT(CloudCalls(), 0);
    const Json a = LastUpload();
    // Read now because StartDevice swaps the store it is kept in.
    const int64_t stampA = DrembleSnapshotProvider::ReadWalletSavedAt();

    // Another data folder, the same account.
    StartDevice();
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    EXPECT_FALSE(YaravoSDK::JSONObject(events.payloadsOf("BootstrapReady").at(0))["isNewUser"]->b());
    // The restored wallet keeps the first device's time; a new stamp would make the copy look like
    // a newer change.
    EXPECT_EQ(DrembleSnapshotProvider::ReadWalletSavedAt(), stampA);
    ResourceManager& walletB = CreateWallet();
    EXPECT_EQ(walletB.GetResourceValue(RT::Coin), 350);
    EXPECT_EQ(walletB.GetResourceValue(RT::CurrentLevel), 5);
    EXPECT_EQ(walletB.GetResourceValue(RT::Heart), 5);
    EXPECT_EQ(walletB.GetResourceValue(RT::Dice), 1);
    EXPECT_EQ(walletB.GetResourceValue(RT::Hammer), 0);
    ASSERT_TRUE(RunUntil([&] { return !standin->CloudUploads().empty(); }));
    for (const auto& upload : standin->CloudUploads()) {
        const Json u = Json::parse(upload);
        // Compares the whole wallet object, savedAt included, so sending the same amounts under a
        // new stamp would fail too.
        EXPECT_EQ(u["wallet"], a["wallet"]) << "the second device never sends its empty start over the first one's wallet";
    }
}

}  // namespace
}  // namespace Quorvel::testing
