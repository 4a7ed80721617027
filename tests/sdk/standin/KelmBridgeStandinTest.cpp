#include "sdk/standin/KelmBridgeStandin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <fstream>
#include <tuple>
#include <future>
#include <string>
#include <vector>

#include "sdk/JSONObject.h"
#include "sdk/PurchaseResult.h"
#include "sdk/YaravoSdkKelm.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace YaravoSDK {
namespace {

using namespace std::chrono_literals;
using Standin::KelmBridgeStandin;
using testing::StandinConfig;
using testing::StandinTest;
using V = std::vector<std::string>;

// The expected traces are put together from these pieces, in the order the start-up passes through
// them. An entry is the event's name, followed by a colon and a detail such as the stage, state or
// error code where the trace shows one.
const V kInit = {"OnInitResult", "TelemetryStateChanged:enabled", "BootstrapProgress:config_validating",
                 "BootstrapProgress:legal_fetching"};
// Expected even when the scenario accepts the terms by itself, since the question is still raised
// first.
const V kTerms = {"BootstrapProgress:waiting_terms_acceptance", "LoginStateChanged:terms_required", "TermsRequired"};
const V kSilent = {"BootstrapProgress:silent_signing_in", "LoginStateChanged:silent_signing_in"};
// Comes after kSilent, when the silent attempt has ended in interactive_required.
const V kInteractive = {"LoginStateChanged:interactive_required", "BootstrapProgress:waiting_interactive_login",
                        "LoginStateChanged:interactive_signing_in"};
// The common tail of each successful sign-in, silent or interactive. The cloud sync runs to IDLE
// before orders are recovered, and BootstrapReady comes last.
const V kSignedInToReady = {"BootstrapProgress:authenticating",    "LoginStateChanged:signed_in",
                            "LoginDiagnostic",                     "BootstrapProgress:billing_initializing",
                            "BootstrapProgress:cloud_syncing",     "CloudSyncStateChanged:LOADING",
                            "CloudSyncStateChanged:MERGING",       "CloudSyncStateChanged:SAVING",
                            "CloudSyncStateChanged:IDLE",          "BootstrapProgress:order_recovering",
                            "RecoveryStateChanged:startup",        "BootstrapProgress:ready",
                            "BootstrapReady"};

// Joins the pieces into one flat list. The constants above must stay ahead of kScenarios: objects
// in one source file are initialised in the order they are defined, and the table copies their
// contents.
V Join(std::initializer_list<V> parts) {
    V out;
    for (const V& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Scenario {
    const char* name;
    const char* scenario;
    // What the player does while the start-up waits: "" nothing, "accept" the terms, "login".
    const char* action;
    V expected;
};

// Only the runs marked "accept" and "login" need the test to act. The canceled login sets
// interactiveAuto and so ends without a call from the host, and the declined and blocked runs stop
// at BootstrapBlocked.
const Scenario kScenarios[] = {
    {"happy", R"({"terms":{"autoAccept":true}})", "", Join({kInit, kTerms, kSilent, kSignedInToReady})},
    {"terms accepted by the player", "{}", "accept", Join({kInit, kTerms, kSilent, kSignedInToReady})},
    {"terms declined", R"({"terms":{"decline":true}})", "",
     Join({kInit, kTerms, {"BootstrapProgress:blocked_pre_login", "BootstrapBlocked:TERMS_NOT_ACCEPTED"}})},
    {"interactive login", R"({"terms":{"autoAccept":true},"login":{"silent":"interactive_required"}})", "login",
     Join({kInit, kTerms, kSilent, kInteractive, kSignedInToReady})},
    {"interactive login canceled",
     R"({"terms":{"autoAccept":true},"login":{"silent":"interactive_required","interactive":"canceled","interactiveAuto":true}})", "",
     Join({kInit, kTerms, kSilent, kInteractive,
           {"LoginStateChanged:canceled", "LoginDiagnostic:CANCELED", "BootstrapProgress:failed", "BootstrapBlocked:CANCELED"}})},
    {"blocked before login", R"({"bootstrap":{"blockCode":"CONFIG_INVALID","blockRetryable":false}})", "",
     {"OnInitResult", "TelemetryStateChanged:enabled", "BootstrapProgress:config_validating",
      "BootstrapProgress:blocked_pre_login", "BootstrapBlocked:CONFIG_INVALID"}},
};

class StandinStartupTest : public StandinTest, public ::testing::WithParamInterface<std::tuple<Scenario, bool>> {};

TEST_P(StandinStartupTest, RaisesTheScenariosSequenceThroughTheBridge) {
    const auto& [s, manual] = GetParam();
    Start(manual, std::string(s.scenario));
    if (std::string(s.action) == "accept") {
        // The acceptance is sent only once the terms have been asked for, which is when the
        // start-up is waiting for it.
        ASSERT_TRUE(RunUntil([&] { return Saw("TermsRequired"); }));
        YaravoSdkKelm::AcceptLegalDocuments();
    } else if (std::string(s.action) == "login") {
        // Looks for the exact stage, because BootstrapProgress alone has already been seen many
        // times by now.
        ASSERT_TRUE(RunUntil([&] {
            for (auto& t : Trace())
                if (t == "BootstrapProgress:waiting_interactive_login") return true;
            return false;
        }));
        YaravoSdkKelm::LoginInteractive();
    }
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    // Seeing the last event doesn't mean the worker has finished, so it gets time to come to rest
    // before the trace is compared as a whole.
    standin->WaitIdle(2s);
    RunUntil([] { return false; }, 30ms);  // stray events would show up now
    EXPECT_EQ(Trace(), s.expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, StandinStartupTest, ::testing::Combine(::testing::ValuesIn(kScenarios), ::testing::Bool()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character is replaced: "terms declined" with the manual pump
                             // becomes terms_declined_ManualPump.
                             std::string name = std::get<0>(info.param).name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + (std::get<1>(info.param) ? "_ManualPump" : "_Threaded");
                         });

TEST_F(StandinTest, PayloadsCarryTheKeysTheGameReads) {
    Start(false, R"({"terms":{"autoAccept":true,"policySetId":"tos-7","documents":[{"id":"tos"}]}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    // Parses the payloads as the game would, so a renamed key or a changed value type fails here
    // even when the order of events is right.
    JSONObject ready(events.payloadsOf("BootstrapReady").at(0));
    EXPECT_EQ(ready["userId"]->str(), "player-1");
    EXPECT_TRUE(ready["isNewUser"]->b());
    JSONObject progress(events.payloadsOf("BootstrapProgress").back());
    EXPECT_EQ(progress["statusKey"]->str(), "ready");
    EXPECT_EQ(progress["progress"]->str(), "100");
    // documentsJson is a text that itself holds JSON, so it has to be parsed a second time.
    JSONObject docs(JSONObject(events.payloadsOf("TermsRequired").at(0))["documentsJson"]->str());
    EXPECT_EQ(docs["policy_set_id"]->str(), "tos-7");
    EXPECT_TRUE(docs["require_checkbox"]->b());
    EXPECT_EQ(docs["documents"]->count(), 1);
    JSONObject diag(events.payloadsOf("LoginDiagnostic").at(0));
    EXPECT_EQ(diag["operation"]->str(), "sign_in");
    EXPECT_EQ(diag["httpStatus"]->str(), "200");
    EXPECT_EQ(YaravoSdkKelm::GetUserId(), "player-1");
    EXPECT_EQ(YaravoSdkKelm::GetDisplayName(), "Tess");
    EXPECT_TRUE(YaravoSdkKelm::IsSignedIn());
    EXPECT_EQ(standin->CloudUploads(), V{"{\"v\":1}"}) << "a new account's first copy is the local state";
    EXPECT_EQ(YaravoSdkKelm::GetCachedRemoteSnapshot(), "{\"v\":1}");
}

TEST_F(StandinTest, AcceptedTermsAndTheCloudCopySurviveARestart) {
    Start(false, R"({"terms":{"autoAccept":true}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    // Ends the first life as a host would and lets go of the fixture's reference, so that the
    // second start doesn't go on using the old object.
    standin->Call("onHostDestroy");
    standin.reset();

    // A new process: a fresh bridge object over the same data folder.
    YaravoSdkKelm::ResetForColdStart();
    events.clear();
    // This scenario doesn't accept the terms and the test never does either. Reaching the end
    // without TermsRequired therefore shows that the earlier acceptance was read back from the
    // data folder.
    Start(false, "{}");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    for (auto& t : Trace()) EXPECT_NE(t, "TermsRequired");
    EXPECT_FALSE(JSONObject(events.payloadsOf("BootstrapReady").at(0))["isNewUser"]->b());
    EXPECT_TRUE(standin->CloudUploads().empty()) << "an existing remote copy is not overwritten at start-up";
}

TEST_F(StandinTest, BadConfigurationThrowsConfigInvalidAndTheBridgeReportsIt) {
    // Each case pairs a configuration with a piece of the message it must produce. A user id made
    // of path parts is refused with the same message as a missing one.
    struct Case {
        const char* config;
        const char* why;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"appId":"x"})", "no \"standin\" object"},
        {R"({"standin":{"account":{}}})", "account.userId"},
        {R"({"standin":{"account":{"userId":"../../etc"}}})", "account.userId"},
        {R"({"standin":{"account":{"userId":"a"},"bootstrap":{"stageDelayMs":"slow"}}})", "wrong type"},
    };
    Install(true);
    for (const auto& c : cases) {
        // A failed Initialize keeps its bridge object for a retry, so it is dropped here and each
        // case starts with a new one. The new recorder and the cleared events keep the counts of
        // one case out of the next.
        YaravoSdkKelm::ResetForColdStart();
        testing::LogRecorder logs;
        events.clear();
        EXPECT_FALSE(YaravoSdkKelm::Initialize(c.config)) << c.config;
        EXPECT_EQ(logs.Errors("[YaravoSDK] init failed: CONFIG_INVALID: "), 1) << c.config;
        // The log count matches on part of a line, so the same single error line satisfies both
        // this check and the one on its prefix.
        EXPECT_EQ(logs.Errors(c.why), 1) << c.config;
        EXPECT_EQ(events.names(), V{"OnInitResult"});
    }
}

TEST_F(StandinTest, InjectedInitializeFailureAndMissingBuiltinUi) {
    // The configuration itself is valid here; only the scenario makes initialize throw.
    Install(true, R"({"failures":{"initializeThrows":true}})");
    EXPECT_FALSE(YaravoSdkKelm::Initialize(StandinConfig()));
    // The reset comes before the new scenario is used, so the next Initialize makes a new object
    // instead of retrying the one that throws.
    YaravoSdkKelm::ResetForColdStart();
    Standin::KelmBridgeStandin::Install({dir.path(), true, R"({"ui":{"builtinUi":false}})"});
    ASSERT_TRUE(YaravoSdkKelm::Initialize(StandinConfig()));
    // This test calls Initialize itself and not Start(), so it has to fetch the instance.
    standin = KelmBridgeStandin::Latest();
    EXPECT_FALSE(YaravoSdkKelm::InstallBuiltinUi());
}

// A listener that counts what reaches it, on whatever thread.
class CountingListener final : public engine::java::JavaProxy {
public:
    CountingListener() : JavaProxy(YaravoSdkKelm::EventListenerInterface) {}
    engine::java::JavaValue Invoke(std::string_view, engine::java::JavaArgs) override {
        ++count;
        return {};
    }
    std::atomic<int> count{0};
};

TEST_F(StandinTest, SecondListenerReplacesTheFirst) {
    Start(true, "{}");
    auto replacement = std::make_shared<CountingListener>();
    standin->Call("attachKelm", {engine::java::JavaValue(replacement)});
    standin->InjectEvent("SdkLog", "{}");
    Frame();
    EXPECT_EQ(replacement->count.load(), 1);
    EXPECT_FALSE(Saw("SdkLog")) << "the first listener no longer hears anything";
}

TEST_F(StandinTest, CallLogKeepsEachCallsArgumentTypes) {
    // The log opens with the calls that Initialize makes; the calls under test are looked up from
    // the end, as the start-up adds its own in between.
    Start(true, "{}");
    YaravoSdkKelm::FinishPurchase("txn-x", false);
    YaravoSdkKelm::StartPurchase(std::nullopt);
    auto log = standin->CallLog();
    // Guards the size() - 2 below, which would wrap round to a huge index on a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].method, "attachKelm");
    EXPECT_EQ(log[1].method, "initialize");
    EXPECT_EQ(log[log.size() - 2].argTypes, (V{"String", "boolean"}));
    EXPECT_EQ(log[log.size() - 2].argValues, (V{"txn-x", "false"}));
    EXPECT_EQ(log.back().argTypes, V{"null"});
    EXPECT_THROW(standin->Call("finishPurchase", {engine::java::JavaValue("k"), engine::java::JavaValue("true")}),
                 engine::java::JavaException)
        << "a text flag is not a boolean";
}

TEST_F(StandinTest, BootstrapIsIgnoredWhileRunningAndRestartsAfterABlock) {
    Start(true, R"({"terms":{"decline":true}})");
    YaravoSdkKelm::Bootstrap();  // already running: ignored
    ASSERT_TRUE(RunUntil([&] { return Saw("BootstrapBlocked"); }));
    // Had the second Bootstrap not been ignored, the first stage would show up twice in the trace.
    int validating = 0;
    for (auto& t : Trace()) validating += t == "BootstrapProgress:config_validating";
    EXPECT_EQ(validating, 1);
    YaravoSdkKelm::RequestBootstrapExit("user_exit");
    ASSERT_TRUE(RunUntil([&] { return Saw("BootstrapExitRequested"); }));
    EXPECT_EQ(JSONObject(events.payloadsOf("BootstrapExitRequested").at(0))["reason"]->str(), "user_exit");
    // Cleared so that the wait below can't be satisfied by the BootstrapBlocked of the first run.
    events.clear();
    YaravoSdkKelm::Bootstrap();
    ASSERT_TRUE(RunUntil([&] { return Saw("BootstrapBlocked"); }));
    EXPECT_EQ(Trace().at(0), "BootstrapProgress:config_validating") << "restarted from the first step";
}

TEST_F(StandinTest, SignOutSavesInlineRetiresAndRaisesNothingMore) {
    // A debounce of 60000 ms is far longer than the test, so a save within it can only come from
    // the sign-out and not from the timer.
    Start(false, R"({"terms":{"autoAccept":true},"cloud":{"debounceMs":60000}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    // Lets the start-up's own sync finish first, so the upload checked below is the one made by
    // the sign-out.
    ASSERT_TRUE(standin->WaitIdle(2s));
    provider->build = [] { return std::optional<std::string>("{\"coins\":42}"); };
    YaravoSdkKelm::MarkCloudDirty("wallet");
    // Signing out while the save waits for its debounce: it is built inline here and uploaded.
    EXPECT_TRUE(YaravoSdkKelm::SignOut());
    EXPECT_TRUE(standin->retired());
    EXPECT_FALSE(YaravoSdkKelm::IsSignedIn());
    EXPECT_EQ(YaravoSdkKelm::GetUserId(), "");
    // Checked without stepping a frame: the snapshot has been built and uploaded by the time
    // SignOut returns.
    EXPECT_EQ(standin->CloudUploads().back(), "{\"coins\":42}");
    Frame();  // what was raised before the sign-out is still delivered
    events.clear();
    // After retirement neither an injected event nor a new dirty mark may have an effect. The 50
    // ms of frames that follow give a wrongly raised event time to arrive.
    standin->InjectEvent("BootstrapReady", "{}");
    YaravoSdkKelm::MarkCloudDirty("late");
    RunUntil([] { return false; }, 50ms);
    EXPECT_TRUE(events.events().empty()) << "a retired instance stays silent";
}

TEST_F(StandinTest, FailedSignOutChangesNothing) {
    // The scenario makes signOut answer false. The user must then stay signed in and the instance
    // in use, so that the host can go on or try again.
    Start(true, R"({"terms":{"autoAccept":true},"failures":{"signOut":false}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    EXPECT_FALSE(YaravoSdkKelm::SignOut());
    EXPECT_TRUE(YaravoSdkKelm::IsSignedIn());
    EXPECT_FALSE(standin->retired());
}

TEST_F(StandinTest, LaterSavesGoThroughTheSnapshotProviderAndNeverUploadAnEmptyCopy) {
    Start(false, R"({"terms":{"autoAccept":true}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    // Polls in short waits between frames and not in one long wait, because a worker that needs a
    // snapshot from this thread can become idle only if frames keep running.
    ASSERT_TRUE(RunUntil([&] { return standin->WaitIdle(1ms); }));
    events.clear();
    provider->build = [] { return std::optional<std::string>("{\"coins\":5}"); };
    YaravoSdkKelm::MarkCloudDirty("wallet");
    // The first upload was made during the start-up, so the save under test is the second.
    ASSERT_TRUE(RunUntil([&] { return standin->CloudUploads().size() == 2; }));
    // The upload is recorded before the IDLE event has reached the handlers, so the count alone
    // doesn't show that the whole trace is there.
    ASSERT_TRUE(RunUntil([&] {
        auto t = Trace();
        return !t.empty() && t.back() == "CloudSyncStateChanged:IDLE";
    }));
    EXPECT_EQ(Trace(), (V{"CloudSyncStateChanged:DIRTY", "CloudSyncStateChanged:SAVING", "CloudSyncStateChanged:IDLE"}));
    EXPECT_EQ(standin->CloudUploads().back(), "{\"coins\":5}");

    events.clear();
    // An empty object would wipe a good cloud copy, so the save has to end in ERROR with
    // EMPTY_SNAPSHOT and the number of uploads must stay at 2.
    provider->build = [] { return std::optional<std::string>("{}"); };
    YaravoSdkKelm::SaveCloudNow("button");
    // The check for an empty list comes first because back() needs at least one entry.
    ASSERT_TRUE(RunUntil([&] { return !events.payloadsOf("CloudSyncStateChanged").empty() && Trace().back() == "CloudSyncStateChanged:ERROR"; }));
    EXPECT_EQ(JSONObject(events.payloadsOf("CloudSyncStateChanged").back())["errorCode"]->str(), "EMPTY_SNAPSHOT");
    EXPECT_EQ(standin->CloudUploads().size(), 2u) << "\"{}\" is never uploaded";
}

TEST_F(StandinTest, HostStopBuildsTheSnapshotInlineAndTheWorkerUploadsIt) {
    // With a debounce of one minute, only the host's stop can bring the save forward within the
    // test.
    Start(false, R"({"terms":{"autoAccept":true},"cloud":{"debounceMs":60000}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    ASSERT_TRUE(RunUntil([&] { return standin->WaitIdle(1ms); }));
    std::thread::id builtOn;
    provider->build = [&] {
        builtOn = std::this_thread::get_id();
        return std::optional<std::string>("{\"level\":9}");
    };
    YaravoSdkKelm::MarkCloudDirty("level");
    YaravoSdkKelm::OnHostStop();
    EXPECT_EQ(builtOn, std::this_thread::get_id()) << "built during the call, with no frame";
    // Only the build happens inside OnHostStop. The upload is left to the worker, so it has to be
    // waited for.
    ASSERT_TRUE(RunUntil([&] { return standin->CloudUploads().size() == 2; }));
    EXPECT_EQ(standin->CloudUploads().back(), "{\"level\":9}");
}

TEST_F(StandinTest, BlockedSnapshotRequestDoesNotHoldUpCallsFromTheMainThread) {
    Start(true, R"({"terms":{"autoAccept":true}})");
    // The pump runs on its own thread, so the initial sync's build really blocks on this one.
    std::atomic<bool> stop{false};
    // Steps the worker from a second thread. When the initial sync asks for a snapshot, that
    // thread blocks until a frame on the test's thread serves it, which is the situation under
    // test.
    std::thread pumper([&] {
        while (!stop) {
            standin->Pump();
            std::this_thread::sleep_for(100us);
        }
    });
    std::atomic<bool> building{false};
    // Runs on the test's thread while the pump thread waits for its result. If one of these calls
    // needed something the blocked worker holds, neither side could go on and the test would hang.
    provider->build = [&] {
        building = true;
        // Calls a host makes while serving a request: none may wait for the blocked worker.
        YaravoSdkKelm::TrackEvent("host_cloud_build", "{}");
        YaravoSdkKelm::MarkCloudDirty("wallet");
        EXPECT_TRUE(YaravoSdkKelm::IsSignedIn());
        return std::optional<std::string>("{\"v\":2}");
    };
    manual_ = false;  // frames only; the pump thread steps the worker
    // The result is kept and asserted only after the join. An ASSERT that returned earlier would
    // destroy a running std::thread, which ends the process.
    const bool ended = RunUntil([&] { return SawEnd(); });
    stop = true;
    pumper.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(building.load());
    // The build asked for a save, so a second build followed; each tracked its event.
    EXPECT_EQ(standin->TelemetrySink().size(), 2u);
}

TEST_F(StandinTest, TelemetryIsKeptInMemoryAndFlushedAsJsonLines) {
    Start(true, "{}");
    YaravoSdkKelm::TrackEvent("login_diag_start", R"({"step":1})");
    // Properties that are not JSON are not refused; they are kept as a plain string, as the parsed
    // line shows below.
    YaravoSdkKelm::TrackEvent("host_cloud_save", "not json");
    ASSERT_EQ(standin->TelemetrySink().size(), 2u);
    EXPECT_EQ(standin->TelemetrySink()[0].name, "login_diag_start");
    EXPECT_FALSE(std::filesystem::exists(dir / "telemetry.jsonl")) << "written only when flushed";
    // Pausing the host is enough to write the telemetry out, with no explicit FlushTelemetry.
    YaravoSdkKelm::OnHostPause();
    std::ifstream in(dir / "telemetry.jsonl");
    std::string first, second, none;
    std::getline(in, first);
    std::getline(in, second);
    // A third read must fail, which shows that there are exactly two lines, one for each event.
    EXPECT_FALSE(std::getline(in, none));
    EXPECT_EQ(JSONObject(first)["properties"]->ToString(), R"({"step":1})");
    EXPECT_EQ(JSONObject(second)["properties"]->str(), "not json");
    // Nothing new was tracked since the pause, so this flush must leave the count at 2.
    YaravoSdkKelm::FlushTelemetry();
    std::ifstream again(dir / "telemetry.jsonl");
    int lines = 0;
    for (std::string l; std::getline(again, l);) ++lines;
    EXPECT_EQ(lines, 2) << "a flush writes each line once";
}

TEST_F(StandinTest, EveryCallAnswersBeforeSignInWithoutBlocking) {
    // The scenario doesn't accept the terms, so the start-up waits there and sign-in is never
    // reached. The calls below must answer or raise their error in that state.
    Start(true, "{}");
    EXPECT_FALSE(YaravoSdkKelm::CanUsePayments());
    EXPECT_EQ(YaravoSdkKelm::GetUserId(), "");
    EXPECT_EQ(YaravoSdkKelm::GetCachedRemoteSnapshot(), "{}");
    YaravoSdkKelm::StartPurchase("coins_1");
    // Even a blank code gets a RedeemResult. Its error is SDK_NOT_READY, so the missing sign-in is
    // what gets reported.
    YaravoSdkKelm::RedeemCode("  ");
    YaravoSdkKelm::FinishPurchase("txn-unknown", true);
    YaravoSdkKelm::OnHostResume();
    YaravoSdkKelm::OnHostStop();
    ASSERT_TRUE(RunUntil([&] { return Saw("RedeemResult") && Saw("PurchaseStartFailed"); }));
    EXPECT_EQ(JSONObject(events.payloadsOf("PurchaseStartFailed").at(0))["errorCode"]->str(), "SDK_NOT_READY");
    EXPECT_EQ(JSONObject(events.payloadsOf("RedeemResult").at(0))["errorCode"]->str(), "SDK_NOT_READY");
}

TEST_F(StandinTest, PurchaseIsVerifiedPersistedAndRecoveredUntilAcknowledged) {
    Start(true, R"({"terms":{"autoAccept":true},"billing":{"products":{"coins_1":{"price":"$0.99"}}}})");
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    EXPECT_TRUE(YaravoSdkKelm::CanUsePayments());
    EXPECT_EQ(YaravoSdkKelm::GetLocalizedProductPrice("coins_1"), "$0.99");
    events.clear();
    // The unknown product fails at once with its own event and doesn't stand in the way of the
    // purchase that follows.
    YaravoSdkKelm::StartPurchase("nope");
    YaravoSdkKelm::StartPurchase("coins_1");
    ASSERT_TRUE(RunUntil([&] { return Saw("PurchaseVerified"); }));
    EXPECT_EQ(Trace(), (V{"PurchaseStartFailed:PRODUCT_NOT_FOUND", "PaymentUiStateChanged", "PurchaseStarted",
                          "PaymentUiStateChanged", "PurchaseVerified"}));
    auto bought = PurchaseResult::Parse(events.payloadsOf("PurchaseVerified").at(0));
    EXPECT_EQ(bought.TransactionKey->size(), 4u + 32u);
    EXPECT_EQ(bought.Source, "purchase");

    // The order stays pending from the moment it is verified until it is acknowledged with true;
    // that record is what recovery works from.
    EXPECT_EQ(standin->PendingOrders(), V{*bought.TransactionKey});
    for (auto offer : {std::function<void()>([] { YaravoSdkKelm::OnHostResume(); }),
                       std::function<void()>([&] { standin->AdvanceClock(10000); }),   // first back-off
                       std::function<void()>([&] { standin->AdvanceClock(20000); })}) {  // doubled
        events.clear();
        YaravoSdkKelm::FinishPurchase(bought.TransactionKey, false);
        // Waits until the refusal has been dealt with before triggering the new offer, so that the
        // delivery that follows belongs to this round.
        ASSERT_TRUE(RunUntil([&] { return Saw("PurchaseFinished"); }));
        offer();
        ASSERT_TRUE(RunUntil([&] { return Saw("PurchaseVerified"); }));
        auto again = PurchaseResult::Parse(events.payloadsOf("PurchaseVerified").at(0));
        EXPECT_EQ(again.TransactionKey, bought.TransactionKey) << "the same key, never a new one";
        EXPECT_EQ(again.Source, "recovery");
        standin->AdvanceClock(1);
    }

    events.clear();
    YaravoSdkKelm::FinishPurchase(bought.TransactionKey, true);
    // Triggers the same recovery that brought the order back before. Waiting for
    // RecoveryStateChanged shows that it ran, so the absence of PurchaseVerified means something.
    YaravoSdkKelm::OnHostResume();
    ASSERT_TRUE(RunUntil([&] { return Saw("RecoveryStateChanged"); }));
    EXPECT_FALSE(Saw("PurchaseVerified")) << "an acknowledged order is not delivered again";
    EXPECT_EQ(JSONObject(events.payloadsOf("PurchaseFinished").at(0))["localHandled"]->ToString(), "true");
}

}  // namespace
}  // namespace YaravoSDK

namespace YaravoSDK {
namespace {

// Sets an environment variable for one scope.
struct ScopedEnv {
    // The 1 makes setenv overwrite an existing value. The destructor removes the variable and
    // doesn't restore what it held before. Only the name's pointer is kept, so the name must
    // outlive the object, as a literal does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { ::unsetenv(name_); }
    const char* name_;
};

using testing::StandinConfig;
using testing::StandinTest;

TEST_F(StandinTest, ScenarioFileNamedByTheEnvironmentSteersTheStandIn) {
    std::ofstream(dir / "scenario.json") << R"({"terms":{"decline":true}})";
    {
        // The variable is gone again when this block ends, yet the scenario still steers the rest
        // of the run, so it must have been read by the time Start() returns.
        ScopedEnv env("QUORVEL_SDK_STANDIN_SCENARIO", (dir / "scenario.json").string());
        Start(true);
    }
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    EXPECT_EQ(Trace().back(), "BootstrapBlocked:TERMS_NOT_ACCEPTED");

    YaravoSdkKelm::ResetForColdStart();
    // Stays set to the end of the test, because Initialize below has to find it. A path with no
    // file behind it must fail the start with CONFIG_INVALID and not fall back to a default
    // scenario.
    ScopedEnv missing("QUORVEL_SDK_STANDIN_SCENARIO", (dir / "missing.json").string());
    testing::LogRecorder logs;
    EXPECT_FALSE(YaravoSdkKelm::Initialize(StandinConfig()));
    EXPECT_EQ(logs.Errors("CONFIG_INVALID: the scenario is not a JSON object"), 1);
}

}  // namespace
}  // namespace YaravoSDK
