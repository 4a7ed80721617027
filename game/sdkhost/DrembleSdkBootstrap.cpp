/*
 * Brings the SDK up in steps and turns its events into the host's ready and blocked state. Awake
 * claims the single-instance slot and wires the helpers, then Start runs a routine that deals with
 * leftover grant journals, loads the catalogue, reads the configuration under a time limit and
 * passes it to InitializeSdk. From there control returns through OnSdkEvent, which opens or shuts
 * the gate by setting _ready and _blocked. A failure in the host's own steps ends in EnterBlocked,
 * and Retry starts the routine over for those codes. OnDestroy undoes the wiring and gives up the
 * slot if this host still holds it.
 */
#include "game/sdkhost/DrembleSdkBootstrap.h"

#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/Log.h"
#include "game/sdkhost/DremblePaymentFlow.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/RechargeCatalog.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/sdkhost/StreamingAssets.h"
#include "sdk/JSONObject.h"
#include "sdk/PurchaseResult.h"
#include "sdk/SdkEvents.h"

namespace Quorvel {

namespace {

using engine::Log;
using YaravoSDK::SdkEvents;
using YaravoSDK::YaravoSdkKelm;

// The hook is optional: while nobody has installed it, opening or closing the cloud-write gate
// does nothing.
void SetCloudSdkReady(bool ready) {
    if (SdkHostHooks::SetCloudSdkReady) SdkHostHooks::SetCloudSdkReady(ready);
}

// One consumer of an SDK event; what it throws is logged and the next consumer still runs.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("[DrembleSdkBootstrap] ") + what + e.what());
    }
}

}  // namespace

bool DrembleSdkBootstrap::IsLocalBlockCode(const std::string& code) {
    // A new local block code has to be added here as well as in the header, or Retry takes it for
    // a block of the SDK and does not restart the host's routine.
    return code == kCatalogLoadFailed || code == kConfigTimeout || code == kConfigLoadFailed || code == kSdkInitFailed ||
           code == kBuiltinUiMissing;
}

void DrembleSdkBootstrap::ResetInstanceForColdStart(DrembleSdkBootstrap* expected) {
    // A null argument, or a host that no longer holds the slot, changes nothing, so a late call
    // cannot drop the accessor of a newer host.
    if (expected && instance_.get() == expected) {
        instance_ = nullptr;
        StartupGate::SetAccessor(nullptr);
    }
}

YaravoSDK::SdkEventHandler DrembleSdkBootstrap::Handler() {
    // A new handler is built on each call, so the removals in InitializeSdk and OnDestroy rely on
    // two handlers bound to the same object and method comparing equal.
    return YaravoSDK::SdkEventHandler::Bind(this, &DrembleSdkBootstrap::OnSdkEvent);
}

void DrembleSdkBootstrap::Awake() {
    if (instance_.IsAlive() && instance_.get() != this) {
        // A second copy takes no part; its destroy hook still runs.
        isDuplicate_ = true;
        gameObject().Destroy();
        return;
    }
    // The slot is claimed before any wiring, so another copy that wakes later finds it taken and
    // goes through the branch above.
    instance_ = engine::Ref<DrembleSdkBootstrap>(this);
    world().scenes().DontDestroyOnLoad(gameObject());
    if (SdkHostHooks::MakeSnapshotProvider) _snapshotProvider = SdkHostHooks::MakeSnapshotProvider();
    _router.Attach();
    DremblePaymentFlow& flow = gameObject().AddComponent<DremblePaymentFlow>();
    flow.Attach(&_router);
    _paymentFlow = engine::Ref<DremblePaymentFlow>(&flow);
    _giftCode.Attach(&_router);
    exitConnection_ = _router.OnExitRequested.Connect([this] { HandleSdkExitRequested(); });
    // The accessor captures nothing and asks Instance() at each call, so it follows the slot and
    // never holds on to one particular host.
    StartupGate::SetAccessor([]() -> StartupGate* { return Instance(); });
}

void DrembleSdkBootstrap::Start() {
    // A duplicate that still gets its Start call must not run a second start-up beside the real
    // one.
    if (isDuplicate_) return;
    StartStartup();
}

void DrembleSdkBootstrap::StartStartup() {
    // The earlier routine is stopped first, so a restart from Retry cannot leave two start-ups
    // loading and initialising side by side.
    if (startup_) StopRoutine(startup_);
    startup_ = StartRoutine(LoadCatalogThenInitialize());
}

engine::Routine DrembleSdkBootstrap::LoadCatalogThenInitialize() {
    if (!journalsRecovered_) {
        // The flag is static and set before the call, so a retry or a later host in the same
        // process skips the step, even if this run throws.
        journalsRecovered_ = true;
        DrembleRewardTransaction::RecoverLeftoverJournals();
    }
    co_await RechargeCatalog::LoadFromStreamingAssets();
    if (!RechargeCatalog::IsLoaded()) {
        EnterBlocked(kCatalogLoadFailed);
        co_return;
    }
    co_await LoadConfigAndInitialize();
}

engine::Routine DrembleSdkBootstrap::LoadConfigAndInitialize() {
    engine::Task<engine::AssetReadResult> read = StreamingAssets::ReadText(ConfigPath);
    const engine::Time& time = world().time();
    // Real time is used for the limit. With a start at 10.0 s the deadline is 15.0: a frame at
    // 15.0 still waits, one at 15.01 gives up.
    const double deadline = time.realtimeSinceStartup() + ConfigLoadTimeoutSeconds;
    // Strictly later than the deadline, and only while the read is not done: a read that ends in
    // the deadline's frame is used.
    while (!read.isCompleted()) {
        if (time.realtimeSinceStartup() > deadline) {
            Log::Error("[DrembleSdkBootstrap] 配置读取超时，中止启动");
            read = {};  // abandoned: it finishes in the background and is dropped
            EnterBlocked(kConfigTimeout);
            co_return;
        }
        co_await engine::WaitFrame{};
    }
    engine::AssetReadResult result;
    // A throwing read is turned into an error text so it shares the failure branch below, which
    // relies on a default-made result having ok false.
    try {
        result = read.result();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    if (!result.ok) {
        Log::Error("[DrembleSdkBootstrap] 配置读取失败: " + result.error);
        EnterBlocked(kConfigLoadFailed);
        co_return;
    }
    InitializeSdk(result.text);
}

void DrembleSdkBootstrap::InitializeSdk(const std::string& configText) {
    // A Java exception from any step would otherwise leave the host neither ready nor blocked,
    // with nothing that could ever open the gate.
    try {
        // Removing the handler before adding it keeps a retry from subscribing twice and handling
        // every event double. It is added ahead of Initialize so that events raised during that
        // call are received too.
        YaravoSdkKelm::OnEvent -= Handler();
        YaravoSdkKelm::OnEvent += Handler();
        if (!YaravoSdkKelm::Initialize(configText)) {
            Log::Error("[DrembleSdkBootstrap] SDK 初始化失败");
            EnterBlocked(kSdkInitFailed);
            return;
        }
        if (!YaravoSdkKelm::InstallBuiltinUi()) {
            Log::Error("[DrembleSdkBootstrap] 内置 UI 安装失败，启动被阻断（AAR/类名缺失需修复）");
            EnterBlocked(kBuiltinUiMissing);
            return;
        }
        // The provider and the closed write gate must be in place before Bootstrap. Closing the
        // gate afterwards could undo the opening done by a "BootstrapReady" that arrives during
        // the call.
        YaravoSdkKelm::SetSnapshotProvider(_snapshotProvider);
        SetCloudSdkReady(false);
        YaravoSdkKelm::Bootstrap();
    } catch (const std::exception& e) {
        Log::Error(std::string("[DrembleSdkBootstrap] SDK 启动异常: ") + e.what());
        EnterBlocked(kSdkInitFailed);
    }
}

void DrembleSdkBootstrap::EnterBlocked(const std::string& code) {
    // This sets the host's own state and raises no event: the router's IsReady and
    // LastBlockedError follow the SDK's events and stay as they were.
    _lastBlockedError = code;
    _ready = false;
    _blocked = true;
    Log::Error("[DrembleSdkBootstrap] 启动进入阻断状态: " + code);
}

engine::Routine DrembleSdkBootstrap::WaitUntilReady() {
    // The condition holds a Ref instead of a bare pointer and also ends when the host is gone. A
    // caller that resumes after that must not take it as proof that the gate opened.
    engine::WaitUntil open{[self = engine::Ref<DrembleSdkBootstrap>(this)] {
        DrembleSdkBootstrap* host = self.get();
        return !host || host->_ready;
    }};
    co_await open;
}

void DrembleSdkBootstrap::OnSdkEvent(const std::string& event, const std::string& payloadJson) {
    if (SdkHostHooks::CloudDiagnosticsEvent)
        Guarded("云存档诊断异常: ", [&] { SdkHostHooks::CloudDiagnosticsEvent(event, payloadJson); });
    Guarded("事件路由异常: ", [&] { _router.HandleEvent(event, payloadJson); });
    Guarded("登录诊断异常: ", [&] { _loginDiag.HandleSdkEvent(event, payloadJson); });

    // The host's own step: not guarded here, the bridge logs what it throws.
    const YaravoSDK::JSONObject payload(payloadJson);
    auto text = [&](const char* key) {
        auto v = payload[key];
        return v ? v->str() : std::string();
    };
    if (event == SdkEvents::BootstrapReady) {
        _ready = true;
        _blocked = false;
        SetCloudSdkReady(true);
        _loginDiag.SetLocalConsent(true);
        // The account id stays out of the log: it names a person.
        const bool signedIn = !YaravoSdkKelm::GetUserId().empty();
        Log::Info(std::string("[DrembleSdkBootstrap] 启动完成，开放场景闸门: ") + (signedIn ? "(signed in)" : "(no account)"));
    } else if (event == SdkEvents::BootstrapBlocked) {
        _ready = false;
        _blocked = true;
        SetCloudSdkReady(false);
        // The code comes from the SDK here. Unless it equals one of the local codes, Retry leaves
        // the restart to the SDK.
        _lastBlockedError = text("errorCode");
        Log::Error("[DrembleSdkBootstrap] 启动被阻断: " + _lastBlockedError);
    } else if (event == SdkEvents::TermsRequired) {
        // The consent flag is withdrawn while the terms are being asked for; "BootstrapReady" sets
        // it again.
        _loginDiag.SetLocalConsent(false);
    } else if (event == SdkEvents::PurchaseVerified || event == SdkEvents::ServerGrantResult) {
        const auto r = YaravoSDK::PurchaseResult::Parse(payloadJson);
        const std::string authority = r.AuthorityMode.value_or("");
        if (!authority.empty() && authority != kServerAuthority && !r.TransactionKey.value_or("").empty()) {
            // Only the server's verification is trusted to grant; the order stays with the SDK.
            Log::Error("[DremblePayment] refused a purchase not verified by the server: " + authority);
            YaravoSdkKelm::FinishPurchase(r.TransactionKey, false);
        } else if (SdkHostHooks::ProcessPurchase) {
            // Fields the result lacks reach the hook as empty strings.
            SdkHostHooks::ProcessPurchase(r.TransactionKey.value_or(""), r.ProductId.value_or(""), r.RewardJson.value_or(""));
        }
    } else if (event == SdkEvents::RedeemResult) {
        _giftCode.HandleRedeemResultPayload(payloadJson);
    } else if (event == SdkEvents::RedeemStateChanged) {
        _giftCode.HandleRedeemStateChanged(text("state"));
    } else if (event == SdkEvents::CloudSyncStateChanged) {
        const std::string state = text("state");
        // A state named in neither line leaves the cloud-write gate as it was.
        if (state == "IDLE" || state == "DIRTY") SetCloudSdkReady(true);
        else if (state == "ERROR" || state == "LOAD_UNCERTAIN") SetCloudSdkReady(false);
    }
}

void DrembleSdkBootstrap::Update() {
    if (isDuplicate_) return;
    // The two ticks are guarded apart, so a throw in the diagnostics does not cost the gift-code
    // controller its tick.
    Guarded("登录诊断 Tick 异常: ", [this] { _loginDiag.Tick(); });
    Guarded("兑换码 Tick 异常: ", [this] { _giftCode.Tick(); });
}

void DrembleSdkBootstrap::OnApplicationFocus(bool focused) {
    if (isDuplicate_) return;
    // Losing focus is ignored. Gaining it and leaving pause both call OnResume, so one return to
    // the game can reach it twice.
    if (focused) _loginDiag.OnResume();
}

void DrembleSdkBootstrap::OnApplicationPause(bool paused) {
    if (isDuplicate_) return;
    if (paused) {
        _loginDiag.OnPause();
        YaravoSdkKelm::OnHostPause();
        // OnHostStop makes the SDK save to the cloud, so it is held back until the start-up sync
        // is done.
        if (_ready) YaravoSdkKelm::OnHostStop();
        else Log::Info("[DrembleCloud] 启动同步完成前跳过 OnHostStop 云保存");
    } else {
        _loginDiag.OnResume();
        YaravoSdkKelm::OnHostResume();
    }
}

void DrembleSdkBootstrap::OnApplicationQuit() {
    if (isDuplicate_) return;
    YaravoSdkKelm::OnHostPause();
    if (_ready) YaravoSdkKelm::OnHostStop();
    YaravoSdkKelm::OnHostDestroy();
}

void DrembleSdkBootstrap::OnDestroy() {
    exitConnection_.Disconnect();
    _router.Detach();
    _giftCode.Detach();
    SetCloudSdkReady(false);
    YaravoSdkKelm::OnEvent -= Handler();
    // Just the holder of the slot clears it. A duplicate, or an old host already released by
    // ResetInstanceForColdStart, leaves the current host and its accessor in place.
    if (instance_.get() == this) {
        instance_ = nullptr;
        StartupGate::SetAccessor(nullptr);
    }
}

void DrembleSdkBootstrap::HandleSdkExitRequested() {
    Log::Info("[DrembleSdkBootstrap] SDK 请求退出，执行宿主退出策略");
    engine::AppServices::RequestQuit();
}

void DrembleSdkBootstrap::Retry() {
    // Restarting makes sense from a blocked state alone. StartStartup runs after _blocked is
    // cleared, so a second press during the new attempt returns here.
    if (!_blocked) return;
    _loginDiag.NotifyNewAttempt();
    if (!IsLocalBlockCode(_lastBlockedError)) return;  // the SDK restarts its own blocks
    _ready = false;
    _blocked = false;
    _lastBlockedError.clear();
    StartStartup();
}

void DrembleSdkBootstrap::Exit() {
    Log::Info("[DrembleSdkBootstrap] 请求退出");
    // This asks the SDK to leave; the application quits in HandleSdkExitRequested, once the SDK's
    // exit event has come back through the router.
    YaravoSdkKelm::RequestBootstrapExit(std::string("user_exit"));
}

void DrembleSdkBootstrap::LoginInteractive() {
    // The diagnostics hear of the new attempt first, so events raised during the login call
    // already fall under it.
    _loginDiag.NotifyNewAttempt();
    YaravoSdkKelm::LoginInteractive();
}

}  // namespace Quorvel
