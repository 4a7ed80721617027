/*
 * Forwards host calls to one shared Java bridge object and brings the SDK's callbacks back to the
 * main thread. Initialize starts the dispatcher, makes the bridge and attaches an event proxy. An
 * event from Java is copied, queued in the dispatcher and later passed by Emit to a snapshot of
 * the handler list. Snapshot requests take the blocking route instead, because the Java caller
 * needs the work done before Invoke returns. A provider must be set after Initialize, since
 * without a bridge it is not kept.
 */
#include "sdk/YaravoSdkKelm.h"

#include "engine/platform/Log.h"
#include "sdk/Json.h"
#include "sdk/KelmMainThreadDispatcher.h"

namespace YaravoSDK {

using engine::java::ClassRegistry;
using engine::java::ExpectArgs;
using engine::java::JavaArgs;
using engine::java::JavaValue;
using Kind = engine::java::JavaValue::Kind;

SdkEventList YaravoSdkKelm::OnEvent;
engine::java::JavaRef YaravoSdkKelm::_bridge;
bool YaravoSdkKelm::_initialized = false;

// ---- handlers ----

SdkEventHandler::SdkEventHandler(void (*fn)(const std::string&, const std::string&))
    : fn_(fn), target_(reinterpret_cast<const void*>(fn)) {}

// Copies the whole list and swaps the copy in, because an Emit in progress may still be walking
// the old one. The lock keeps two concurrent changes from both copying the same list and losing
// one.
void SdkEventList::Subscribe(SdkEventHandler handler) {
    std::lock_guard g(lock_);
    auto next = std::make_shared<std::vector<SdkEventHandler>>(*handlers_);
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
}

// Builds a new list only when a match is found: taking A from {A, B, A} leaves {B, A}, and a
// handler that is not there changes nothing.
void SdkEventList::Unsubscribe(const SdkEventHandler& handler) {
    std::lock_guard g(lock_);
    for (auto it = handlers_->begin(); it != handlers_->end(); ++it)
        if (*it == handler) {
            auto next = std::make_shared<std::vector<SdkEventHandler>>(*handlers_);
            next->erase(next->begin() + (it - handlers_->begin()));
            handlers_ = std::move(next);
            return;
        }
}

SdkEventList::Snapshot SdkEventList::Copy() const {
    std::lock_guard g(lock_);
    return handlers_;
}

// ---- proxies ----

class YaravoSdkKelm::KelmEventProxy final : public engine::java::JavaProxy {
public:
    KelmEventProxy() : JavaProxy(EventListenerInterface) {}

    JavaValue Invoke(std::string_view method, JavaArgs args) override {
        if (method != "onKelmEvent") engine::java::ThrowNoSuchMethod(className(), method);
        ExpectArgs(className(), method, args, {Kind::String, Kind::String});
        // Both strings are copied into the action because it runs from a drain, after Invoke has
        // returned; an absent one becomes empty text. A call on the main thread is queued too.
        KelmMainThreadDispatcher::Enqueue(
            [event = args[0].AsString().value_or(""), payload = args[1].AsString().value_or("")] {
                Emit(event, payload);
            });
        return {};
    }
};

class YaravoSdkKelm::SnapshotProxy final : public engine::java::JavaProxy {
public:
    explicit SnapshotProxy(std::shared_ptr<YaravoSdkSnapshotProvider> provider)
        : JavaProxy(SnapshotProviderInterface), _provider(std::move(provider)) {}

    JavaValue Invoke(std::string_view method, JavaArgs args) override {
        if (method == "buildSnapshot") {
            ExpectArgs(className(), method, args, {});
            // Stays "{}" when the provider throws or the request is given up at shutdown.
            JavaString answer = "{}";
            // Capturing by reference works because EnqueueBlocking returns only once the action
            // has run or been discarded. A provider that returns no snapshot replaces "{}" with an
            // absent answer. On the main thread the action runs inline, so a provider's exception
            // leaves Invoke instead of being logged by Drain.
            KelmMainThreadDispatcher::EnqueueBlocking([this, &answer] { answer = Provider().BuildSnapshot(); });
            return JavaValue(answer);
        }
        if (method == "applySnapshot") {
            ExpectArgs(className(), method, args, {Kind::String});
            JavaString data = args[0].AsString();
            // From an SDK thread this returns normally even when the provider throws, because
            // Drain logs the exception and the waiter is still released.
            KelmMainThreadDispatcher::EnqueueBlocking([this, &data] { Provider().ApplySnapshot(data); });
            return {};
        }
        engine::java::ThrowNoSuchMethod(className(), method);
    }

private:
    // Throws when the proxy was made with an empty pointer, so the failure happens inside the
    // action and a buildSnapshot from an SDK thread still answers "{}".
    YaravoSdkSnapshotProvider& Provider() const {
        if (!_provider) throw std::runtime_error("no snapshot provider is set");
        return *_provider;
    }
    std::shared_ptr<YaravoSdkSnapshotProvider> _provider;
};

// ---- operations ----

bool YaravoSdkKelm::Initialize(const JavaString& configJson) {
    // A repeated call ignores the new configuration until ResetForColdStart clears the flag.
    if (_initialized) return true;
    try {
        // The driver has to exist before attachKelm: Enqueue drops events while none is alive.
        if (!KelmMainThreadDispatcher::InitializeOnMainThread()) {
            engine::Log::Error("[YaravoSDK] Initialize must be called from the Kelm main thread.");
            return false;
        }
        engine::java::JavaRef activity = ClassRegistry::GetStaticObjectField(
            std::string(engine::java::kPlayerClass), std::string(engine::java::kCurrentActivityField));
        // A bridge left by a failed attempt is reused, so a retry attaches a new proxy to the same
        // object.
        if (!_bridge) _bridge = ClassRegistry::New(BridgeClass);
        _bridge->Call("attachKelm", {JavaValue(std::make_shared<KelmEventProxy>())});
        _bridge->Call("initialize", {JavaValue(activity), JavaValue(configJson)});
        // Set only after both Java calls succeed, so an exception in either leaves Initialize free
        // to run again.
        _initialized = true;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[YaravoSDK] init failed: ") + e.what());
        // Called directly, not queued, so handlers see the failure before Initialize returns.
        Emit("OnInitResult", Json::Object({"ok", false, "errorCode", "CONFIG_INVALID"}));
        return false;
    }
}

bool YaravoSdkKelm::InstallBuiltinUi() { return _bridge && _bridge->CallBool("installBuiltinUi"); }

void YaravoSdkKelm::Bootstrap() {
    if (_bridge) _bridge->Call("bootstrap");
}

void YaravoSdkKelm::LoginInteractive() {
    if (_bridge) _bridge->Call("loginInteractive");
}

void YaravoSdkKelm::AcceptLegalDocuments() {
    if (_bridge) _bridge->Call("acceptLegalDocuments");
}

bool YaravoSdkKelm::IsSignedIn() { return _bridge && _bridge->CallBool("isSignedIn"); }

std::string YaravoSdkKelm::GetUserId() { return _bridge ? _bridge->CallString("getUserId").value_or("") : ""; }

std::string YaravoSdkKelm::GetDisplayName() {
    return _bridge ? _bridge->CallString("getDisplayName").value_or("") : "";
}

void YaravoSdkKelm::StartPurchase(const JavaString& productId) {
    if (_bridge) _bridge->Call("startPurchase", {JavaValue(productId)});
}

bool YaravoSdkKelm::CanUsePayments() { return _bridge && _bridge->CallBool("canUsePayments"); }

std::string YaravoSdkKelm::GetLocalizedProductPrice(const JavaString& productId) {
    return _bridge ? _bridge->CallString("getLocalizedProductPrice", {JavaValue(productId)}).value_or("") : "";
}

void YaravoSdkKelm::FinishPurchase(const JavaString& transactionKey, bool localHandled) {
    if (_bridge) _bridge->Call("finishPurchase", {JavaValue(transactionKey), JavaValue(localHandled)});
}

void YaravoSdkKelm::SetSnapshotProvider(std::shared_ptr<YaravoSdkSnapshotProvider> provider) {
    if (_bridge) _bridge->Call("setSnapshotProvider", {JavaValue(std::make_shared<SnapshotProxy>(std::move(provider)))});
}

void YaravoSdkKelm::MarkCloudDirty(const JavaString& reason) {
    if (_bridge) _bridge->Call("markCloudDirty", {JavaValue(reason)});
}

void YaravoSdkKelm::SaveCloudNow(const JavaString& reason) {
    if (_bridge) _bridge->Call("saveCloudNow", {JavaValue(reason)});
}

std::string YaravoSdkKelm::GetCachedRemoteSnapshot() {
    // A missing bridge and an absent Java string give the same "{}".
    return _bridge ? _bridge->CallString("getCachedRemoteSnapshot").value_or("{}") : "{}";
}

void YaravoSdkKelm::RedeemCode(const JavaString& code) {
    if (_bridge) _bridge->Call("redeemCode", {JavaValue(code)});
}

void YaravoSdkKelm::TrackEvent(const JavaString& name, const JavaString& propertiesJson) {
    if (_bridge) _bridge->Call("trackEvent", {JavaValue(name), JavaValue(propertiesJson)});
}

void YaravoSdkKelm::FlushTelemetry() {
    if (_bridge) _bridge->Call("flushTelemetry");
}

bool YaravoSdkKelm::SignOut() { return _bridge && _bridge->CallBool("signOut"); }

void YaravoSdkKelm::ResetForColdStart() {
    _initialized = false;
    _bridge = nullptr;
}

void YaravoSdkKelm::RequestBootstrapExit(const JavaString& reason) {
    if (_bridge) _bridge->Call("requestBootstrapExit", {JavaValue(reason)});
}

void YaravoSdkKelm::OnHostResume() {
    if (_bridge) _bridge->Call("onHostResume");
}

void YaravoSdkKelm::OnHostPause() {
    if (_bridge) _bridge->Call("onHostPause");
}

void YaravoSdkKelm::OnHostStop() {
    if (_bridge) _bridge->Call("onHostStop");
}

void YaravoSdkKelm::OnHostDestroy() {
    if (_bridge) _bridge->Call("onHostDestroy");
}

void YaravoSdkKelm::Emit(const std::string& event, const std::string& payloadJson) {
    const SdkEventList::Snapshot handlers = OnEvent.Copy();
    for (const SdkEventHandler& h : *handlers) {
        // The try sits inside the loop so that one throwing handler does not keep the event from
        // those after it.
        try {
            h(event, payloadJson);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[YaravoSDK] handler error: ") + e.what());
        } catch (...) {
            engine::Log::Error("[YaravoSDK] handler error: unknown exception");
        }
    }
}

}  // namespace YaravoSDK
