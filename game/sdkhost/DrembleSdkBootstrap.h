#pragma once
// The game's SDK host: one persistent component in the start-up scene that owns the game's side of
// the platform SDK. It loads the store catalogue and the SDK configuration, initialises the SDK,
// hands it the cloud snapshot provider and lets it run its own start-up (terms, login, billing,
// cloud sync, order recovery). Until the SDK reports "BootstrapReady" the scene gate stays shut;
// a failure leaves it shut and blocked with a code.
//
// Every SDK event goes, in this order, to the cloud-save diagnostics, the event router, the login
// diagnostics and then the host's own step (gate, purchase delivery, redeem results, cloud-write
// gate), so the diagnostics always see an event before the host acts on it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/sdkhost/DrembleGiftCodeController.h"
#include "game/sdkhost/DrembleLoginDiag.h"
#include "game/sdkhost/DrembleLogoutFlow.h"
#include "game/sdkhost/DrembleSdkEventRouter.h"
#include "game/shell/StartupGate.h"
#include "sdk/YaravoSdkKelm.h"
#include "sdk/YaravoSdkSnapshotProvider.h"

namespace Quorvel {

class DremblePaymentFlow;

class DrembleSdkBootstrap : public engine::Component, public StartupGate {
public:
    static constexpr const char* ConfigPath = "config/yvsdk_direct_config.json";
    static constexpr double ConfigLoadTimeoutSeconds = 5.0;

    // The start-up block codes the host sets itself; only these are restarted by Retry.
    static constexpr const char* kCatalogLoadFailed = "RECHARGE_CATALOG_LOAD_FAILED";
    static constexpr const char* kConfigTimeout = "CONFIG_TIMEOUT";
    static constexpr const char* kConfigLoadFailed = "CONFIG_LOAD_FAILED";
    static constexpr const char* kSdkInitFailed = "SDK_INIT_FAILED";
    static constexpr const char* kBuiltinUiMissing = "BUILTIN_UI_MISSING";
    static bool IsLocalBlockCode(const std::string& code);
    // The authority of a purchase verification that may grant.
    static constexpr const char* kServerAuthority = "server";

    // The single live host, or null.
    static DrembleSdkBootstrap* Instance() { return instance_.get(); }
    // Clears Instance when it is expected (sign-out hands the old host to the closing scene).
    static void ResetInstanceForColdStart(DrembleSdkBootstrap* expected);
    // As at process start: leftover grant journals are looked at again by the next host (tests).
    static void ResetProcessStateForTests() { journalsRecovered_ = false; }

    DrembleSdkEventRouter& Router() { return _router; }
    // The payment flow on the host's object; null before the host woke.
    DremblePaymentFlow* PaymentFlow() const { return _paymentFlow.get(); }
    DrembleGiftCodeController& GiftCode() { return _giftCode; }
    DrembleLoginDiag& LoginDiag() { return _loginDiag; }
    DrembleLogoutFlow& LogoutFlow() { return _logoutFlow; }
    bool IsReady() const override { return _ready; }
    bool IsBlocked() const { return _blocked; }
    const std::string& LastBlockedError() const { return _lastBlockedError; }
    // Ends in the first frame that finds the gate open; a blocked start-up keeps it waiting.
    engine::Routine WaitUntilReady();

    // Controls of the start-up screen.
    void Retry();
    void Exit();
    void LoginInteractive();

    void OnSdkEvent(const std::string& event, const std::string& payloadJson);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine LoadCatalogThenInitialize();
    engine::Routine LoadConfigAndInitialize();
    void InitializeSdk(const std::string& configText);
    void EnterBlocked(const std::string& code);
    void HandleSdkExitRequested();
    void StartStartup();
    YaravoSDK::SdkEventHandler Handler();

    static inline engine::Ref<DrembleSdkBootstrap> instance_;
    // Journals of grants cut short are dealt with once per process, before the first SDK start.
    static inline bool journalsRecovered_ = false;

    DrembleSdkEventRouter _router;
    engine::Ref<DremblePaymentFlow> _paymentFlow;
    DrembleLoginDiag _loginDiag;
    DrembleGiftCodeController _giftCode;
    std::shared_ptr<YaravoSDK::YaravoSdkSnapshotProvider> _snapshotProvider;
    bool _ready = false;
    bool _blocked = false;
    std::string _lastBlockedError;
    DrembleLogoutFlow _logoutFlow;

    bool isDuplicate_ = false;
    engine::Connection exitConnection_;
    engine::RoutineId startup_;
};

}  // namespace Quorvel
