#pragma once
// The game's only way to the platform SDK: one Java bridge object, one method here per Java call.
// While no bridge object exists every operation answers a fixed default and calls nothing.
//
// The SDK calls back through two proxies: an event listener whose events are moved to the main
// thread and handed to every handler of OnEvent, and a snapshot provider through which the SDK
// asks the host, on the main thread, to build or adopt the cloud snapshot.
//
// Everything here except the proxies is main-thread only. A Java exception from any operation
// but Initialize reaches the caller.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaInterop.h"
#include "sdk/YaravoSdkSnapshotProvider.h"

namespace YaravoSDK {

using JavaString = engine::java::JavaString;

// A callable taking (event, payloadJson). Two handlers are equal when they name the same function,
// or the same member function of the same target.
class SdkEventHandler {
public:
    using Fn = std::function<void(const std::string& event, const std::string& payloadJson)>;

    SdkEventHandler(void (*fn)(const std::string&, const std::string&));
    template <class T>
    static SdkEventHandler Bind(T* target, void (T::*method)(const std::string&, const std::string&)) {
        SdkEventHandler h;
        h.fn_ = [target, method](const std::string& e, const std::string& p) { (target->*method)(e, p); };
        h.target_ = target;
        h.method_.assign(reinterpret_cast<const char*>(&method), sizeof method);
        return h;
    }
    // A callable whose identity the caller names (e.g. a lambda and the object it belongs to).
    SdkEventHandler(const void* identity, Fn fn) : fn_(std::move(fn)), target_(identity) {}

    void operator()(const std::string& event, const std::string& payloadJson) const { fn_(event, payloadJson); }
    bool operator==(const SdkEventHandler& o) const { return target_ == o.target_ && method_ == o.method_; }

private:
    SdkEventHandler() = default;
    Fn fn_;
    const void* target_ = nullptr;
    std::string method_;  // the member function pointer's bytes; empty for the other kinds
};

// The registered handlers, in registration order, behind their own lock. A change makes a new
// list, so taking the list for an event is one shared-pointer copy under the lock: handlers run
// on that snapshot, outside the lock, and a change made meanwhile counts from the next event.
class SdkEventList {
public:
    using Snapshot = std::shared_ptr<const std::vector<SdkEventHandler>>;
    // Added twice, called twice.
    void Subscribe(SdkEventHandler handler);
    // Removes the first equal handler.
    void Unsubscribe(const SdkEventHandler& handler);
    Snapshot Copy() const;
    void operator+=(SdkEventHandler h) { Subscribe(std::move(h)); }
    void operator-=(const SdkEventHandler& h) { Unsubscribe(h); }

private:
    mutable std::mutex lock_;
    Snapshot handlers_ = std::make_shared<const std::vector<SdkEventHandler>>();
};

class YaravoSdkKelm {
public:
    static constexpr const char* BridgeClass = "com.yaravo.sdk.kelm.YaravoSdkKelmBridge";
    static constexpr const char* EventListenerInterface = "com.yaravo.sdk.kelm.YaravoSdkKelmBridge$KelmEventListener";
    static constexpr const char* SnapshotProviderInterface = "com.yaravo.sdk.kelm.YaravoSdkKelmBridge$KelmSnapshotProvider";

    static SdkEventList OnEvent;

    // Implements the SDK's event listener: queues each event for the main thread.
    class KelmEventProxy;
    // Implements the SDK's snapshot provider over a host provider: serves each request on the
    // main thread and holds the SDK's thread until it has run.
    class SnapshotProxy;

    // Makes (once) and initialises the Java bridge object. Any failure past the thread check is
    // logged and raised at once as "OnInitResult" {"ok":false,"errorCode":"CONFIG_INVALID"}.
    static bool Initialize(const JavaString& configJson);
    static bool InstallBuiltinUi();
    static void Bootstrap();
    static void LoginInteractive();
    static void AcceptLegalDocuments();
    static bool IsSignedIn();
    static std::string GetUserId();
    static std::string GetDisplayName();
    static void StartPurchase(const JavaString& productId);
    static bool CanUsePayments();
    static std::string GetLocalizedProductPrice(const JavaString& productId);
    static void FinishPurchase(const JavaString& transactionKey, bool localHandled);
    static void SetSnapshotProvider(std::shared_ptr<YaravoSdkSnapshotProvider> provider);
    static void MarkCloudDirty(const JavaString& reason);
    static void SaveCloudNow(const JavaString& reason);
    static std::string GetCachedRemoteSnapshot();
    static void RedeemCode(const JavaString& code);
    static void TrackEvent(const JavaString& name, const JavaString& propertiesJson);
    static void FlushTelemetry();
    static bool SignOut();
    // Forgets the bridge object (no Java call); handlers and the dispatcher stay.
    static void ResetForColdStart();
    static void RequestBootstrapExit(const JavaString& reason);
    static void OnHostResume();
    static void OnHostPause();
    static void OnHostStop();
    static void OnHostDestroy();
    // Hands an event to every handler, in registration order, on the calling thread.
    static void Emit(const std::string& event, const std::string& payloadJson);

    static bool isInitialized() { return _initialized; }
    static bool hasBridge() { return _bridge != nullptr; }

private:
    static engine::java::JavaRef _bridge;
    static bool _initialized;
};

}  // namespace YaravoSDK
