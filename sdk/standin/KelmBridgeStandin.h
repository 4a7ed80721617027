#pragma once
// The desktop stand-in of the platform SDK's Java bridge class, registered under its class name.
// It answers every call the bridge makes, runs its start-up (configuration, legal terms, login,
// billing, cloud sync, order recovery) on its own worker thread "sdk-worker" and raises the SDK's
// events from there, so events reach the game from another thread as on a phone.
//
// Threads and locks: one state lock guards the stand-in's data and is never held while the
// listener or the snapshot provider is called. Calls from the game take it briefly and post work
// to the worker; none waits for the worker. The worker makes at most one snapshot request at a
// time; onHostStop and signOut build their snapshot inline on the calling thread.
//
// After signOut answered true, or after onHostDestroy, the instance is retired: it raises no more
// events and makes no more snapshot requests, and answers still outstanding are thrown away.
//
// Development and test builds only: it grants what a store would charge for.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/JavaInterop.h"
#include "sdk/standin/StandinSettings.h"
#include "sdk/standin/StandinStore.h"
#include "sdk/standin/StandinWorker.h"

namespace YaravoSDK::Standin {

struct StandinOptions {
    std::filesystem::path dataDir;          // empty: DefaultDataDir()
    bool manualPump = false;                 // no threads: tests run tasks with Pump
    std::optional<std::string> scenarioJson; // merged over "standin"; else $QUORVEL_SDK_STANDIN_SCENARIO
};

// One call as the bridge made it: method and each argument's Java type and value.
struct StandinCall {
    std::string method;
    std::vector<std::string> argTypes;
    std::vector<std::string> argValues;  // "null" for a Java null
};

struct TelemetryRecord {
    int64_t ts = 0;
    std::string name;
    std::string properties;
};

class KelmBridgeStandin final : public engine::java::JavaObject,
                                public std::enable_shared_from_this<KelmBridgeStandin> {
public:
    static constexpr const char* kClassName = "com.yaravo.sdk.kelm.YaravoSdkKelmBridge";

    // Registers the class under its name. Refused (false, error logged) in a shipping build.
    static bool Install(StandinOptions options = {});
    static void Uninstall();
    // The most recently constructed instance, while it lives.
    static std::shared_ptr<KelmBridgeStandin> Latest();
    // $QUORVEL_SDK_STANDIN_DIR, else under the user's data directory: never the game's own.
    static std::filesystem::path DefaultDataDir();

    explicit KelmBridgeStandin(StandinOptions options);
    ~KelmBridgeStandin() override;

    std::string_view className() const override { return kClassName; }
    engine::java::JavaValue Invoke(std::string_view method, engine::java::JavaArgs args) override;

    // ---- test hooks (the logs keep their most recent entries) ----
    // Raises an event as the SDK would, from the calling thread.
    void InjectEvent(const std::string& name, const std::string& payloadJson);
    std::vector<StandinCall> CallLog() const;
    std::vector<TelemetryRecord> TelemetrySink() const;
    // Every cloud copy uploaded, in order.
    std::vector<std::string> CloudUploads() const;
    void SetRemoteSnapshot(const std::string& userId, const std::string& text);
    // Orders of the signed-in account still waiting for a handled acknowledgement.
    std::vector<std::string> PendingOrders() const;
    // Runs an order recovery now instead of at its back-off.
    void TriggerRecovery();
    // Completes a payment left pending (as the store would once the player pays); false when no
    // order with that number is pending.
    bool CompletePendingPayment(const std::string& orderNo);
    // Answers the legal terms shown as declined (as the built-in UI would).
    void DeclineTerms();
    bool retired() const { return retired_.load(); }
    // Manual-pump mode: run due tasks / move the clock. Threaded: wait for the worker to settle.
    size_t Pump();
    void AdvanceClock(int64_t ms);
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    enum class Phase { Idle, Running, WaitingTerms, WaitingInteractive, Blocked, Ready };
    enum class Step { ConfigValidating, LegalFetching, SilentSignIn, Authenticating, BillingInit, CloudSync, OrderRecovery, Ready };

    // The calls, by Java method name.
    void AttachKelm(engine::java::JavaRef listener);
    void InitializeSdk(engine::java::JavaRef activity, const engine::java::JavaString& configJson);
    bool InstallBuiltinUi();
    void SetSnapshotProvider(engine::java::JavaRef provider);
    void StartBootstrap();
    void LoginInteractive();
    void AcceptLegalDocuments();
    bool IsSignedIn() const;
    engine::java::JavaString GetUserId() const;
    engine::java::JavaString GetDisplayName() const;
    void StartPurchase(const engine::java::JavaString& productId);
    bool CanUsePayments() const;
    engine::java::JavaString GetLocalizedProductPrice(const engine::java::JavaString& productId) const;
    void FinishPurchase(const engine::java::JavaString& transactionKey, bool localHandled);
    void MarkCloudDirty(const engine::java::JavaString& reason);
    void SaveCloudNow(const engine::java::JavaString& reason);
    engine::java::JavaString GetCachedRemoteSnapshot() const;
    void RedeemCode(const engine::java::JavaString& code);
    void TrackEvent(const engine::java::JavaString& name, const engine::java::JavaString& propertiesJson);
    void FlushTelemetry();
    bool SignOut();
    void RequestBootstrapExit(const engine::java::JavaString& reason);
    void OnHostResume();
    void OnHostPause();
    void OnHostStop();
    void OnHostDestroy();

    // Start-up, on the worker.
    void PostStep(Step step, uint64_t run, int64_t delayMs);
    void RunStep(Step step, uint64_t run);
    void Progress(const std::string& stage, int progress);
    void Block(const std::string& code, bool retryable, const std::string& message, const std::string& messageKey);
    void FinishInteractiveLogin(uint64_t run);
    // Loads the remote copy, merges it with the game's and hands the merge back to the game
    // before anything is uploaded; retried later while it cannot complete.
    void InitialCloudSync();
    void PostInitialSync(int64_t delayMs);
    void RecoverOrders(const std::string& chain);
    // Billing, on the worker: the purchase after its start, an order verified (it becomes
    // deliverable) and its verification raised to the game.
    void RunPurchase(const std::string& userId, const std::string& productId, const std::string& orderNo);
    // The store completes an unpaid order after delayMs (never, when negative).
    void AwaitPayment(const std::string& userId, const std::string& orderNo, int64_t delayMs);
    bool VerifyPending(const std::string& userId, const std::string& orderNo);
    void RaiseVerified(const nlohmann::ordered_json& order, const std::string& source);
    nlohmann::ordered_json ReadOrders(const std::string& userId) const;
    void WriteOrders(const std::string& userId, const nlohmann::ordered_json& orders);
    // Redeem codes: the answer to one code, on the worker.
    void AnswerRedeem(const std::string& code);
    // Cloud saves.
    void PostSave(int64_t delayMs);
    void RunSave();
    bool Upload(const std::string& userId, const std::string& snapshot);

    // Raises an event unless retired. Never under the state lock.
    void Raise(const std::string& name, const std::string& payloadJson);
    void Warn(const std::string& message);
    // A snapshot from the provider, or absent when there is none, it failed or it is unusable.
    std::optional<std::string> RequestSnapshot();
    // Hands a merged copy to the game; false when it failed or the instance retired meanwhile.
    bool RequestApply(const std::string& merged);
    // A worker thread's request reaches the game behind the events raised before it: the bridge
    // queues it after them. Pumped on the main thread, the bridge would serve it at once, ahead
    // of them; so those events are handed over first, and the game sees the same order in both
    // modes (a build during the initial sync comes after its LOADING, a save's after its SAVING).
    void LetRaisedEventsGoFirst();
    static bool IsUsableSnapshot(const std::optional<std::string>& snapshot);
    std::weak_ptr<KelmBridgeStandin> Weak() { return weak_from_this(); }
    bool StillRunning(uint64_t run) const;
    void Retire();
    void Record(std::string_view method, engine::java::JavaArgs args);
    std::string Random(size_t hexDigits);

    StandinOptions options_;
    StandinStore store_;
    std::unique_ptr<StandinWorker> worker_;

    mutable std::mutex state_;  // everything below up to telemetry
    engine::java::JavaRef listener_;
    engine::java::JavaRef provider_;
    std::optional<StandinSettings> settings_;
    bool initialized_ = false;
    Phase phase_ = Phase::Idle;
    uint64_t run_ = 0;
    bool signedIn_ = false;
    std::string userId_, displayName_;
    bool billingReady_ = false;
    bool initialSyncDone_ = false;
    bool cloudDirty_ = false;
    bool newUser_ = true;  // the account had no cloud copy when it signed in
    std::string cloudState_ = "IDLE";
    int64_t loadFailsLeft_ = 0, saveFailsLeft_ = 0;  // injected cloud failures still to come
    int recoveryAttempt_ = 0;
    int64_t nextRecoveryBackoffMs_ = -1;  // -1: the configured first back-off
    int64_t loginStartedMs_ = 0;
    std::set<std::string> startedOrders_;  // orders this process started, until verified
    bool redeemInFlight_ = false;
    bool redeemAuthFailed_ = false;       // the one injected AUTH_TOKEN_EXPIRED was sent
    int64_t redeemNetworkErrorsSent_ = 0;
    std::vector<StandinCall> calls_;
    std::vector<std::string> uploads_;
    uint64_t randomState_;

    // Taken while an event is handed to the listener, and to retire: once retired, no event is
    // in flight. The listener only queues, so this never waits long.
    std::mutex raising_;
    std::atomic<bool> retired_{false};

    mutable std::mutex telemetryLock_;
    std::vector<TelemetryRecord> telemetry_;
    std::vector<std::string> unflushedLines_;
};

}  // namespace YaravoSDK::Standin
