/*
 * Checks the telemetry made from the SDK's login and bootstrap events. Payloads go in through
 * HandleSdkEvent, while Tick, OnPause, OnResume and NotifyNewAttempt drive the stall watchdog and
 * the attempt count; a recorder keeps what goes out. The diagnostics object remembers the stage,
 * the login state, the attempt and the moment its times are counted from, so the result of an
 * event depends on those before it. The tests move the clock by hand, in seconds, while the times
 * sent are in milliseconds.
 */
#include "game/sdkhost/DrembleLoginDiag.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AppServices.h"
#include "tests/game/sdkhost/TelemetryRecorder.h"

namespace Quorvel {
namespace {

using Json = nlohmann::ordered_json;

// One diagnostics object on a clock the test moves, sending to a recording SDK.
class DrembleLoginDiagTest : public YaravoSDK::testing::BridgeTest {
protected:
    DrembleLoginDiagTest() {
        // Reachability is static and shared with other tests, and one test here turns it off, so
        // it is set at both ends.
        engine::AppServices::SetNetworkReachable(true);
        diag.clock = [this] { return now; };
    }
    ~DrembleLoginDiagTest() override { engine::AppServices::SetNetworkReachable(true); }

    void Event(const std::string& name, const std::string& payload) { diag.HandleSdkEvent(name, payload); }
    // Reports a bootstrap stage the way the SDK does. Stage("ready") sends
    // {"statusKey":"ready","progress":0}; the name is not escaped.
    void Stage(const std::string& stage, int progress = 0) {
        Event("BootstrapProgress", R"({"statusKey":")" + stage + R"(","progress":)" + std::to_string(progress) + "}");
    }
    int Stalls() const {
        int n = 0;
        for (auto& name : sdk.Names()) n += name == "login_diag_stall";
        return n;
    }

    testing::TelemetryRecorder sdk;
    DrembleLoginDiag diag;
    double now = 100.0;
};

// Every event exactly as it goes out: names, order of keys and JSON types.
TEST_F(DrembleLoginDiagTest, EachSdkEventGoesOutWithItsFieldsInOrder) {
    // The context fields that close several of the events below. The app version is read at run
    // time, so a new version does not break the expected texts.
    const std::string tail = R"("foreground":true,"network":"wifi","host_version":")" +
                             std::string(engine::AppServices::AppVersion()) +
                             R"(","channel":"unknown","engine_version":"","business_scene":"Main")";
    struct Case {
        double at;
        const char* event;
        const char* payload;
        const char* name;
        std::string sent;
    };
    // The cases are one continuous run and cannot be reordered. Times count from config_validating
    // at 100.0. The next stage begins at 100.25, so ready at 102.0 gives 2000 ms elapsed and 1750
    // ms in the stage. Types are made uniform on the way: the string "42" goes out as the number
    // 42, "1" as true, and the three items of the nested documents as a count.
    const Case cases[] = {
        {100.0, "OnInitResult", R"({"ok":true})", "login_diag_init", R"({"ok":true,"error_code":"","message":""})"},
        {100.0, "BootstrapProgress", R"({"statusKey":"config_validating","stage":"config_validating","progress":5})",
         "login_diag_bootstrap_stage",
         R"({"stage":"config_validating","progress":5,"prev_stage":"","elapsed_ms":0,"stage_duration_ms":0,"attempt":1,"foreground":true,"network":"wifi","mode":"DIRECT","engine":"kelm"})"},
        {100.25, "BootstrapProgress", R"({"stage":"silent_signing_in","progress":20})", "login_diag_bootstrap_stage",
         R"({"stage":"silent_signing_in","progress":20,"prev_stage":"config_validating","elapsed_ms":250,"stage_duration_ms":250,"attempt":1,"foreground":true,"network":"wifi","mode":"DIRECT","engine":"kelm"})"},
        {100.5, "LoginStateChanged", R"({"state":"silent_signing_in"})", "login_diag_login",
         R"({"state":"silent_signing_in","path":"silent","result":"","reason":"","error_code":"","elapsed_ms":500,"duration_ms":0,"attempt":1,"foreground":true,"network":"wifi"})"},
        {101.5, "LoginStateChanged", R"({"state":"failed","message":"NETWORK_ERROR"})", "login_diag_login",
         R"({"state":"failed","path":"","result":"failed","reason":"NETWORK_ERROR","error_code":"NETWORK_ERROR","elapsed_ms":1500,"duration_ms":1000,"attempt":1,"foreground":true,"network":"wifi"})"},
        {101.5, "LoginDiagnostic", R"({"operation":"sign_in","duration_ms":"42","httpStatus":401,"error_code":"AUTH_FAILED"})",
         "login_diag_login", R"({"operation":"sign_in","duration_ms":42,"http_status":401,"error_code":"AUTH_FAILED",)" + tail + "}"},
        {101.5, "TermsRequired",
         R"({"documentsJson":"{\"policySetId\":\"policy-7\",\"items\":[1,2,3],\"require_checkbox\":\"1\"}"})",
         "login_diag_terms_required", R"({"policy_set_id":"policy-7","doc_count":3,"require_checkbox":true,"local_consent":false})"},
        {101.5, "BootstrapBlocked", R"({"errorCode":"TERMS_NOT_ACCEPTED","retryable":true,"message":"not accepted"})",
         "login_diag_blocked",
         R"({"error_code":"TERMS_NOT_ACCEPTED","error_message":"","retryable":true,"attempt":1,)" + tail + "}"},
        {101.5, "BootstrapBlocked", R"({"errorCode":"X","messageKey":"terms_not_accepted"})", "login_diag_blocked",
         R"({"error_code":"X","error_message":"terms_not_accepted","retryable":false,"attempt":1,)" + tail + "}"},
        {102.0, "BootstrapReady", R"({"userId":"u","isNewUser":true})", "login_diag_ready",
         R"({"is_new_user":true,"elapsed_ms":2000,"stage_duration_ms":1750})"},
        {102.0, "CloudSyncStateChanged", R"({"state":"ERROR","errorCode":"NETWORK_ERROR"})", "login_diag_cloud",
         R"({"state":"ERROR","error_code":"NETWORK_ERROR"})"},
        {102.0, "RecoveryStateChanged", R"({"chain":"startup","attempt":2})", "login_diag_recovery",
         R"({"chain":"startup","attempt":2})"},
        {102.0, "BootstrapExitRequested", "{}", "login_diag_exit", R"({"reason":"user_exit"})"},
        {102.0, "SdkLog", R"({"level":"warn","tag":"billing","message":"slow store"})", "login_diag_sdklog",
         R"({"level":"warn","tag":"billing","message":"slow store"})"},
    };
    for (const Case& c : cases) {
        sdk.clear();
        now = c.at;
        Event(c.event, c.payload);
        // An assertion that stops the test, because the next lines read the first entry.
        ASSERT_EQ(sdk.tracked().size(), 1u) << c.event << " " << c.payload;
        EXPECT_EQ(sdk.tracked()[0].first, c.name);
        // Compared as text, so a changed key order or a number sent as a string fails too.
        EXPECT_EQ(sdk.tracked()[0].second, c.sent) << c.event << " " << c.payload;
    }
    // The user id of "BootstrapReady" never goes out.
    for (const char* quiet : {"PurchaseVerified", "RedeemResult", "TelemetryStateChanged"}) {
        sdk.clear();
        Event(quiet, R"({"transactionKey":"txn-1"})");
        EXPECT_TRUE(sdk.tracked().empty()) << quiet;
    }
    sdk.clear();
    Event("SdkLog", R"({"level":"info","message":"fine"})");
    EXPECT_TRUE(sdk.tracked().empty()) << "only warnings and errors";
}

TEST_F(DrembleLoginDiagTest, SensitiveWordsDropTheWholeEventAndLongTextsAreCut) {
    // The word is found whatever its case, and the event is dropped whole rather than sent with
    // the word masked.
    Event("LoginStateChanged", R"({"state":"failed","message":"refresh TOKEN rejected"})");
    Event("SdkLog", R"({"level":"error","tag":"auth","message":"jwt eyJhbGciOi"})");
    EXPECT_TRUE(sdk.tracked().empty());
    const std::string longText(80, 'x');
    Event("LoginStateChanged", R"({"state":"failed","message":")" + longText + "\"}");
    const Json sent = sdk.Last("login_diag_login");
    // The 80 characters are cut to 64. A short message such as NETWORK_ERROR also serves as the
    // error code, but one this long does not.
    EXPECT_EQ(sent["reason"], std::string(64, 'x'));
    EXPECT_EQ(sent["error_code"], "") << "longer than 32: no stable code";
}

TEST_F(DrembleLoginDiagTest, ProgressBeforeTheBaselineReportsNoTimes) {
    now = 50;
    Stage("legal_fetching", 10);
    now = 55;
    Stage("silent_signing_in", 20);
    const Json sent = sdk.Last("login_diag_bootstrap_stage");
    // Five seconds passed between the stages, but neither of them starts the time count;
    // config_validating does. The previous stage is remembered all the same.
    EXPECT_EQ(sent["elapsed_ms"], 0);
    EXPECT_EQ(sent["stage_duration_ms"], 0);
    EXPECT_EQ(sent["prev_stage"], "legal_fetching");
}

TEST_F(DrembleLoginDiagTest, AStallIsReportedOncePerStageEntryOnlyInFrontAndOnline) {
    now = 0;
    Stage("config_validating", 5);
    now = 1.9;
    diag.Tick();
    EXPECT_EQ(Stalls(), 0) << "below its 2 s ceiling";

    // In the background the ceiling passes unreported; the first frame back in front reports it.
    diag.OnPause();
    now = 3.0;
    diag.Tick();
    EXPECT_EQ(Stalls(), 0);
    diag.OnResume();
    // Time in the background counts as time in the stage: the report gives 3000 ms since the entry
    // at 0, against a ceiling of 2000 ms.
    diag.Tick();
    ASSERT_EQ(Stalls(), 1);
    EXPECT_EQ(sdk.Last("login_diag_stall").dump(),
              R"({"stage":"config_validating","staged_for_ms":3000,"timeout_ms":2000,"attempt":1,"foreground":true,"network":"wifi","last_login_state":""})");
    EXPECT_EQ(sdk.Last("login_diag_context"), Json::parse(R"({"foreground":true,"network":"wifi"})"));
    now = 10;
    diag.Tick();
    EXPECT_EQ(Stalls(), 1) << "once per stage entry";

    // Entering the stage again allows one more report; offline, none.
    Stage("config_validating", 5);
    // Offline, the tick at 20 is 10 s past the entry and reports nothing. It does not use up the
    // report either: once the network is back, the next tick sends it without a new stage entry.
    engine::AppServices::SetNetworkReachable(false);
    now = 20;
    diag.Tick();
    EXPECT_EQ(Stalls(), 1);
    engine::AppServices::SetNetworkReachable(true);
    diag.Tick();
    EXPECT_EQ(Stalls(), 2);
    EXPECT_EQ(diag.watchdogRenewals(), 2);

    // Stages without a watchdog or without a ceiling never stall.
    for (const char* stage : {"waiting_terms_acceptance", "waiting_interactive_login", "ready", "some_new_stage"}) {
        Stage(stage);
        // Far beyond the 2 s ceiling used above, so a stage that had a watchdog would show up
        // here.
        now += 1000;
        diag.Tick();
        EXPECT_EQ(Stalls(), 2) << stage;
    }
}

TEST_F(DrembleLoginDiagTest, ANewAttemptCountsUpAndTakesTheBaselineAgain) {
    now = 0;
    Stage("config_validating", 5);
    // Without a new baseline, the same stage 40 s later would report 40000 ms elapsed, counting
    // the abandoned attempt as well.
    diag.NotifyNewAttempt();
    now = 40;
    Stage("config_validating", 5);
    const Json sent = sdk.Last("login_diag_bootstrap_stage");
    EXPECT_EQ(sent["attempt"], 2);
    EXPECT_EQ(sent["elapsed_ms"], 0) << "the baseline is taken again";
}

}  // namespace
}  // namespace Quorvel
