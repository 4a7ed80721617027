// The stand-in's billing as the game meets it: every scenario outcome of a purchase, the server
// reward carried by the verification and by every recovery of it, the server's echo of the same
// order, payments left pending, and the orders file that carries recovery into the next process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/JSONObject.h"
#include "sdk/PurchaseResult.h"
#include "sdk/YaravoSdkKelm.h"
#include "sdk/standin/StandinStore.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace YaravoSDK {
namespace {

using testing::StandinConfig;
using testing::StandinTest;
using V = std::vector<std::string>;

std::string Scenario(const std::string& billing) {
    // Only coins_1 carries a reward, so coins_2 covers the purchase without one. The billing
    // argument is a list of JSON members without a leading comma; the comma is added only when
    // there is something to follow it, because a trailing comma would make the JSON invalid.
    return R"({"terms":{"autoAccept":true},"billing":{"products":{"coins_1":{"price":"$0.99","reward":{"coin":100}},)"
           R"("coins_2":{"price":"$1.99"}})" +
           (billing.empty() ? "" : "," + billing) + "}}";
}

class StandinBillingTest : public StandinTest {
protected:
    // A failed ASSERT in here returns from this helper only, and the calling test goes on with its
    // next line.
    void Ready(const std::string& billing = {}) {
        Start(true, Scenario(billing));
        ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
        ASSERT_TRUE(YaravoSdkKelm::CanUsePayments());
        // Drops the start-up events, including purchases redelivered by the start-up recovery, so
        // a test sees only what its own calls cause. A test that wants to see that recovery has to
        // call Start itself.
        events.clear();
    }
    // The purchase events after the start, as in Trace.
    V Outcome() {
        // The payment sheet's open and close notices are left out, so the expected lists hold
        // purchase events only. An entry may carry a detail after a colon, as in
        // PurchaseStartFailed:BILLING_UNAVAILABLE.
        V out;
        for (const std::string& t : Trace())
            if (t != "PaymentUiStateChanged") out.push_back(t);
        return out;
    }
};

TEST_F(StandinBillingTest, EachScenarioOutcomeEndsThePurchaseItsWay) {
    struct Case {
        const char* billing;
        V events;
        // Counts the orders this purchase adds, not the total. A verified purchase adds one
        // because no case acknowledges it; a cancelled, failed or still unpaid one adds none.
        size_t pendingOrders;
    } cases[] = {
        {R"("outcome":"success")", {"PurchaseStarted", "PurchaseVerified"}, 1},
        {R"("outcome":"cancel")", {"PurchaseStarted", "PurchaseCanceled"}, 0},
        {R"("outcome":"start_failed","startFailCode":"BILLING_UNAVAILABLE","startFailMessage":"no card")",
         {"PurchaseStarted", "PurchaseStartFailed:BILLING_UNAVAILABLE"}, 0},
        // The SDK's own notice comes first; the purchase still goes through.
        {R"("notice":"ProductEId is required")", {"PurchaseStarted", "PurchaseStartFailed:SDK_NOTICE", "PurchaseVerified"}, 1},
        {R"("outcome":"pending","pendingDelayMs":-1)", {"PurchaseStarted", "PurchasePending"}, 0},
    };
    for (const Case& c : cases) {
        Ready(c.billing);
        // For example, the notice case starts with the success case's order still there, so the
        // count goes from 1 to 2 and the difference is the expected 1.
        const size_t before = standin->PendingOrders().size();  // the folder keeps earlier cases' orders
        YaravoSdkKelm::StartPurchase("coins_2");
        // Waiting for at least the expected number lets a run with too many events through to the
        // exact comparison below, which then shows them. The extra Pump and Frame give a late
        // event the chance to appear first.
        ASSERT_TRUE(RunUntil([&] { return Outcome().size() >= c.events.size(); })) << c.billing;
        standin->Pump();
        Frame();
        EXPECT_EQ(Outcome(), c.events) << c.billing;
        EXPECT_EQ(standin->PendingOrders().size() - before, c.pendingOrders) << c.billing;
        // The notice case also reports PurchaseStartFailed but is verified afterwards, so this
        // condition leaves just the start_failed case, whose scenario sets the message.
        if (Saw("PurchaseStartFailed") && !Saw("PurchaseVerified"))
            EXPECT_EQ(JSONObject(events.payloadsOf("PurchaseStartFailed").back())["message"]->str(), "no card");
        standin->Call("onHostDestroy");
        standin.reset();
        YaravoSdkKelm::ResetForColdStart();
        events.clear();
    }
}

TEST_F(StandinBillingTest, APendingPaymentCompletesByItsDelayOrByTheHookOnce) {
    Ready(R"("outcome":"pending","pendingDelayMs":5000)");
    YaravoSdkKelm::StartPurchase("coins_1");
    ASSERT_TRUE(RunUntil([&] { return Saw("PurchasePending"); }));
    // The hook finds a payment by its order number, and PurchaseStarted is where the game side
    // first learns it.
    const std::string orderNo = JSONObject(events.payloadsOf("PurchaseStarted").at(0))["orderNo"]->str();
    EXPECT_TRUE(standin->PendingOrders().empty()) << "not paid yet: nothing to deliver";
    // 4999 ms is one short of the 5000 ms delay, so nothing may be verified yet; the single
    // millisecond added below reaches the limit exactly.
    standin->AdvanceClock(4999);
    standin->Pump();
    Frame();
    EXPECT_FALSE(Saw("PurchaseVerified"));
    standin->AdvanceClock(1);
    ASSERT_TRUE(RunUntil([&] { return Saw("PurchaseVerified"); }));
    EXPECT_EQ(standin->PendingOrders().size(), 1u);
    EXPECT_FALSE(standin->CompletePendingPayment(orderNo)) << "already paid";

    // Completed by the hook instead: the delayed completion then finds nothing to do.
    events.clear();
    YaravoSdkKelm::StartPurchase("coins_1");
    ASSERT_TRUE(RunUntil([&] { return Saw("PurchasePending"); }));
    const std::string second = JSONObject(events.payloadsOf("PurchaseStarted").at(0))["orderNo"]->str();
    // An unknown order number is refused and leaves the real payment waiting, as the successful
    // call on the next line shows.
    EXPECT_FALSE(standin->CompletePendingPayment("ord-unknown"));
    EXPECT_TRUE(standin->CompletePendingPayment(second));
    ASSERT_TRUE(RunUntil([&] { return Saw("PurchaseVerified"); }));
    // 10000 ms is well past the 5000 ms delay, so a completion still scheduled for this order
    // would come due here and raise the verified count to 2.
    standin->AdvanceClock(10000);
    standin->Pump();
    Frame();
    EXPECT_EQ(events.payloadsOf("PurchaseVerified").size(), 1u);
    // One order from each half of the test: neither was acknowledged, so both stay.
    EXPECT_EQ(standin->PendingOrders().size(), 2u);
}

TEST_F(StandinBillingTest, TheServerRewardAndItsEchoTravelWithTheSameKey) {
    Ready(R"("serverGrantEcho":true)");
    YaravoSdkKelm::StartPurchase("coins_1");
    YaravoSdkKelm::StartPurchase("coins_2");
    // Both purchases are echoed, also coins_2, which has no reward. The payloads are read by
    // position: index 0 is coins_1, because it was bought first.
    ASSERT_TRUE(RunUntil([&] { return events.payloadsOf("ServerGrantResult").size() == 2; }));
    auto verified = events.payloadsOf("PurchaseVerified");
    auto echoed = events.payloadsOf("ServerGrantResult");
    ASSERT_EQ(verified.size(), 2u);
    auto first = PurchaseResult::Parse(verified[0]);
    EXPECT_EQ(first.AuthorityMode, "server");
    // RewardJson holds the reward as JSON text, so it is parsed again before its amount is read.
    EXPECT_EQ(JSONObject(*first.RewardJson)["coin"]->ToString(), "100");
    EXPECT_EQ(PurchaseResult::Parse(echoed[0]).TransactionKey, first.TransactionKey);
    EXPECT_EQ(PurchaseResult::Parse(echoed[0]).RewardJson, first.RewardJson);
    // A product without a server reward sends no reward at all, never a JSON null.
    EXPECT_FALSE(JSONObject(verified[1])["rewardJson"]);
    EXPECT_NE(PurchaseResult::Parse(verified[1]).TransactionKey, first.TransactionKey);

    // A recovery offers the order again with its reward.
    events.clear();
    // Neither order has been finished, so a recovery within the same process offers both again,
    // though both were already verified once.
    standin->TriggerRecovery();
    ASSERT_TRUE(RunUntil([&] { return events.payloadsOf("PurchaseVerified").size() == 2; }));
    auto again = PurchaseResult::Parse(events.payloadsOf("PurchaseVerified").at(0));
    EXPECT_EQ(again.TransactionKey, first.TransactionKey);
    EXPECT_EQ(again.Source, "recovery");
    EXPECT_EQ(again.RewardJson, first.RewardJson);
}

TEST_F(StandinBillingTest, AnUnacknowledgedOrderIsDeliveredAgainByTheNextProcessOnly) {
    Ready();
    YaravoSdkKelm::StartPurchase("coins_1");
    YaravoSdkKelm::StartPurchase("coins_2");
    ASSERT_TRUE(RunUntil([&] { return events.payloadsOf("PurchaseVerified").size() == 2; }));
    const auto kept = PurchaseResult::Parse(events.payloadsOf("PurchaseVerified").at(0));
    const auto done = PurchaseResult::Parse(events.payloadsOf("PurchaseVerified").at(1));
    // Only the second order is acknowledged. The first is left open on purpose, as the one the
    // next process has to deliver.
    YaravoSdkKelm::FinishPurchase(done.TransactionKey, true);
    ASSERT_TRUE(RunUntil([&] { return Saw("PurchaseFinished"); }));
    // The acknowledgement crossed the bridge as a boolean.
    bool sawBoolean = false;
    // The assignment overwrites the flag on each match, so the last finishPurchase call in the log
    // decides. Index 1 is the second argument, the success flag; at() throws if the call crossed
    // with fewer arguments.
    for (const auto& call : standin->CallLog())
        if (call.method == "finishPurchase") sawBoolean = call.argTypes.at(1) == "boolean" && call.argValues.at(1) == "true";
    EXPECT_TRUE(sawBoolean);
    standin->Call("onHostDestroy");
    standin.reset();

    YaravoSdkKelm::ResetForColdStart();
    events.clear();
    // Start is used here instead of Ready, because Ready clears the events after start-up and
    // would throw away the very recovery this test looks for.
    Start(true, Scenario(""));
    ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    auto recovered = events.payloadsOf("PurchaseVerified");
    // Two orders were verified before, but the finished one must not come back, which leaves one.
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(PurchaseResult::Parse(recovered[0]).TransactionKey, kept.TransactionKey);
    EXPECT_EQ(PurchaseResult::Parse(recovered[0]).Source, "recovery");
    // Being delivered again does not settle an order: it stays listed until the game finishes it.
    EXPECT_EQ(standin->PendingOrders(), V{*kept.TransactionKey});
}

TEST_F(StandinBillingTest, AnOrderAnEarlierProcessLeftPendingIsTakenUpByTheNextOnesRecovery) {
    // The orders file as a process killed mid-purchase leaves it: one order, not yet verified.
    auto leaveOrder = [&](bool paid) {
        // The paid flag is what separates the cases: with true only the verification is missing,
        // with false the store still waits for the money. The file has to be written before Start,
        // since the start-up recovery reads it.
        nlohmann::ordered_json order = {{"transactionKey", "txn-left"}, {"grantId", "grant-left"}, {"productId", "coins_1"},
                                        {"orderNo", "ord-left"}, {"state", "pending"}, {"paid", paid}};
        ASSERT_TRUE(Standin::StandinStore(dir.path()).WriteJson(Standin::StandinStore::AccountFile("player-1", "orders.json"),
                                                                nlohmann::ordered_json::array({order})));
    };
    struct Case {
        const char* what;
        bool paid;
        const char* billing;
        int64_t deliveredAfterMs;  // 0: by the start-up recovery; -1: only by the hook
    } cases[] = {
        {"paid, killed before its verification", true, R"("outcome":"pending","pendingDelayMs":-1)", 0},
        {"waiting for the payment, completed by the store's delay", false, R"("outcome":"pending","pendingDelayMs":5000)", 5000},
        {"waiting for the payment, completed by the hook only", false, R"("outcome":"pending","pendingDelayMs":-1)", -1},
    };
    for (const Case& c : cases) {
        leaveOrder(c.paid);
        Start(true, Scenario(c.billing));
        ASSERT_TRUE(RunUntil([&] { return SawEnd(); })) << c.what;
        auto verifiedCount = [&] { return events.payloadsOf("PurchaseVerified").size(); };
        // Positions in the event list are compared. Without any PurchaseVerified, find returns the
        // end, which is never less than another position, so a missing delivery fails as well.
        if (c.deliveredAfterMs == 0) {
            // Delivered before the start-up ends, as any order recovery does.
            const V names = events.names();
            const auto verified = std::find(names.begin(), names.end(), "PurchaseVerified");
            EXPECT_LT(verified - names.begin(), std::find(names.begin(), names.end(), "BootstrapReady") - names.begin()) << c.what;
        } else {
            EXPECT_EQ(verifiedCount(), 0u) << c.what << ": not paid yet";
            // A recovery while the store still waits neither delivers it nor waits a second time.
            standin->TriggerRecovery();
            ASSERT_TRUE(RunUntil([&] { return events.payloadsOf("RecoveryStateChanged").size() >= 2; })) << c.what;
            // With the 5000 ms delay this stops at 4999. With -1 there is no delay to reach, so
            // ten minutes pass to show that time alone never completes the payment.
            standin->AdvanceClock(c.deliveredAfterMs > 0 ? c.deliveredAfterMs - 1 : 10 * 60 * 1000);
            standin->Pump();
            Frame();
            EXPECT_EQ(verifiedCount(), 0u) << c.what;
            // Either the last millisecond of the delay or the hook completes the payment,
            // depending on the case.
            if (c.deliveredAfterMs > 0) standin->AdvanceClock(1);
            else EXPECT_TRUE(standin->CompletePendingPayment("ord-left")) << c.what;
            ASSERT_TRUE(RunUntil([&] { return verifiedCount() > 0; })) << c.what;
        }
        // Another minute passes so that a second completion set up by the extra recovery would
        // show as a second delivery.
        standin->AdvanceClock(60 * 1000);
        standin->Pump();
        Frame();
        ASSERT_EQ(verifiedCount(), 1u) << c.what << ": delivered once";
        const auto delivered = PurchaseResult::Parse(events.payloadsOf("PurchaseVerified").at(0));
        EXPECT_EQ(delivered.TransactionKey, "txn-left") << c.what;
        EXPECT_EQ(delivered.Source, "recovery") << c.what;
        EXPECT_FALSE(Saw("PaymentUiStateChanged")) << c.what << ": no payment sheet of this process to close";
        EXPECT_EQ(standin->PendingOrders(), V{"txn-left"}) << c.what << ": now waits for the game's acknowledgement";
        standin->Call("onHostDestroy");
        standin.reset();
        YaravoSdkKelm::ResetForColdStart();
        events.clear();
    }
}

TEST_F(StandinBillingTest, BadBillingSettingsFailTheConfiguration) {
    // Each fragment breaks one rule: an unknown outcome name, a negative delay other than the
    // accepted -1, a string in place of a boolean, and a reward that is an array instead of an
    // object.
    for (const char* billing : {R"("outcome":"maybe")", R"("pendingDelayMs":-5)", R"("serverGrantEcho":"yes")",
                                R"("products":{"coins_1":{"price":"$1","reward":[100]}})"}) {
        YaravoSdkKelm::ResetForColdStart();
        // The JSON is put together here because Scenario already contains a products member, which
        // the last fragment would duplicate. Install is used without Start, since the result of
        // Initialize itself is under test.
        Install(true, std::string(R"({"billing":{)") + billing + "}}");
        ::testing::internal::CaptureStderr();
        // Stderr is captured around the call so that the expected complaint stays out of the test
        // output, yet is printed if the bad setting is accepted.
        const bool initialized = YaravoSdkKelm::Initialize(StandinConfig());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(initialized) << billing << said;
    }
}

}  // namespace
}  // namespace YaravoSDK
