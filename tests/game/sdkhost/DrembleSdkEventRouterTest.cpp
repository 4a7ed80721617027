/*
 * Hands raw event names with JSON payload text to one router and checks which typed event comes
 * out and with which arguments. The fixture's constructor subscribes a small formatter to the
 * router's events, and all the formatters append to one shared log. The table test empties that
 * log, feeds in one row and compares the whole log, so a wrong argument, a missing event and an
 * extra event all fail the same way. One router serves the whole table, so readiness and the last
 * blocking error carry over from row to row, and the order of the rows matters.
 */
#include "game/sdkhost/DrembleSdkEventRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quorvel {
namespace {

// Every typed event writes "Name(arg,arg)" into one log, so a case compares the whole outcome.
class DrembleSdkEventRouterTest : public ::testing::Test {
protected:
    // The handlers copy note and b, because both are locals that are gone by the time an event is
    // raised. note itself holds only the fixture's pointer.
    DrembleSdkEventRouterTest() {
        auto note = [this](std::string s) { seen.push_back(std::move(s)); };
        auto b = [](bool v) { return std::string(v ? "true" : "false"); };
        // With both keys in the payload the two arguments are "s". With stage alone the first
        // becomes "t" and the second stays empty, so only the first one falls back to stage.
        keep(r.OnBootstrapProgress.Connect([=](std::string a, std::string c) { note("Progress(" + a + "," + c + ")"); }));
        keep(r.OnTermsRequired.Connect([=](std::string a) { note("Terms(" + a + ")"); }));
        keep(r.OnLoginStateChanged.Connect([=](std::string a, std::string c) { note("Login(" + a + "," + c + ")"); }));
        // The value after the semicolon is read from the router while the handler runs, so "true"
        // there shows that IsReady is set before the event is raised, not after it.
        keep(r.OnReady.Connect([=, this](bool a, std::string c) {
            note("Ready(" + b(a) + "," + c + ";" + b(r.IsReady) + ")");
        }));
        // The Blocked rows follow the Ready rows on the same router, so "false" here shows that
        // blocking takes readiness back. The second row expects an empty LastBlockedError, which
        // shows that the earlier CANCELED is overwritten and does not linger.
        keep(r.OnBlocked.Connect([=, this](std::string a, bool c) {
            note("Blocked(" + a + "," + b(c) + ";" + b(r.IsReady) + "," + r.LastBlockedError + ")");
        }));
        keep(r.OnPurchaseVerified.Connect([=](std::string a, std::string c) { note("Verified(" + a + "," + c + ")"); }));
        keep(r.OnPurchasePending.Connect([=](std::string a) { note("Pending(" + a + ")"); }));
        keep(r.OnPurchaseCanceled.Connect([=](std::string a) { note("Canceled(" + a + ")"); }));
        keep(r.OnPurchaseStartFailed.Connect([=](std::string a, std::string c) { note("StartFailed(" + a + "," + c + ")"); }));
        keep(r.OnPurchaseStarted.Connect([=](std::string a) { note("Started(" + a + ")"); }));
        keep(r.OnPurchaseFinished.Connect([=](std::string a, bool c) { note("Finished(" + a + "," + b(c) + ")"); }));
        keep(r.OnPaymentUiStateChanged.Connect([=](bool a, std::string c) { note("PaymentUi(" + b(a) + "," + c + ")"); }));
        keep(r.OnRecoveryChanged.Connect([=](std::string a) { note("Recovery(" + a + ")"); }));
        keep(r.OnRedeemStateChanged.Connect([=](std::string a) { note("RedeemState(" + a + ")"); }));
        // The first argument arrives as text: the rows expect "True" and "False" with a capital,
        // unlike the lower-case words that b writes for real bools.
        keep(r.OnRedeemResult.Connect([=](std::string a, std::string c) { note("Redeem(" + a + "," + c + ")"); }));
        keep(r.OnCloudSyncStateChanged.Connect([=](std::string a, std::string c) { note("Cloud(" + a + "," + c + ")"); }));
        keep(r.OnTelemetryStateChanged.Connect([=](std::string a) { note("Telemetry(" + a + ")"); }));
        keep(r.OnSdkLog.Connect([=](std::string a, std::string c, std::string d) { note("Log(" + a + "," + c + "," + d + ")"); }));
        keep(r.OnExitRequested.Connect([=] { note("Exit()"); }));
    }
    // Moves the handle into the fixture so that it lives as long as the test.
    void keep(engine::Connection c) { connections.push_back(std::move(c)); }

    DrembleSdkEventRouter r;
    std::vector<std::string> seen;
    // Declared last and so destroyed first: the handles go before the log that the handlers write
    // to and before the router.
    std::vector<engine::Connection> connections;
};

// One row of the table. The pointers refer to string literals, so a row owns nothing.
struct RouteCase {
    const char* event;
    const char* payload;
    const char* expect;  // "" when nothing is raised
};

TEST_F(DrembleSdkEventRouterTest, EachEventRaisesItsTypedEventWithThePayloadsValues) {
    // Absent keys arrive as empty strings or false, and the text "true" does not count as a bool.
    // A rewardJson given as an object or as quoted text ends in the same argument. A payload that
    // is not JSON still raises its event, with empty values.
    const RouteCase cases[] = {
        {"BootstrapProgress", R"({"statusKey":"s","stage":"t","progress":5})", "Progress(s,s)"},
        {"BootstrapProgress", R"({"stage":"t"})", "Progress(t,)"},
        {"TermsRequired", R"({"documentsJson":"{\"a\":1}"})", R"(Terms({"a":1}))"},
        {"TermsRequired", "{}", "Terms({})"},
        {"LoginStateChanged", R"({"state":"signed_in","message":"hi"})", "Login(signed_in,hi)"},
        {"BootstrapReady", R"({"userId":"u1","isNewUser":true})", "Ready(true,u1;true)"},
        {"BootstrapReady", "{}", "Ready(false,;true)"},
        {"BootstrapBlocked", R"({"errorCode":"CANCELED","retryable":true})", "Blocked(CANCELED,true;false,CANCELED)"},
        {"BootstrapBlocked", "{}", "Blocked(,false;false,)"},
        {"PurchaseVerified", R"({"transactionKey":"k","rewardJson":{"coin":5}})", R"(Verified(k,{"coin":5}))"},
        {"ServerGrantResult", R"({"transactionKey":"k","rewardJson":"{\"coin\":5}"})", R"(Verified(k,{"coin":5}))"},
        {"PurchaseVerified", R"({"transactionKey":"k"})", "Verified(k,)"},
        {"PurchasePending", R"({"productId":"p"})", "Pending(p)"},
        {"PurchaseCanceled", R"({"productId":"p"})", "Canceled(p)"},
        {"PurchaseStartFailed", R"({"errorCode":"E","message":"m"})", "StartFailed(E,m)"},
        {"PurchaseStarted", R"({"productId":"p","orderNo":"o"})", "Started(p)"},
        {"PurchaseStarted", R"({"orderNo":"o"})", "Started(o)"},
        {"PurchaseFinished", R"({"transactionKey":"k","localHandled":true})", "Finished(k,true)"},
        {"PurchaseFinished", R"({"transactionKey":"k","localHandled":"true"})", "Finished(k,false)"},
        {"PaymentUiStateChanged", R"({"visible":true,"messageKey":"payment_processing"})", "PaymentUi(true,payment_processing)"},
        {"RecoveryStateChanged", R"({"chain":"startup","attempt":1})", "Recovery(startup)"},
        {"RedeemStateChanged", R"({"state":"submitting"})", "RedeemState(submitting)"},
        {"RedeemResult", R"({"ok":true,"message":"fine"})", "Redeem(True,fine)"},
        {"RedeemResult", R"({"ok":false,"errorCode":"EMPTY_INPUT"})", "Redeem(False,EMPTY_INPUT)"},
        {"CloudSyncStateChanged", R"({"state":"ERROR","errorCode":"NETWORK_ERROR"})", "Cloud(ERROR,NETWORK_ERROR)"},
        {"TelemetryStateChanged", R"({"state":"enabled"})", "Telemetry(enabled)"},
        {"SdkLog", R"({"level":"warn","tag":"t","message":"m"})", "Log(warn,t,m)"},
        {"BootstrapExitRequested", R"({"reason":"user_exit"})", "Exit()"},
        {"OnInitResult", R"({"ok":true})", ""},
        {"NoSuchEvent", "{}", ""},
        {"BootstrapProgress", "not json", "Progress(,)"},
    };
    for (const RouteCase& c : cases) {
        seen.clear();
        r.HandleEvent(c.event, c.payload);
        // The comparison is with a list of exactly one entry, so a row that raises its event twice
        // fails too.
        if (*c.expect) EXPECT_EQ(seen, std::vector<std::string>{c.expect}) << c.event << " " << c.payload;
        else EXPECT_TRUE(seen.empty()) << c.event;
    }
}

}  // namespace
}  // namespace Quorvel
