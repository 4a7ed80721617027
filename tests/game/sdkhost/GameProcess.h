#pragma once
// One run of the game over the files in a folder: a real save store (prefs.sqlite) and the SDK
// stand-in's files (sdk/), the purchase scene booted up to the SDK's ready, pumped by hand. Kill
// tests build one in a child they kill, and the next one in the parent over the same files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/game/sdkhost/PaymentFixture.h"

namespace Quorvel::testing {

class GameProcess {
public:
    explicit GameProcess(const std::filesystem::path& dir, const std::string& scenario = BillingScenario()) {
        auto sqlite = engine::SqlitePreferenceStore::Open(dir / "prefs.sqlite");
        ok_ = sqlite != nullptr;
        if (!ok_) return;
        engine::PreferenceStore::SetCurrent(std::move(sqlite));
        PlayerPrefsHelper::ResetInMemoryStore();
        StandinSdk::ResetSdkSide();
        YaravoSDK::Standin::KelmBridgeStandin::Install({dir / "sdk", true, scenario});
        StreamingAssets::reader = StreamingAssets::ReadNow;
        hooks.Install();
        world = std::make_unique<engine::World>();
        world->scenes().Register("Purchase", BuildPurchaseScene);
        world->scenes().LoadScene("Purchase");
        ok_ = StepUntil([] { return DrembleSdkBootstrap::Instance() && DrembleSdkBootstrap::Instance()->IsReady(); });
    }
    ~GameProcess() {
        if (auto s = YaravoSDK::Standin::KelmBridgeStandin::Latest()) s->Call("onHostDestroy");
        world.reset();
        YaravoSDK::Standin::KelmBridgeStandin::Uninstall();
        StandinSdk::ResetSdkSide();
        PurchaseHooks::Clear();
        PlayerPrefsHelper::ResetInMemoryStore();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool ok() const { return ok_; }

    void Frame() {
        if (auto s = YaravoSDK::Standin::KelmBridgeStandin::Latest()) {
            s->AdvanceClock(16);
            s->Pump();
        }
        world->Step(1.0 / 60);
    }
    bool StepUntil(const std::function<bool()>& pred, int frames = 600) {
        for (int i = 0; i < frames && !pred(); ++i) Frame();
        return pred();
    }
    int32_t Amount(ResourceType t) { return ResourceManager::Instance()->GetResourceValue(t); }

    std::unique_ptr<engine::World> world;
    PurchaseHooks hooks;

private:
    bool ok_ = false;
};

}  // namespace Quorvel::testing
