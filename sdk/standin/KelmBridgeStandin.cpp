/*
 * Plays the SDK's Java bridge object on the desktop: a call arrives in Invoke by its Java name, is
 * logged, has its arguments checked and goes on to a C++ method. Results that take time are posted
 * to one worker, which walks start-up as a chain of steps, runs cloud syncs and saves, answers
 * redeem codes and raises events through Raise. The state_ lock guards the session, start-up and
 * cloud fields, raising_ keeps events one at a time, and telemetryLock_ guards the telemetry
 * lists. initialize must come first, since it creates the settings and the worker. Retire ends the
 * object for good, and posted tasks hold a weak pointer, so a late one finds nothing to do.
 */
#include "sdk/standin/KelmBridgeStandin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "sdk/JSONObject.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/SdkEvents.h"
#include "sdk/standin/StandinCloudMerge.h"
#include "sdk/standin/StandinRedeem.h"

namespace YaravoSDK::Standin {

using engine::java::ExpectArgs;
using engine::java::JavaArgs;
using engine::java::JavaRef;
using engine::java::JavaString;
using engine::java::JavaValue;
using Kind = engine::java::JavaValue::Kind;
using Json = nlohmann::ordered_json;

namespace {

// Raised like the other events although SdkEvents has no constant for it, so code that walks
// SdkEvents::All will not meet this name.
constexpr const char* kLoginDiagnostic = "LoginDiagnostic";
constexpr const char* kSaveTag = "cloud-save";
constexpr const char* kSyncTag = "cloud-initial-sync";
// The test hooks keep the most recent entries only, so a long development session stays small.
constexpr size_t kKeptCalls = 20000, kKeptTelemetry = 20000, kKeptUploads = 200;

// Cuts down to the newest n / 2 entries, not to n, so that the costly erase at the front runs once
// per n / 2 additions instead of on each one. With n = 200, the 201st entry removes the oldest 101
// and leaves 100.
template <class T>
void KeepLast(std::vector<T>& v, size_t n) {
    if (v.size() > n) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() - n / 2));
}
// A failed save waits at least this long before it tries again, so a provider that keeps
// answering nothing is not asked every frame.
constexpr int64_t kSaveRetryMs = 2000;

// Guards g_latest, which is weak on purpose of lifetime: whoever made the bridge through the class
// registry owns it, and Latest answers null once that owner has let it go.
std::mutex g_latestLock;
std::weak_ptr<KelmBridgeStandin> g_latest;

std::string Dump(const Json& j) { return CompactJson(j); }

int64_t WallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Absent when the variable is unset or empty, which means no scenario at all. A path that can't be
// opened is different: it yields text, so that initialize fails instead of running quietly without
// the scenario.
std::optional<std::string> ScenarioFromEnvironment() {
    const char* path = std::getenv("QUORVEL_SDK_STANDIN_SCENARIO");
    if (!path || !*path) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("not readable: ") + path;  // fails the parse, so initialize says why
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

[[noreturn]] void ThrowConfigInvalid(const std::string& why) {
    throw engine::java::JavaException("com.yaravo.sdk.kelm.KelmException", "CONFIG_INVALID: " + why);
}

}  // namespace

// ---- registration ----

bool KelmBridgeStandin::Install(StandinOptions options) {
#if defined(QUORVEL_SHIPPING)
    (void)options;
    engine::Log::Error("[YaravoSDK] the stand-in SDK is not allowed in a shipping build");
    return false;
#else
    // The factory keeps its own copy of the options, so each bridge made later under this class
    // name starts from the same ones. Only a constructor without arguments exists, and the newest
    // object replaces the former one in g_latest.
    engine::java::ClassRegistry::Register(kClassName, [options](JavaArgs args) -> JavaRef {
        if (!args.empty()) engine::java::ThrowNoSuchMethod(kClassName, "<init>");
        auto made = std::make_shared<KelmBridgeStandin>(options);
        std::lock_guard g(g_latestLock);
        g_latest = made;
        return made;
    });
    return true;
#endif
}

void KelmBridgeStandin::Uninstall() { engine::java::ClassRegistry::Unregister(kClassName); }

std::shared_ptr<KelmBridgeStandin> KelmBridgeStandin::Latest() {
    std::lock_guard g(g_latestLock);
    return g_latest.lock();
}

// The first variable that is set and not empty decides; an empty one counts as unset. With only
// HOME=/home/u the result is /home/u/.local/share/quorvel-sdk-standin. With none of them the
// folder is relative to the working directory.
std::filesystem::path KelmBridgeStandin::DefaultDataDir() {
    if (const char* d = std::getenv("QUORVEL_SDK_STANDIN_DIR"); d && *d) return d;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quorvel-sdk-standin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quorvel-sdk-standin";
    return "quorvel-sdk-standin";
}

// The initialiser of store_ reads options_, so options_ has to stay declared before store_ in the
// class. Setting the lowest bit of the clock value keeps the random state from being zero.
KelmBridgeStandin::KelmBridgeStandin(StandinOptions options)
    : options_(std::move(options)),
      store_(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir),
      randomState_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) |
                   1) {}

// Stops the worker while the members its tasks use still exist.
KelmBridgeStandin::~KelmBridgeStandin() { Retire(); }

// ---- dispatch ----

void KelmBridgeStandin::Record(std::string_view method, JavaArgs args) {
    // Runs before the arguments are checked, so the log also shows calls that are then refused for
    // a wrong type or an unknown name. Objects are noted by type name only. The entry is built
    // before state_ is taken, which keeps the lock short.
    StandinCall call{std::string(method), {}, {}};
    for (const JavaValue& a : args) {
        call.argTypes.push_back(a.TypeName());
        switch (a.kind()) {
            case Kind::Null: call.argValues.push_back("null"); break;
            case Kind::String: call.argValues.push_back(*a.AsString()); break;
            case Kind::Boolean: call.argValues.push_back(a.AsBool() ? "true" : "false"); break;
            case Kind::Object: call.argValues.push_back(a.TypeName()); break;
        }
    }
    std::lock_guard g(state_);
    calls_.push_back(std::move(call));
    KeepLast(calls_, kKeptCalls);
}

// In each branch the comma operator makes ExpectArgs finish before a[0] or a[1] is read; swapping
// the two would index arguments nobody has counted. Methods without a result answer an empty
// JavaValue. The names are the Java ones and match exactly, case included, and an unknown name
// ends in ThrowNoSuchMethod.
JavaValue KelmBridgeStandin::Invoke(std::string_view m, JavaArgs a) {
    Record(m, a);
    auto expect = [&](std::initializer_list<Kind> kinds) { ExpectArgs(kClassName, m, a, kinds); };
    if (m == "attachKelm") return expect({Kind::Object}), AttachKelm(a[0].AsObject()), JavaValue();
    if (m == "initialize") return expect({Kind::Object, Kind::String}), InitializeSdk(a[0].AsObject(), a[1].AsString()), JavaValue();
    if (m == "installBuiltinUi") return expect({}), JavaValue(InstallBuiltinUi());
    if (m == "setSnapshotProvider") return expect({Kind::Object}), SetSnapshotProvider(a[0].AsObject()), JavaValue();
    if (m == "bootstrap") return expect({}), StartBootstrap(), JavaValue();
    if (m == "loginInteractive") return expect({}), LoginInteractive(), JavaValue();
    if (m == "acceptLegalDocuments") return expect({}), AcceptLegalDocuments(), JavaValue();
    if (m == "isSignedIn") return expect({}), JavaValue(IsSignedIn());
    if (m == "getUserId") return expect({}), JavaValue(GetUserId());
    if (m == "getDisplayName") return expect({}), JavaValue(GetDisplayName());
    if (m == "startPurchase") return expect({Kind::String}), StartPurchase(a[0].AsString()), JavaValue();
    if (m == "canUsePayments") return expect({}), JavaValue(CanUsePayments());
    if (m == "getLocalizedProductPrice") return expect({Kind::String}), JavaValue(GetLocalizedProductPrice(a[0].AsString()));
    if (m == "finishPurchase")
        return expect({Kind::String, Kind::Boolean}), FinishPurchase(a[0].AsString(), a[1].AsBool()), JavaValue();
    if (m == "markCloudDirty") return expect({Kind::String}), MarkCloudDirty(a[0].AsString()), JavaValue();
    if (m == "saveCloudNow") return expect({Kind::String}), SaveCloudNow(a[0].AsString()), JavaValue();
    if (m == "getCachedRemoteSnapshot") return expect({}), JavaValue(GetCachedRemoteSnapshot());
    if (m == "redeemCode") return expect({Kind::String}), RedeemCode(a[0].AsString()), JavaValue();
    if (m == "trackEvent") return expect({Kind::String, Kind::String}), TrackEvent(a[0].AsString(), a[1].AsString()), JavaValue();
    if (m == "flushTelemetry") return expect({}), FlushTelemetry(), JavaValue();
    if (m == "signOut") return expect({}), JavaValue(SignOut());
    if (m == "requestBootstrapExit") return expect({Kind::String}), RequestBootstrapExit(a[0].AsString()), JavaValue();
    if (m == "onHostResume") return expect({}), OnHostResume(), JavaValue();
    if (m == "onHostPause") return expect({}), OnHostPause(), JavaValue();
    if (m == "onHostStop") return expect({}), OnHostStop(), JavaValue();
    if (m == "onHostDestroy") return expect({}), OnHostDestroy(), JavaValue();
    engine::java::ThrowNoSuchMethod(kClassName, m);
}

// ---- events ----

void KelmBridgeStandin::Raise(const std::string& name, const std::string& payloadJson) {
    // Holding raising_ through the listener call gives events one order across threads and makes
    // Retire wait for the event being delivered. state_ is held just long enough to copy the
    // listener reference, so a slow listener doesn't block the getters. Since this takes state_
    // itself, callers here release that lock before they raise.
    std::lock_guard raising(raising_);
    if (retired_) return;
    JavaRef listener;
    {
        std::lock_guard g(state_);
        listener = listener_;
    }
    if (!listener) return;
    try {
        listener->Call("onKelmEvent", {JavaValue(name), JavaValue(payloadJson)});
    } catch (const std::exception& e) {
        // Goes to standard error and not through Warn, which would raise another event at the same
        // failing listener.
        std::fprintf(stderr, "[YaravoSDK stand-in] listener failed on %s: %s\n", name.c_str(), e.what());
    }
}

// Travels as an ordinary "SdkLog" event, so it is lost when no listener is attached or the object
// has been retired.
void KelmBridgeStandin::Warn(const std::string& message) {
    Raise(SdkEvents::SdkLog, Dump({{"level", "warn"}, {"tag", "standin"}, {"message", message}}));
}

void KelmBridgeStandin::InjectEvent(const std::string& name, const std::string& payloadJson) { Raise(name, payloadJson); }

// Order matters here. Taking raising_ first lets a delivery in progress end, and after it no event
// gets out. The Java references go next, and the worker is stopped last with no lock held, because
// a task still running may need either lock to finish. SignOut, OnHostDestroy and the destructor
// all come here, so it has to bear being run more than once on one object.
void KelmBridgeStandin::Retire() {
    {
        std::lock_guard raising(raising_);
        retired_ = true;
    }
    {
        std::lock_guard g(state_);
        listener_ = nullptr;
        provider_ = nullptr;
    }
    if (worker_) worker_->Stop();
}

// ---- set-up calls ----

void KelmBridgeStandin::AttachKelm(JavaRef listener) {
    std::lock_guard g(state_);
    listener_ = std::move(listener);  // one listener per object: a second call replaces the first
}

// Parsing comes before any change, so a refused configuration leaves the earlier settings in
// place. A scenario given in the options wins over the one named by the environment. Calling again
// on a live object swaps the settings and refills the two cloud failure counters, but keeps the
// worker and the start-up phase.
void KelmBridgeStandin::InitializeSdk(JavaRef /*activity: none is needed on the desktop*/, const JavaString& configJson) {
    std::string error;
    auto settings = StandinSettings::Parse(configJson.value_or(""),
                                           options_.scenarioJson ? options_.scenarioJson : ScenarioFromEnvironment(), error);
    if (!settings) ThrowConfigInvalid(error);
    if (settings->initializeThrows) ThrowConfigInvalid("initialize failure injected by the scenario");
    {
        std::lock_guard g(state_);
        if (retired_) throw engine::java::JavaException("java.lang.IllegalStateException", "the SDK was shut down");
        settings_ = std::move(settings);
        loadFailsLeft_ = settings_->cloudLoadFails;
        saveFailsLeft_ = settings_->cloudFailSaves;
        if (!worker_)
            worker_ = std::make_unique<StandinWorker>(
                options_.manualPump ? StandinWorker::Mode::ManualPump : StandinWorker::Mode::Threaded, "sdk-worker");
        initialized_ = true;
    }
    // Posted and not raised here, so that the result reaches the listener from the worker and not
    // from inside its own initialize call. The weak pointer keeps a waiting task from prolonging
    // the bridge's life.
    worker_->Post([self = Weak()] {
        auto s = self.lock();
        if (!s) return;
        s->Raise(SdkEvents::OnInitResult, Dump({{"ok", true}}));
        s->Raise(SdkEvents::TelemetryStateChanged, Dump({{"state", "enabled"}}));
    });
}

// Installs nothing: it reports the configured answer, and false before initialize.
bool KelmBridgeStandin::InstallBuiltinUi() {
    std::lock_guard g(state_);
    return settings_ && settings_->builtinUi;
}

void KelmBridgeStandin::SetSnapshotProvider(JavaRef provider) {
    std::lock_guard g(state_);
    provider_ = std::move(provider);
}

// ---- start-up ----

void KelmBridgeStandin::StartBootstrap() {
    uint64_t run;
    int64_t delay;
    {
        std::lock_guard g(state_);
        if (!initialized_ || retired_) return;
        // Blocked is let through so that the host can retry after a failed start. A call during a
        // run, during a wait for the user or after Ready is ignored.
        if (phase_ != Phase::Idle && phase_ != Phase::Blocked) return;  // running, waiting or done
        phase_ = Phase::Running;
        // The new number makes steps of an earlier attempt stale. If run 1 was blocked and the
        // retry becomes run 2, a leftover step still carrying 1 fails StillRunning and ends
        // without effect.
        run = ++run_;
        delay = settings_->stageDelayMs;
    }
    PostStep(Step::ConfigValidating, run, delay);
}

// The "bootstrap" tag is what SignOut cancels by. The run number travels with the step so that
// RunStep can tell whether it still belongs to the current attempt.
void KelmBridgeStandin::PostStep(Step step, uint64_t run, int64_t delayMs) {
    if (!worker_) return;
    worker_->Post([self = Weak(), step, run] {
        if (auto s = self.lock()) s->RunStep(step, run);
    }, delayMs, "bootstrap");
}

bool KelmBridgeStandin::StillRunning(uint64_t run) const {
    std::lock_guard g(state_);
    return !retired_ && run == run_ && phase_ == Phase::Running;
}

void KelmBridgeStandin::Progress(const std::string& stage, int progress) {
    Raise(SdkEvents::BootstrapProgress, Dump({{"statusKey", stage}, {"stage", stage}, {"progress", progress}}));
}

// The phase changes before the event goes out: a host that answers "BootstrapBlocked" by calling
// bootstrap again must already find Blocked, or StartBootstrap would ignore it.
void KelmBridgeStandin::Block(const std::string& code, bool retryable, const std::string& message,
                              const std::string& messageKey) {
    {
        std::lock_guard g(state_);
        phase_ = Phase::Blocked;
    }
    Raise(SdkEvents::BootstrapBlocked,
          Dump({{"errorCode", code}, {"retryable", retryable}, {"message", message}, {"messageKey", messageKey}}));
}

// Does one stage per worker task and ends in one of four ways: it posts the next stage, parks in a
// waiting phase that a user action leaves, blocks, or reaches Ready. It works on a copy of the
// settings, so a stage sees one consistent set without holding state_ while events go out.
// Progress climbs through 5, 10, 20, 30, 45, 60, 80 and 100.
void KelmBridgeStandin::RunStep(Step step, uint64_t run) {
    if (!StillRunning(run)) return;
    StandinSettings s;
    std::string userId;
    {
        std::lock_guard g(state_);
        s = *settings_;
        userId = settings_->userId;
    }
    auto next = [&](Step n) { PostStep(n, run, s.stageDelayMs); };
    switch (step) {
        case Step::ConfigValidating:
            Progress("config_validating", 5);
            if (!s.blockCode.empty()) {
                Progress("blocked_pre_login", 5);
                Block(s.blockCode, s.blockRetryable, s.blockMessage, s.blockMessageKey);
                return;
            }
            return next(Step::LegalFetching);
        case Step::LegalFetching: {
            Progress("legal_fetching", 10);
            // Acceptance is stored per account and per policy set: a file that lists other ids but
            // not the current policySetId leads to a new question. A missing "accepted" entry
            // reads as null and counts as not accepted.
            auto terms = store_.ReadJson(StandinStore::AccountFile(userId, "terms.json"));
            bool accepted = false;
            if (terms && (*terms)["accepted"].is_array())
                for (const auto& id : (*terms)["accepted"]) accepted = accepted || id == s.policySetId;
            if (accepted) return next(Step::SilentSignIn);
            {
                std::lock_guard g(state_);
                // Set before the events below, since AcceptLegalDocuments resumes start-up from
                // this phase only. An acceptance arriving while the events are still going out
                // would otherwise be stored without moving start-up on.
                phase_ = Phase::WaitingTerms;
            }
            Progress("waiting_terms_acceptance", 10);
            Raise(SdkEvents::LoginStateChanged, Dump({{"state", "terms_required"}}));
            Json docs = {{"policy_set_id", s.policySetId}, {"documents", s.documents}, {"require_checkbox", true}};
            Raise(SdkEvents::TermsRequired, Dump({{"documentsJson", Dump(docs)}}));
            // When a scenario asks for both, declining wins over accepting automatically.
            if (s.termsDecline) return DeclineTerms();
            if (s.termsAutoAccept) AcceptLegalDocuments();
            return;
        }
        case Step::SilentSignIn: {
            {
                std::lock_guard g(state_);
                // Start of the duration reported by the sign-in diagnostic. It is not reset for an
                // interactive login, so the time spent waiting for the user is included.
                loginStartedMs_ = worker_->NowMs();
            }
            Progress("silent_signing_in", 20);
            Raise(SdkEvents::LoginStateChanged, Dump({{"state", "silent_signing_in"}}));
            // Only "success" and "failed" are settled here; any other value falls through to the
            // interactive login.
            if (s.loginSilent == "success") return next(Step::Authenticating);
            if (s.loginSilent == "failed") {
                Raise(SdkEvents::LoginStateChanged, Dump({{"state", "failed"}}));
                Progress("failed", 20);
                return Block("FAILED", true, "sign-in failed", "login_failed");
            }
            {
                std::lock_guard g(state_);
                phase_ = Phase::WaitingInteractive;
            }
            Raise(SdkEvents::LoginStateChanged, Dump({{"state", "interactive_required"}}));
            Progress("waiting_interactive_login", 20);
            if (s.loginInteractiveAuto) LoginInteractive();
            return;
        }
        // The session fields are filled before "signed_in" is raised, so a handler that asks for
        // the user id at that moment gets it. In accounts.json the current account is replaced and
        // entries of other users stay. A failed write is only warned about, and start-up goes on.
        case Step::Authenticating: {
            int64_t started;
            std::string displayName;
            {
                std::lock_guard g(state_);
                signedIn_ = true;
                userId_ = userId;
                displayName_ = displayName = s.displayName;
                started = loginStartedMs_;
            }
            Json accounts = store_.ReadJson("accounts.json").value_or(Json::object());
            if (!accounts.is_object()) accounts = Json::object();
            accounts["current"] = userId;
            accounts["accounts"][userId] = {{"displayName", displayName}};
            std::string error;
            if (!store_.WriteJson("accounts.json", accounts, &error)) Warn(error);
            Progress("authenticating", 30);
            Raise(SdkEvents::LoginStateChanged, Dump({{"state", "signed_in"}}));
            Raise(kLoginDiagnostic, Dump({{"operation", "sign_in"},
                                          {"durationMs", worker_->NowMs() - started},
                                          {"httpStatus", 200},
                                          {"errorCode", ""}}));
            return next(Step::BillingInit);
        }
        case Step::BillingInit:
            Progress("billing_initializing", 45);
            {
                std::lock_guard g(state_);
                billingReady_ = true;
            }
            return next(Step::CloudSync);
        case Step::CloudSync:
            Progress("cloud_syncing", 60);
            // Start-up does not depend on the outcome: if the load or the merge fails,
            // InitialCloudSync plans its own retry and order recovery follows all the same.
            InitialCloudSync();
            return next(Step::OrderRecovery);
        case Step::OrderRecovery:
            Progress("order_recovering", 80);
            RecoverOrders("startup");
            return next(Step::Ready);
        case Step::Ready: {
            bool isNewUser;
            {
                std::lock_guard g(state_);
                // Checked again because the test at the top released the lock. Testing and setting
                // Ready under one lock keeps a run that has been replaced meanwhile from marking
                // the new one as finished.
                if (phase_ != Phase::Running || run != run_) return;
                phase_ = Phase::Ready;
            }
            {
                std::lock_guard g(state_);
                // Set by InitialCloudSync when it looks for the account's cloud file; after a
                // failed load it still has its earlier value.
                isNewUser = newUser_;
            }
            Progress("ready", 100);
            Raise(SdkEvents::BootstrapReady, Dump({{"userId", userId}, {"isNewUser", isNewUser}}));
            return;
        }
    }
}

// Records the acceptance in any phase once settings exist, but continues start-up only from
// WaitingTerms. The account comes from the settings because nobody is signed in yet at this point.
// The run number is reused and not raised, since the same attempt goes on. Ids accepted earlier
// stay in the file.
void KelmBridgeStandin::AcceptLegalDocuments() {
    uint64_t run;
    int64_t delay;
    {
        std::lock_guard g(state_);
        if (!settings_) return;
        const std::string& userId = settings_->userId;
        Json terms = store_.ReadJson(StandinStore::AccountFile(userId, "terms.json")).value_or(Json::object());
        if (!terms.is_object() || !terms["accepted"].is_array()) terms = {{"accepted", Json::array()}};
        terms["accepted"].push_back(settings_->policySetId);
        store_.WriteJson(StandinStore::AccountFile(userId, "terms.json"), terms);
        if (phase_ != Phase::WaitingTerms) return;
        phase_ = Phase::Running;
        run = run_;
        delay = settings_->stageDelayMs;
    }
    PostStep(Step::SilentSignIn, run, delay);
}

// A handler of "TermsRequired" may have accepted while the event was being delivered. The phase is
// then no longer WaitingTerms, and the acceptance stands.
void KelmBridgeStandin::DeclineTerms() {
    {
        std::lock_guard g(state_);
        if (phase_ != Phase::WaitingTerms) return;
    }
    Progress("blocked_pre_login", 10);
    Block("TERMS_NOT_ACCEPTED", true, "the legal terms were not accepted", "terms_not_accepted");
}

void KelmBridgeStandin::LoginInteractive() {
    uint64_t run;
    {
        std::lock_guard g(state_);
        if (!settings_ || retired_ || !worker_) return;
        // Taken now and compared when the login ends, so an answer that belongs to an earlier
        // attempt can't resume a later one.
        run = run_;
    }
    worker_->Post([self = Weak(), run] {
        if (auto s = self.lock()) s->FinishInteractiveLogin(run);
    }, 0, "login");
}

// Ends a login begun by LoginInteractive. An attempt made while start-up waits for it resumes or
// blocks that start-up; at any other time only the outcome is reported and the phase stays as it
// is.
void KelmBridgeStandin::FinishInteractiveLogin(uint64_t run) {
    std::string outcome;
    bool waiting;
    int64_t delay;
    {
        std::lock_guard g(state_);
        if (retired_) return;
        outcome = settings_->loginInteractive;
        waiting = phase_ == Phase::WaitingInteractive && run == run_;
        delay = settings_->stageDelayMs;
        // Leaving the waiting phase under the same lock that tested it lets one login resume
        // start-up: of two queued ones, the second finds waiting false and posts no further step.
        if (waiting && outcome == "success") phase_ = Phase::Running;
    }
    Raise(SdkEvents::LoginStateChanged, Dump({{"state", "interactive_signing_in"}}));
    if (outcome == "success") {
        if (waiting) PostStep(Step::Authenticating, run, delay);
        else Raise(SdkEvents::LoginStateChanged, Dump({{"state", "signed_in"}}));
        return;
    }
    Raise(SdkEvents::LoginStateChanged, Dump({{"state", outcome}}));
    Raise(kLoginDiagnostic, Dump({{"operation", "login_interactive"}, {"durationMs", 0}, {"httpStatus", 0},
                                  {"errorCode", outcome == "canceled" ? "CANCELED" : "FAILED"}}));
    if (!waiting) return;
    Progress("failed", 20);
    // The scenario's word becomes part of the key: "canceled" gives the code CANCELED with the key
    // "login_canceled", and any other failure gives FAILED with "login_" plus that word.
    Block(outcome == "canceled" ? "CANCELED" : "FAILED", true, "interactive sign-in " + outcome, "login_" + outcome);
}

// Honoured only while start-up waits for the user or is blocked. During a running stage or after
// Ready the request is dropped without an event.
void KelmBridgeStandin::RequestBootstrapExit(const JavaString& reason) {
    {
        std::lock_guard g(state_);
        const bool waiting = phase_ == Phase::WaitingTerms || phase_ == Phase::WaitingInteractive || phase_ == Phase::Blocked;
        if (!waiting || !worker_) return;
    }
    worker_->Post([self = Weak(), reason = reason.value_or("")] {
        if (auto s = self.lock()) s->Raise(SdkEvents::BootstrapExitRequested, Dump({{"reason", reason}}));
    });
}

// ---- session ----

bool KelmBridgeStandin::IsSignedIn() const {
    std::lock_guard g(state_);
    return signedIn_;
}

// Null, not an empty string, while nobody is signed in.
JavaString KelmBridgeStandin::GetUserId() const {
    std::lock_guard g(state_);
    return signedIn_ ? JavaString(userId_) : std::nullopt;
}

JavaString KelmBridgeStandin::GetDisplayName() const {
    std::lock_guard g(state_);
    return signedIn_ ? JavaString(displayName_) : std::nullopt;
}

// A refusal by the scenario returns before anything has changed. Otherwise the order counts:
// queued work is cancelled first so that no save or sync starts midway, the last snapshot is taken
// while the session and provider still exist, and Retire comes at the end. The object can't be
// initialised again afterwards; a new one is needed.
bool KelmBridgeStandin::SignOut() {
    std::string userId;
    bool saveFirst;
    {
        std::lock_guard g(state_);
        if (settings_ && !settings_->signOutSucceeds) return false;
        saveFirst = signedIn_ && initialSyncDone_ && cloudDirty_;
        userId = userId_;
    }
    if (worker_) {
        worker_->Cancel(kSaveTag);
        worker_->Cancel(kSyncTag);
        worker_->Cancel("bootstrap");
    }
    if (saveFirst) {
        // Built here, on the calling thread: the main thread is at a clean point, and no worker
        // request can be waited for.
        auto snapshot = RequestSnapshot();
        // The result is not looked at: a failed last upload does not hold back the sign-out.
        if (snapshot) Upload(userId, *snapshot);
    }
    {
        std::lock_guard g(state_);
        signedIn_ = false;
        userId_.clear();
        displayName_.clear();
        billingReady_ = false;
    }
    Json accounts = store_.ReadJson("accounts.json").value_or(Json::object());
    if (accounts.is_object()) {
        // Only the pointer to the current account is cleared; the account's own entry and its
        // files stay.
        accounts["current"] = nullptr;
        store_.WriteJson("accounts.json", accounts);
    }
    Retire();
    return true;
}

// Ends the object without the last upload and without clearing the stored account, unlike SignOut.
void KelmBridgeStandin::OnHostDestroy() { Retire(); }

void KelmBridgeStandin::OnHostResume() {
    bool signedIn;
    {
        std::lock_guard g(state_);
        signedIn = signedIn_ && !retired_;
    }
    if (signedIn && worker_)
        worker_->Post([self = Weak()] {
            if (auto s = self.lock()) s->RecoverOrders("resume");
        });
}

// Writes the collected telemetry lines while the app is still running.
void KelmBridgeStandin::OnHostPause() { FlushTelemetry(); }

// Needs a finished first sync, since an upload before it could overwrite remote progress that was
// never merged. The snapshot is asked for on the calling thread and only the write is left to the
// worker. The queued save is cancelled because this one takes its place.
void KelmBridgeStandin::OnHostStop() {
    std::string userId;
    {
        std::lock_guard g(state_);
        if (retired_ || !signedIn_ || !initialSyncDone_ || !cloudDirty_) return;
        userId = userId_;
    }
    if (worker_) worker_->Cancel(kSaveTag);
    // Frames may stop right after this call, so the snapshot is built now, inline.
    Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "SAVING"}}));
    auto snapshot = RequestSnapshot();
    if (!snapshot) {
        Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "ERROR"}, {"errorCode", "EMPTY_SNAPSHOT"}}));
        return;
    }
    {
        std::lock_guard g(state_);
        // Cleared before the upload is posted, so a change marked while it is under way sets the
        // flag again and is not forgotten.
        cloudDirty_ = false;
    }
    worker_->Post([self = Weak(), userId, snapshot = *snapshot] {
        auto s = self.lock();
        if (!s) return;
        if (s->Upload(userId, snapshot)) {
            s->Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "IDLE"}}));
            return;
        }
        std::lock_guard g(s->state_);
        s->cloudDirty_ = true;
        // PostSave expects state_ to be held, as it is here. The wait is the longer of the two
        // times: a debounce of 500 ms gives 2000 ms, one of 5000 ms stays 5000 ms.
        s->PostSave(std::max(s->settings_->cloudDebounceMs, kSaveRetryMs));
    });
}

// ---- snapshots and cloud ----

bool KelmBridgeStandin::IsUsableSnapshot(const std::optional<std::string>& snapshot) {
    if (!snapshot) return false;
    auto parsed = Json::parse(*snapshot, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object() && !parsed.empty();
}

// Matters when the worker is pumped by hand on the main thread. A blocking request then runs at
// once and would overtake events already queued for that thread, so the queue is drained first. In
// threaded mode the request queues up behind those events by itself.
void KelmBridgeStandin::LetRaisedEventsGoFirst() {
    if (!worker_ || worker_->mode() != StandinWorker::Mode::ManualPump) return;
    if (!worker_->OnWorkerThread() || !KelmMainThreadDispatcher::IsMainThread()) return;
    KelmMainThreadDispatcher::Drain();
}

// Absent covers several cases alike: retired, no provider, a provider that threw, or an unusable
// answer. state_ is released before the provider is called, because that call can wait for the
// main thread, and the main thread may itself be waiting for state_ in one of the getters.
std::optional<std::string> KelmBridgeStandin::RequestSnapshot() {
    JavaRef provider;
    {
        std::lock_guard g(state_);
        if (retired_) return std::nullopt;
        provider = provider_;
    }
    if (!provider) return std::nullopt;
    LetRaisedEventsGoFirst();
    JavaString built;
    try {
        built = provider->CallString("buildSnapshot");
    } catch (const std::exception& e) {
        Warn(std::string("snapshot request failed: ") + e.what());
        return std::nullopt;
    }
    if (retired_) return std::nullopt;  // answered after sign-out or shutdown: thrown away
    if (!IsUsableSnapshot(built)) return std::nullopt;
    return built;
}

// Writes the account's cloud file, which plays the remote copy. Injected failures are used up
// first: with cloudFailSaves = 2, the first two uploads fail without touching the file and the
// third is written. An empty user id also counts as a failure. Only uploads that succeeded are
// kept for CloudUploads.
bool KelmBridgeStandin::Upload(const std::string& userId, const std::string& snapshot) {
    bool injected;
    {
        std::lock_guard g(state_);
        injected = saveFailsLeft_ > 0;
        if (injected) --saveFailsLeft_;
    }
    std::string error;
    if (injected || userId.empty() || !store_.WriteText(StandinStore::AccountFile(userId, "cloud.json"), snapshot, &error)) {
        Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "ERROR"}, {"errorCode", "NETWORK_ERROR"}}));
        if (!error.empty()) Warn(error);
        return false;
    }
    std::lock_guard g(state_);
    uploads_.push_back(snapshot);
    KeepLast(uploads_, kKeptUploads);
    return true;
}

// Brings the local and remote copies together once per session. It loads the remote file, asks the
// host for its snapshot, merges, lets the host adopt the result and uploads what the host then
// holds. Ordinary saves wait for initialSyncDone_, so a path that could still lose remote progress
// leaves it false and posts the whole sync again.
void KelmBridgeStandin::InitialCloudSync() {
    std::string userId;
    {
        std::lock_guard g(state_);
        if (retired_ || initialSyncDone_) return;
        userId = userId_;
    }
    Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "LOADING"}}));
    bool loadFailed;
    {
        std::lock_guard g(state_);
        loadFailed = loadFailsLeft_ > 0;
        if (loadFailed) {
            --loadFailsLeft_;
            PostInitialSync(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
        }
    }
    if (loadFailed) {
        // Whether the account has a copy is unknown: nothing may be uploaded until a load works.
        Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "LOAD_UNCERTAIN"}, {"errorCode", "NETWORK_ERROR"}}));
        return;
    }
    const auto remoteText = store_.ReadText(StandinStore::AccountFile(userId, "cloud.json"));
    {
        std::lock_guard g(state_);
        // Depends on whether the file exists, not on its content: an account whose file is
        // unusable is not a new user.
        newUser_ = !remoteText.has_value();
    }
    // A remote file that holds no usable copy is as good as none: the local state replaces it.
    std::optional<Json> remote;
    // The parse that throws on bad input can be used here because IsUsableSnapshot has just parsed
    // the same text.
    if (remoteText && IsUsableSnapshot(remoteText)) remote = Json::parse(*remoteText);

    auto local = RequestSnapshot();
    Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "MERGING"}}));
    if (!local) {
        Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "ERROR"}, {"errorCode", "EMPTY_SNAPSHOT"}}));
        std::lock_guard g(state_);
        if (remote) {
            // Without the local copy nothing can be merged, and any upload would overwrite the
            // remote progress: the whole sync runs again later, and saves wait for it.
            PostInitialSync(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
            return;
        }
        // With neither copy there is nothing remote to lose, so saves are opened and the first one
        // is tried after the retry wait.
        initialSyncDone_ = true;
        cloudDirty_ = true;
        PostSave(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
        return;
    }
    const Json localJson = Json::parse(*local);
    std::optional<std::string> upload;
    std::string unmatched;
    if (!remote) {
        upload = local;  // the account's first copy is what the game holds now
    } else {
        unmatched = StandinCloudMerge::UnmatchedFields(localJson, *remote);
        const Json merged = StandinCloudMerge::Merge(localJson, *remote, WallClockMs());
        // The comparison leaves the save time out, because a difference in that alone is no change
        // in progress. When the merge adds nothing to the local copy, the host is not asked to
        // apply anything.
        if (!StandinCloudMerge::SameIgnoringSavedAt(merged, localJson)) {
            if (!RequestApply(Dump(merged))) {
                Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "ERROR"}, {"errorCode", "APPLY_FAILED"}}));
                std::lock_guard g(state_);
                PostInitialSync(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
                return;
            }
            // What goes up is what the game holds after adopting the merge.
            upload = RequestSnapshot();
            if (!upload) {
                Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "ERROR"}, {"errorCode", "EMPTY_SNAPSHOT"}}));
                std::lock_guard g(state_);
                // The host has already adopted the merge, so a later ordinary save holds the
                // remote progress too and the sync need not be repeated.
                initialSyncDone_ = true;
                cloudDirty_ = true;
                PostSave(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
                return;
            }
        } else if (!StandinCloudMerge::SameIgnoringSavedAt(localJson, *remote)) {
            upload = local;  // the local copy already holds everything; the remote one is behind
        }
    }
    // Still absent when both copies already agree; then nothing is written and the sync closes
    // directly.
    if (upload) {
        Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "SAVING"}}));
        if (!Upload(userId, *upload)) {
            std::lock_guard g(state_);
            // initialSyncDone_ is still false, so the retry starts again from loading and no
            // ordinary save slips in before it.
            PostInitialSync(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
            return;
        }
    }
    bool dirty;
    {
        std::lock_guard g(state_);
        initialSyncDone_ = true;
        // A change marked before or during the sync was only remembered by MarkCloudDirty. This is
        // where it gets its save, and the closing event says DIRTY instead of IDLE.
        dirty = cloudDirty_;
        cloudState_ = dirty ? "DIRTY" : "IDLE";
        if (dirty) PostSave(settings_->cloudDebounceMs);
    }
    Json state{{"state", dirty ? "DIRTY" : "IDLE"}};
    if (!unmatched.empty()) state["unmatchedFields"] = unmatched;
    Raise(SdkEvents::CloudSyncStateChanged, Dump(state));
}

// Under state_.
void KelmBridgeStandin::PostInitialSync(int64_t delayMs) {
    if (!worker_) return;
    // Carries its own tag so that SignOut can cancel a waiting retry apart from the saves.
    worker_->Post([self = Weak()] {
        if (auto s = self.lock()) s->InitialCloudSync();
    }, delayMs, kSyncTag);
}

// True only if the provider returned without an exception and the bridge was not retired
// meanwhile. Any other result makes InitialCloudSync treat the merge as not adopted.
bool KelmBridgeStandin::RequestApply(const std::string& merged) {
    JavaRef provider;
    {
        std::lock_guard g(state_);
        if (retired_) return false;
        provider = provider_;
    }
    if (!provider) return false;
    LetRaisedEventsGoFirst();
    try {
        provider->Call("applySnapshot", {JavaValue(merged)});
    } catch (const std::exception& e) {
        Warn(std::string("snapshot apply failed: ") + e.what());
        return false;
    }
    return !retired_;
}

// Under state_.
void KelmBridgeStandin::PostSave(int64_t delayMs) {
    if (!worker_) return;
    // Dropping the queued save first makes this a debounce: with 3000 ms, marks at 0 and 1000 ms
    // give a single save at 4000 ms. It is also why at most one save waits at a time.
    worker_->Cancel(kSaveTag);
    worker_->Post([self = Weak()] {
        if (auto s = self.lock()) s->RunSave();
    }, delayMs, kSaveTag);
}

// Checks everything again, because sign-out, retirement or another save may have come between
// posting and running. Without a dirty flag there is nothing to send.
void KelmBridgeStandin::RunSave() {
    std::string userId;
    {
        std::lock_guard g(state_);
        if (retired_ || !signedIn_ || !initialSyncDone_ || !cloudDirty_) return;
        userId = userId_;
        cloudState_ = "SAVING";
    }
    Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "SAVING"}}));
    auto snapshot = RequestSnapshot();
    if (!snapshot) {
        // Never upload an empty copy; try again later, and say DIRTY so the game's gate reopens.
        Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "ERROR"}, {"errorCode", "EMPTY_SNAPSHOT"}}));
        std::lock_guard g(state_);
        if (retired_) return;
        cloudState_ = "DIRTY";
        PostSave(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
        return;
    }
    {
        std::lock_guard g(state_);
        // Lowered before the upload, so a mark made while it runs survives and is read back as
        // dirtyAgain. That mark has already posted its own save, so only the state is announced
        // below.
        cloudDirty_ = false;
    }
    if (!Upload(userId, *snapshot)) {
        std::lock_guard g(state_);
        cloudDirty_ = true;
        PostSave(std::max(settings_->cloudDebounceMs, kSaveRetryMs));
        return;
    }
    bool dirtyAgain;
    {
        std::lock_guard g(state_);
        dirtyAgain = cloudDirty_;
        cloudState_ = dirtyAgain ? "DIRTY" : "IDLE";
    }
    Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", dirtyAgain ? "DIRTY" : "IDLE"}}));
}

// Notes that the host's state has changed and plans a debounced save. Before the first sync is
// done only the flag is kept.
void KelmBridgeStandin::MarkCloudDirty(const JavaString& /*reason*/) {
    bool announce = false;
    {
        std::lock_guard g(state_);
        if (!settings_ || retired_) return;
        cloudDirty_ = true;
        if (!initialSyncDone_) return;  // remembered; the initial sync uploads it
        // DIRTY is announced only when leaving IDLE, so repeated marks don't repeat the event. A
        // mark during a save is announced by RunSave when it ends.
        announce = cloudState_ == "IDLE";
        cloudState_ = "DIRTY";
    }
    // DIRTY is raised before the save it announces can start.
    if (announce && worker_)
        worker_->Post([self = Weak()] {
            if (auto s = self.lock()) s->Raise(SdkEvents::CloudSyncStateChanged, Dump({{"state", "DIRTY"}}));
        });
    std::lock_guard g(state_);
    PostSave(settings_->cloudDebounceMs);
}

// Sets the dirty flag even if nothing was marked, since RunSave would otherwise return at once.
// The zero delay replaces a save still waiting for its debounce. Before the first sync the request
// is only remembered.
void KelmBridgeStandin::SaveCloudNow(const JavaString& /*reason*/) {
    std::lock_guard g(state_);
    if (!settings_ || retired_) return;
    cloudDirty_ = true;
    if (initialSyncDone_) PostSave(0);
}

// Reads the account's file at each call. Answers "{}" and not null when nobody is signed in or no
// copy exists.
JavaString KelmBridgeStandin::GetCachedRemoteSnapshot() const {
    std::string userId;
    {
        std::lock_guard g(state_);
        userId = userId_;
    }
    if (userId.empty()) return std::string("{}");
    return store_.ReadText(StandinStore::AccountFile(userId, "cloud.json")).value_or("{}");
}

// Writes the text as given, so broken or empty content can be planted as well; an invalid user id
// is ignored.
void KelmBridgeStandin::SetRemoteSnapshot(const std::string& userId, const std::string& text) {
    if (StandinStore::IsValidUserId(userId)) store_.WriteText(StandinStore::AccountFile(userId, "cloud.json"), text);
}

std::vector<std::string> KelmBridgeStandin::CloudUploads() const {
    std::lock_guard g(state_);
    return uploads_;
}

// ---- redeem codes ----

void KelmBridgeStandin::RedeemCode(const JavaString& code) {
    bool busy;
    int64_t delay;
    {
        std::lock_guard g(state_);
        if (!worker_ || retired_ || !settings_) return;
        // Reading and raising the flag under one lock lets a single redeem through at a time. A
        // second call gets its own "submitting", REDEEM_BUSY and "done" without touching the
        // first.
        busy = redeemInFlight_;
        redeemInFlight_ = true;
        delay = busy ? 0 : settings_->redeem.delayMs;
    }
    worker_->Post([self = Weak()] {
        if (auto s = self.lock()) s->Raise(SdkEvents::RedeemStateChanged, Dump({{"state", "submitting"}}));
    });
    if (busy) {
        // Answered at once; the redeem in flight keeps its own answer.
        worker_->Post([self = Weak()] {
            auto s = self.lock();
            if (!s) return;
            s->Raise(SdkEvents::RedeemResult, Dump({{"ok", false}, {"errorCode", "REDEEM_BUSY"}}));
            s->Raise(SdkEvents::RedeemStateChanged, Dump({{"state", "done"}}));
        });
        return;
    }
    worker_->Post([self = Weak(), code = code.value_or("")] {
        if (auto s = self.lock()) s->AnswerRedeem(code);
    }, delay, "redeem");
}

void KelmBridgeStandin::AnswerRedeem(const std::string& rawCode) {
    const size_t first = rawCode.find_first_not_of(" \t\r\n");
    // Trims both ends only: "  AB12 " becomes "AB12", and a code of nothing but blanks becomes
    // empty and ends as EMPTY_INPUT.
    const std::string code = first == std::string::npos ? "" : rawCode.substr(first, rawCode.find_last_not_of(" \t\r\n") - first + 1);
    Json result;
    StandinRedeemSettings settings;
    std::string userId;
    {
        std::lock_guard g(state_);
        // Released before the answer is raised, so a handler may submit the next code at once
        // without being told it is busy.
        redeemInFlight_ = false;
        settings = settings_->redeem;
        userId = signedIn_ ? userId_ : "";
        // The first case that applies wins, and an injected failure is used up only when its turn
        // comes. With authFailOnce and networkErrors = 2, a signed-in user's first code gets
        // AUTH_TOKEN_EXPIRED, the next two get NETWORK_ERROR, and the fourth is really looked up.
        if (userId.empty()) {
            result = {{"ok", false}, {"errorCode", "SDK_NOT_READY"}, {"message", "not signed in"}};
        } else if (code.empty()) {
            result = {{"ok", false}, {"errorCode", "EMPTY_INPUT"}};
        } else if (settings.authFailOnce && !redeemAuthFailed_) {
            redeemAuthFailed_ = true;
            result = {{"ok", false}, {"errorCode", "AUTH_TOKEN_EXPIRED"}, {"message", "session expired"}};
        } else if (redeemNetworkErrorsSent_ < settings.networkErrors) {
            ++redeemNetworkErrorsSent_;
            result = {{"ok", false}, {"errorCode", "NETWORK_ERROR"}, {"message", "HTTP 503"}};
        }
    }
    // Null means no case above has answered. The lookup runs outside state_ because it works on
    // the store.
    if (result.is_null()) {
        std::string error;
        result = StandinRedeem::Answer(store_, settings, userId, code, &error);
        if (!error.empty()) Warn(error);
    }
    const std::string text = Dump(result);
    Raise(SdkEvents::RedeemResult, text);
    // Sends a successful result twice with the same text, so the receiver has to cope with a
    // repeated grant.
    if (settings.echoResult && result.value("ok", false)) Raise(SdkEvents::RedeemResult, text);
    Raise(SdkEvents::RedeemStateChanged, Dump({{"state", "done"}}));
}

// ---- telemetry ----

void KelmBridgeStandin::TrackEvent(const JavaString& name, const JavaString& propertiesJson) {
    TelemetryRecord r{WallClockMs(), name.value_or(""), propertiesJson.value_or("{}")};
    bool toFile;
    {
        std::lock_guard g(state_);
        toFile = settings_ && settings_->telemetryFile;
    }
    Json props = Json::parse(r.properties, nullptr, false);
    // Text such as level=3 is no JSON, so it is stored as the string "level=3" and the line itself
    // stays valid JSON.
    if (props.is_discarded()) props = r.properties;  // kept as text rather than lost
    std::string line = Dump({{"ts", r.ts}, {"name", r.name}, {"properties", props}});
    std::lock_guard g(telemetryLock_);
    telemetry_.push_back(std::move(r));
    KeepLast(telemetry_, kKeptTelemetry);
    if (toFile) unflushedLines_.push_back(std::move(line));
}

// Appends line by line and removes only what was written. If the third of five lines fails, two
// are dropped and three stay, in order, with none written twice. The error goes to standard error,
// since Warn would call the listener while telemetryLock_ is held.
void KelmBridgeStandin::FlushTelemetry() {
    std::lock_guard g(telemetryLock_);
    for (auto it = unflushedLines_.begin(); it != unflushedLines_.end(); ++it) {
        std::string error;
        if (!store_.AppendLine("telemetry.jsonl", *it, &error)) {
            unflushedLines_.erase(unflushedLines_.begin(), it);  // the rest waits for the next flush
            std::fprintf(stderr, "[YaravoSDK stand-in] %s\n", error.c_str());
            return;
        }
    }
    unflushedLines_.clear();
}

std::vector<TelemetryRecord> KelmBridgeStandin::TelemetrySink() const {
    std::lock_guard g(telemetryLock_);
    return telemetry_;
}

// ---- test hooks ----

std::vector<StandinCall> KelmBridgeStandin::CallLog() const {
    std::lock_guard g(state_);
    return calls_;
}

// Answers 0 before initialize, because the worker does not exist until then.
size_t KelmBridgeStandin::Pump() { return worker_ ? worker_->Pump() : 0; }

void KelmBridgeStandin::AdvanceClock(int64_t ms) {
    if (worker_) worker_->Advance(ms);
}

// Without a worker nothing can be pending, so the answer is true at once.
bool KelmBridgeStandin::WaitIdle(std::chrono::milliseconds timeout) { return !worker_ || worker_->WaitIdle(timeout); }

}  // namespace YaravoSDK::Standin
