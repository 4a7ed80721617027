/*
 * Drives the SDK from a component's lifecycle callbacks. Awake makes sure the dispatcher exists,
 * then a routine polls the configuration read frame by frame and passes the text to
 * InitializeWith; a timeout or a failed read ends start-up there. After initialisation, SDK events
 * come back through OnEvent to HandleEvent, which passes purchase results to HandlePurchase. That
 * method keeps the handled keys in memory, so a result delivered twice is acknowledged twice but
 * logged only once.
 */
#include "sdk/samples/SampleKelmBootstrap.h"

#include "engine/core/World.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/PurchaseResult.h"
#include "sdk/SdkEvents.h"

namespace YaravoSDK::Samples {

using engine::Log;

// ---- provider ----

std::optional<std::string> SampleKelmBootstrap::SampleSnapshotProvider::BuildSnapshot() {
    // Reads the store again on each call, so the answer is the stored text and not what _data held
    // before.
    _data = engine::PreferenceStore::Current().GetString(kPreferenceKey, "{}");
    return _data.empty() ? "{}" : _data;
}

void SampleKelmBootstrap::SampleSnapshotProvider::ApplySnapshot(const std::optional<std::string>& dataJson) {
    _data = dataJson.value_or("");
    MarkDirty();
}

void SampleKelmBootstrap::SampleSnapshotProvider::MarkDirty() {
    auto& prefs = engine::PreferenceStore::Current();
    prefs.SetString(kPreferenceKey, _data);
    prefs.Flush();
}

// ---- start-up ----

void SampleKelmBootstrap::Awake() {
    KelmMainThreadDispatcher::EnsureExists();
    _configPath = kConfigFile;
    StartRoutine(LoadConfig());
}

engine::Routine SampleKelmBootstrap::LoadConfig() {
    engine::Time& time = world().time();
    // Started at 12.0, the deadline is 17.0. It is tested once per frame and only while the read
    // is unfinished, so a read that completes late but before the next test is still used.
    const double deadline = time.realtimeSinceStartup() + ConfigLoadTimeoutSeconds;
    // The read is abandoned (left to finish in the background and dropped) past the deadline.
    auto read = engine::AssetFolder::ReadTextAsync(_configPath);
    while (!read.isCompleted()) {
        if (time.realtimeSinceStartup() >= deadline) {
            Log::Error("[YaravoSDK] config load timed out; aborting bootstrap");
            co_return;
        }
        co_await engine::WaitFrame{};
    }
    engine::AssetReadResult r = read.result();
    if (!r.ok) {
        Log::Error("[YaravoSDK] config load failed: " + r.error);
        co_return;
    }
    InitializeWith(r.text);
}

void SampleKelmBootstrap::InitializeWith(const std::string& configJson) {
    if (!YaravoSdkKelm::Initialize(configJson)) {
        Log::Error("[YaravoSDK] initialization failed; check yvsdk_direct_config.json");
        return;
    }
    // Events the SDK raises during Initialize still reach this handler, since they wait in the
    // dispatcher's queue until a later drain.
    YaravoSdkKelm::OnEvent += SdkEventHandler::Bind(this, &SampleKelmBootstrap::HandleEvent);
    _subscribed = true;
    if (!YaravoSdkKelm::InstallBuiltinUi())
        Log::Warning("[YaravoSDK] built-in UI unavailable; host UI fallback is active.");
    _snapshotProvider = std::make_shared<SampleSnapshotProvider>();
    YaravoSdkKelm::SetSnapshotProvider(_snapshotProvider);
    // Comes last so that the handler and the provider are in place before the SDK starts.
    YaravoSdkKelm::Bootstrap();
}

// ---- events ----

void SampleKelmBootstrap::HandleEvent(const std::string& event, const std::string& payloadJson) {
    if (event == SdkEvents::TermsRequired) return;  // the SDK's own screens handle the terms
    if (event == SdkEvents::BootstrapReady) {
        Log::Info("[YaravoSDK] ready: " + YaravoSdkKelm::GetUserId());
    } else if (event == SdkEvents::PurchaseVerified || event == SdkEvents::ServerGrantResult) {
        HandlePurchase(event, payloadJson);
    } else if (event == SdkEvents::BootstrapExitRequested) {
        Log::Info("[YaravoSDK] exit requested — host decides the action");
    }
}

void SampleKelmBootstrap::HandlePurchase(const std::string& event, const std::string& payloadJson) {
    PurchaseResult p = PurchaseResult::Parse(payloadJson);
    // The grant id wins when it is present and not empty: grant "g1" with transaction "t1" gives
    // "g1", an empty grant gives "t1".
    const std::string key = p.GrantId && !p.GrantId->empty() ? *p.GrantId : p.TransactionKey.value_or("");
    if (_processedTransactions.count(key)) {
        // Acknowledged again, by transaction key rather than by the lookup key, without a second
        // log line or save.
        YaravoSdkKelm::FinishPurchase(p.TransactionKey, true);
        return;
    }
    if (event == SdkEvents::PurchaseVerified) Log::Info("[YaravoSDK] grant reward: " + p.RewardJson.value_or(""));
    else Log::Info("[YaravoSDK] refresh projection: " + p.ProjectionJson.value_or(""));
    _processedTransactions.insert(key);
    if (_snapshotProvider) _snapshotProvider->MarkDirty();
    YaravoSdkKelm::FinishPurchase(p.TransactionKey, true);
    YaravoSdkKelm::SaveCloudNow("purchase_result");
}

// ---- lifecycle ----

void SampleKelmBootstrap::OnApplicationFocus(bool focused) {
    if (!focused) YaravoSdkKelm::OnHostPause();
}

void SampleKelmBootstrap::OnApplicationPause(bool paused) {
    if (paused) {
        YaravoSdkKelm::OnHostPause();
        YaravoSdkKelm::OnHostStop();
    } else {
        YaravoSdkKelm::OnHostResume();
    }
}

void SampleKelmBootstrap::OnApplicationQuit() {
    YaravoSdkKelm::OnHostPause();
    YaravoSdkKelm::OnHostStop();
    YaravoSdkKelm::OnHostDestroy();
}

void SampleKelmBootstrap::OnDestroy() {
    // A newly bound handler matches the registered one because equality compares target and member
    // function, not the callable.
    if (_subscribed) YaravoSdkKelm::OnEvent -= SdkEventHandler::Bind(this, &SampleKelmBootstrap::HandleEvent);
}

}  // namespace YaravoSDK::Samples
