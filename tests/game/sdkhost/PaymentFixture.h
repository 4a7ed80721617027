#pragma once
// A purchase from the shop to the wallet, with the real pieces: the save store, the SDK host with
// its payment flow, the wallet, the config and the shop manager with the shipped catalogue, over
// the SDK stand-in in manual-pump mode. The pass tracks are counted, and whether the home is on
// screen is the test's to say.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/home/shop/ShopManager.h"
#include "game/scenes/SceneUi.h"
#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DremblePaymentAdapter.h"
#include "game/sdkhost/DremblePaymentFlow.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/sdkhost/ShopCatalogHooks.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/ShellTestSupport.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel::testing {

inline constexpr const char* kCoins1000 = "com.fennowick.coins1000";
inline constexpr const char* kToolBox = "com.fennowick.bundle_tools";

// The ready scenario with these billing settings merged in.
inline std::string BillingScenario(const std::string& billing = {}) {
    return R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},"billing":{)" + billing + "}}";
}

// What the next process needs of the game's hooks; the pass tracks only count.
struct PurchaseHooks {
    int golden = 0, special = 0;
    bool atHome = true;

    void Install() {
        DrembleSnapshotProvider::InstallHooks();
        DremblePaymentAdapter::InstallHooks();
        SdkHostHooks::HomeControllerExists = [this] { return atHome; };
        SdkHostHooks::ActivateGoldenPass = [this] { ++golden; };
        SdkHostHooks::ActivateSpecialPass = [this] { ++special; };
    }
    static void Clear() {
        SdkHostHooks::ResetAll();
        ShopCatalogHooks::Reset();
        CloudDiagnosticsHooks::ResetAll();
        DrembleCloudDirty::Reset();
    }
};

// The scene of a purchase: everything a delivery touches, and a screen for the busy overlay.
inline void BuildPurchaseScene(engine::Scene& s) {
    s.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
    s.CreateObject("DrembleSdkBootstrap").AddComponent<DrembleSdkBootstrap>();
    s.CreateObject("QuorvelGameConfigUpdater").AddComponent<QuorvelGameConfigUpdater>();
    s.CreateObject("Resource Manager").AddComponent<ResourceManager>();
    SceneUi::MakeCanvas(s.CreateObject("Screen"), 0);
    ShopManager::EnsureCreated(&s);
}

class PaymentTest : public ShellTest {
protected:
    static constexpr double kDt = 1.0 / 60;

    PaymentTest() {
        world->scenes().Register("Purchase", BuildPurchaseScene);
    }
    ~PaymentTest() override {
        PurchaseHooks::Clear();
        world.reset();
        sdk.reset();
        PurchaseHooks::Clear();
    }

    // The stand-in with these billing settings, the hooks and the scene, up to the SDK's ready.
    void Boot(const std::string& billing = {}) {
        sdk = std::make_unique<StandinSdk>(BillingScenario(billing));
        Enter();
    }
    void Enter() {
        hooks.Install();
        world->scenes().LoadScene("Purchase");
        ASSERT_TRUE(StepUntil([] { return DrembleSdkBootstrap::Instance() && DrembleSdkBootstrap::Instance()->IsReady(); }));
        Frames(3);
    }
    // The end of this process and the start of the next, over what was flushed and the stand-in's
    // files: nothing queued in the bridge survives.
    void NextProcess() {
        if (auto s = sdk->standin()) s->Call("onHostDestroy");
        Restart();  // the old world goes first, so no event still queued reaches its host
        StandinSdk::ResetSdkSide();
        PurchaseHooks::Clear();
        StreamingAssets::reader = StreamingAssets::ReadNow;
        world->scenes().Register("Purchase", BuildPurchaseScene);
        Enter();
    }

    void Frame() {
        if (sdk) sdk->Pump(*world);
        world->Step(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    ResourceManager& Wallet() { return *ResourceManager::Instance(); }
    int32_t Coins() { return Wallet().GetResourceValue(ResourceType::Coin); }
    ShopManager& Shop() { return *ShopManager::Instance(); }
    DremblePaymentFlow& Flow() { return *DrembleSdkBootstrap::Instance()->PaymentFlow(); }
    std::shared_ptr<YaravoSDK::Standin::KelmBridgeStandin> Standin() { return sdk->standin(); }

    // The acknowledgements sent so far: (transaction key, handled).
    std::vector<std::pair<std::string, bool>> Acks() {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& c : Standin()->CallLog())
            if (c.method == "finishPurchase") out.emplace_back(c.argValues.at(0), c.argValues.at(1) == "true");
        return out;
    }
    int SaveNows(const std::string& reason) {
        int n = 0;
        for (const auto& c : Standin()->CallLog()) n += c.method == "saveCloudNow" && c.argValues.at(0) == reason;
        return n;
    }
    // The texts of the toasts made so far (they stay listed until their object goes).
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (FloatingTextManager* m = FloatingTextManager::Instance())
            for (engine::Label* l : m->gameObject().GetComponentsInChildren<engine::Label>()) out.push_back(l->text);
        return out;
    }
    int StartPurchases(const std::string& productId) {
        int n = 0;
        for (const auto& c : Standin()->CallLog()) n += c.method == "startPurchase" && c.argValues.at(0) == productId;
        return n;
    }
    int Processed(const std::string& key) {
        int n = 0;
        for (const auto& k : DrembleSnapshotProvider::ReadStringList(DrembleSnapshotProvider::ProcessedTransactionsKey))
            n += k == key;
        return n;
    }

    std::unique_ptr<StandinSdk> sdk;
    PurchaseHooks hooks;
    LogRecorder logs;
};

}  // namespace Quorvel::testing
