/*
 * Plays gift-code redemption from the typed code to the granted reward, with a recording bridge in
 * the SDK's place. Redeem sends a code, HandleRedeemResultPayload stands for the SDK's answer,
 * sign-in states arrive through the event router, and Tick ends a wait once the test's clock has
 * moved far enough. What happened is read from the reported outcomes, the wallet, the processed
 * redeem ids, the log and the calls the bridge kept. Much of the state behind this is static, so
 * the fixture sets it up and takes it down around each test.
 */
#include "game/sdkhost/DrembleGiftCodeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/JavaInterop.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleSdkEventRouter.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/ShellTestSupport.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {
namespace {

using RT = ResourceType;
using C = DrembleGiftCodeController;
using Outcome = std::pair<bool, std::string>;

// The SDK's side as the controller sees it: every call recorded, nothing answered by itself.
struct RecordingBridge : engine::java::JavaObject {
    std::vector<std::pair<std::string, std::string>> calls;
    bool throwOnRedeem = false;
    std::string_view className() const override { return YaravoSDK::YaravoSdkKelm::BridgeClass; }
    engine::java::JavaValue Invoke(std::string_view method, engine::java::JavaArgs args) override {
        // A call without arguments, or whose first argument is not a string, is kept with an empty
        // text, so it can still be counted by its name.
        std::string arg = args.empty() || args[0].kind() != engine::java::JavaValue::Kind::String ? "" : *args[0].AsString();
        calls.emplace_back(std::string(method), arg);
        // Thrown after the call was kept, and for this method only, so sign-in and cloud saves go
        // on working while redeeming fails.
        if (method == "redeemCode" && throwOnRedeem) throw engine::java::JavaException("java.lang.IllegalStateException", "no session");
        if (method == "installBuiltinUi" || method == "isSignedIn") return engine::java::JavaValue(true);
        return {};
    }
    // Without an argument, calls of the method count whatever they carried. Passing an empty
    // string is different: it counts only the calls kept with an empty text.
    int Count(const std::string& method, std::optional<std::string> arg = std::nullopt) const {
        int n = 0;
        for (auto& [m, a] : calls) n += m == method && (!arg || a == *arg);
        return n;
    }
};

// Wires controller, router and SDK together as one running host. The world and the preference
// store come from the base class; the wallet is left out on purpose, because one test needs a
// grant that has nowhere to land.
class DrembleGiftCodeControllerTest : public testing::ShellTest {
protected:
    DrembleGiftCodeControllerTest() {
        YaravoSDK::YaravoSdkKelm::ResetForColdStart();
        // The lambda holds its own shared pointer, so the bridge lives as long as the registration
        // does.
        engine::java::ClassRegistry::Register(YaravoSDK::YaravoSdkKelm::BridgeClass,
                                              [b = bridge](engine::java::JavaArgs) -> engine::java::JavaRef { return b; });
        YaravoSDK::YaravoSdkKelm::Initialize(std::string("{}"));
        DrembleSnapshotProvider::InstallHooks();
        DrembleCloudDirty::Reset();
        // Opens the cloud gate. With it shut, the save after a successful redeem would be blocked
        // and the bridge would see no saveCloudNow.
        DrembleCloudDirty::SetSdkReady(true);
        // The controller reads the fixture's number each time it asks, so a test passes a time
        // limit by adding seconds instead of sleeping.
        controller.clock = [this] { return clock; };
        controller.Attach(&router);
        finished = controller.OnRedeemFinished.Connect([this](bool ok, std::string m) { outcomes.emplace_back(ok, m); });
        world->CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
    }
    ~DrembleGiftCodeControllerTest() override {
        // Taken down in roughly the reverse order of the setup: the controller lets go of the
        // router first, and the bridge class is unregistered only after the SDK has been reset.
        controller.Detach();
        DrembleCloudDirty::Reset();
        DrembleSnapshotProvider::UninstallHooks();
        YaravoSDK::YaravoSdkKelm::ResetForColdStart();
        engine::java::ClassRegistry::Unregister(YaravoSDK::YaravoSdkKelm::BridgeClass);
    }
    // Creates the wallet on the first call and returns the same one afterwards. A test that has
    // not called this yet runs without a ResourceManager.
    ResourceManager& Wallet() {
        if (!wallet) wallet = &world->CreateObject("Resource Manager").AddComponent<ResourceManager>();
        return *wallet;
    }
    // Sends a code and answers it with the payload; the outcomes it gave.
    std::vector<Outcome> RedeemAndAnswer(const std::string& payload, const std::string& code = "CODE") {
        // Emptied first, so the returned list holds only what this code and this answer produced.
        outcomes.clear();
        controller.Redeem(code);
        controller.HandleRedeemResultPayload(payload);
        return outcomes;
    }
    // Builds the payload by joining text, so "signed_in" becomes {"state":"signed_in"}. The state
    // is not escaped and must not contain quotes.
    void SignInState(const std::string& state) { router.HandleEvent("LoginStateChanged", R"({"state":")" + state + "\"}"); }

    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    // Declared before the controller and therefore destroyed after it.
    DrembleSdkEventRouter router;
    C controller;
    double clock = 10.0;
    std::vector<Outcome> outcomes;
    engine::Connection finished;
    ResourceManager* wallet = nullptr;
    testing::LogRecorder logs;
};

TEST_F(DrembleGiftCodeControllerTest, EachResultGivesItsOneOutcome) {
    // The wallet has to exist, so that the refused reward in the last case fails because of its
    // unknown field and not for want of a wallet.
    Wallet();
    struct Case {
        const char* payload;
        Outcome outcome;
    };
    // The error code is looked at first, and the message only refines some codes. For
    // NETWORK_ERROR, "HTTP 503" means the service is down while "http503" is a plain network
    // error. For SERVER_REJECTED, case does not matter and the order of the rules does: "You have
    // reached the limit; code expired" is reported as already used, not as expired. An unknown
    // code or message falls back to the general text, and an errorCode without "ok" is still a
    // failure.
    const Case cases[] = {
        {R"({"ok":false,"errorCode":"REDEEM_BUSY"})", {false, C::AnotherRedeemText}},
        {R"({"ok":false,"errorCode":"ACTIVITY_UNAVAILABLE"})", {false, "This redeem activity is currently unavailable"}},
        {R"({"ok":false,"errorCode":"SDK_NOT_READY","message":"not signed in"})", {false, "Service is not ready. Please try again later"}},
        {R"({"ok":false,"errorCode":"EMPTY_INPUT"})", {false, "Please enter a redeem code"}},
        {R"({"ok":false,"errorCode":"REDEEM_INVALID_CODE"})", {false, "This redeem code is not valid"}},
        {R"({"ok":false,"errorCode":"SOMETHING_NEW"})", {false, "Redeem failed. Please try again later"}},
        {R"({"ok":false})", {false, "Redeem failed. Please try again later"}},
        {R"({"errorCode":"NETWORK_ERROR","message":"HTTP 503"})",
         {false, "Redeem service is temporarily unavailable. Please try again later"}},
        {R"({"ok":false,"errorCode":"AUTH_NETWORK","message":"  Server Error "})",
         {false, "Redeem service is temporarily unavailable. Please try again later"}},
        {R"({"ok":false,"errorCode":"NETWORK_ERROR","message":"unparseable response"})",
         {false, "Redeem service is temporarily unavailable. Please try again later"}},
        {R"({"ok":false,"errorCode":"NETWORK_ERROR","message":"timeout"})",
         {false, "Network error. Please check your connection and try again"}},
        {R"({"ok":false,"errorCode":"NETWORK_ERROR","message":"http503"})",
         {false, "Network error. Please check your connection and try again"}},
        {R"({"ok":false,"errorCode":"NETWORK_ERROR"})", {false, "Network error. Please check your connection and try again"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"Code EXPIRED"})", {false, "This redeem code has expired"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"Not Found"})", {false, "This redeem code is not valid"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"You have reached the limit; code expired"})",
         {false, "You have already used this redeem code"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"Event closed"})", {false, "This redeem event has ended"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"usage limit hit"})",
         {false, "This redeem code is invalid or has expired."}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"code is empty"})", {false, "Please enter a redeem code"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"  "})", {false, "Redeem failed. Please try again later"}},
        {R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"nope"})", {false, "Redeem failed. Please try again later"}},
        {R"({"ok":true})", {false, "Redeem result is missing its unique id. Please try again later"}},
        {R"({"ok":true,"redeem_id":""})", {false, "Redeem result is missing its unique id. Please try again later"}},
        {R"({"ok":true,"redeem_id":"rd-1","reward":{"coin":5,"sparkles":1}})",
         {false, "Reward configuration error. Please contact support"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedeemAndAnswer(c.payload), std::vector<Outcome>{c.outcome}) << c.payload;
        // Needed for the loop as well: if a case left the controller waiting, the next Redeem
        // would be ignored as a second code.
        EXPECT_FALSE(controller.IsRedeeming()) << c.payload;
    }
    EXPECT_FALSE(DrembleSnapshotProvider::IsRedeemProcessed("rd-1")) << "a refused reward records nothing";
    // Just one case has neither a code nor a message; the absent parts are written as (none).
    EXPECT_EQ(logs.Errors("[GiftCode] 兑换失败: errorCode=(none) message=(none)"), 1);
    // One unknown field refuses the whole reward, so the 5 coins next to it are not paid out
    // either.
    EXPECT_EQ(logs.Errors("[GiftCode] 奖励含未知字段，已拒绝发放: sparkles"), 1);
}

TEST_F(DrembleGiftCodeControllerTest, ASuccessGrantsOncePerIdRecordsItAndSavesToTheCloud) {
    ResourceManager& w = Wallet();
    const int coins = w.GetResourceValue(RT::Coin);
    controller.Redeem("  GIFT-1 \t");
    EXPECT_EQ(bridge->Count("redeemCode", "GIFT-1"), 1) << "sent trimmed";
    EXPECT_TRUE(controller.IsRedeeming());
    controller.HandleRedeemResultPayload(R"({"ok":true,"redeemId":"rd-7","reward":{"coin":100},"message":""})");
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, ""}}));
    EXPECT_EQ(w.GetResourceValue(RT::Coin), coins + 100);
    EXPECT_TRUE(DrembleSnapshotProvider::IsRedeemProcessed("rd-7"));
    EXPECT_TRUE(DrembleRewardTransaction::PendingKeys().empty()) << "committed";
    EXPECT_EQ(bridge->Count("saveCloudNow", "gift_code_reward"), 1);
    EXPECT_EQ(logs.Infos("[GiftCode] 兑换成功，已发放并保存云存档: rd-7"), 1);
    EXPECT_TRUE(store->ReopenFlushed()->HasKey("PlayerPrefs")) << "forced to disk";

    // The same result again (an echo, or the same code): success, nothing granted twice.
    EXPECT_EQ(RedeemAndAnswer(R"({"ok":true,"redeemId":"rd-7","reward":{"coin":100}})"),
              (std::vector<Outcome>{{true, "This redeem code has already been used"}}));
    // This time no Redeem comes before the result. The id alone marks it as a repeat, so the
    // wallet stays at 100 above its start.
    controller.HandleRedeemResultPayload(R"({"ok":true,"redeemId":"rd-7","reward":{"coin":100}})");
    EXPECT_EQ(w.GetResourceValue(RT::Coin), coins + 100);

    // Neither "ok" nor "errorCode" is a success; the id may come under its other names; no reward grants nothing.
    EXPECT_EQ(RedeemAndAnswer(R"({"grantId":"g-9"})"), (std::vector<Outcome>{{true, ""}}));
    EXPECT_TRUE(DrembleSnapshotProvider::IsRedeemProcessed("g-9"));
    EXPECT_EQ(w.GetResourceValue(RT::Coin), coins + 100);
    // Here the reward is a string that itself holds JSON and has to be parsed a second time. Its 1
    // coin brings the total to 101.
    EXPECT_EQ(RedeemAndAnswer(R"({"ok":true,"transactionKey":"t-3","rewardJson":"{\"coin\":1}"})"), (std::vector<Outcome>{{true, ""}}));
    EXPECT_EQ(w.GetResourceValue(RT::Coin), coins + 101);
}

TEST_F(DrembleGiftCodeControllerTest, AFailedGrantKeepsTheIdOpenSoARedeliveryGrants) {
    // No wallet yet: the grant cannot land.
    EXPECT_EQ(RedeemAndAnswer(R"({"ok":true,"redeem_id":"rd-2","reward":{"coin":50}})"),
              (std::vector<Outcome>{{false, "Failed to grant rewards. Please try again later"}}));
    // If the failed grant had recorded the id, the redelivery below would count as already used
    // and the 50 coins would be lost.
    EXPECT_FALSE(DrembleSnapshotProvider::IsRedeemProcessed("rd-2"));
    EXPECT_EQ(bridge->Count("saveCloudNow"), 0);
    const int coins = Wallet().GetResourceValue(RT::Coin);
    outcomes.clear();
    // Delivered without a new Redeem: a result is handled on its own, whether or not a code is
    // being waited for.
    controller.HandleRedeemResultPayload(R"({"ok":true,"redeem_id":"rd-2","reward":{"coin":50}})");
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, ""}}));
    EXPECT_EQ(Wallet().GetResourceValue(RT::Coin), coins + 50);
}

TEST_F(DrembleGiftCodeControllerTest, BlankBusyAndUnsendableCodesNeverReachTheSdk) {
    controller.Redeem(" \t ");
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, "Please enter a redeem code"}}));
    EXPECT_EQ(logs.Warnings("[GiftCode] 兑换码为空"), 1);
    outcomes.clear();
    // One character over the limit of 64, a line break in the middle, and a control character at
    // the end. Trimming does not rescue any of them.
    for (const std::string& bad : {std::string(65, 'A'), std::string("AB\nCD"), std::string("A\x01")}) {
        controller.Redeem(bad);
        EXPECT_EQ(outcomes.back(), (Outcome{false, "This redeem code is not valid"}));
    }
    EXPECT_EQ(bridge->Count("redeemCode"), 0);
    // Also shows that the refused codes started no wait, since a running one would have blocked
    // this code. It stays unanswered, so the next code meets a busy controller.
    controller.Redeem(std::string(64, 'A'));
    EXPECT_EQ(bridge->Count("redeemCode"), 1) << "64 characters still go";

    outcomes.clear();
    controller.Redeem("SECOND");
    EXPECT_TRUE(outcomes.empty()) << "a second code while one runs is ignored without an outcome";
    EXPECT_EQ(logs.Warnings("[GiftCode] 兑换进行中"), 1);
    EXPECT_EQ(bridge->Count("redeemCode"), 1);
}

TEST_F(DrembleGiftCodeControllerTest, AnExpiredLoginSignsInOnceThenTheSameCodeGoesAgain) {
    Wallet();
    controller.Redeem("GIFT");
    // An authentication failure during a redeem is not reported yet. The controller keeps the
    // code, opens the interactive login and goes on waiting.
    controller.HandleRedeemResultPayload(R"({"ok":false,"errorCode":"AUTH_TOKEN_EXPIRED","message":"session expired"})");
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(controller.IsRedeeming());
    EXPECT_EQ(bridge->Count("loginInteractive"), 1);
    SignInState("interactive_signing_in");
    EXPECT_EQ(bridge->Count("redeemCode", "GIFT"), 1) << "other states change nothing";
    SignInState("signed_in");
    EXPECT_EQ(bridge->Count("redeemCode", "GIFT"), 2);

    // The second authentication failure of the same code ends it.
    controller.HandleRedeemResultPayload(R"({"ok":false,"errorCode":"UNAUTHORIZED"})");
    // UNAUTHORIZED is handled like AUTH_TOKEN_EXPIRED. Each code gets a single re-login; without
    // that limit, a server that keeps refusing the session would send the player from login to
    // login.
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, C::SessionExpiredText}}));
    EXPECT_EQ(bridge->Count("loginInteractive"), 1);
    SignInState("signed_in");
    EXPECT_EQ(bridge->Count("redeemCode"), 2) << "a later sign-in sends nothing";

    // A new code has its own re-login; a cancelled one ends it.
    outcomes.clear();
    controller.Redeem("OTHER");
    controller.HandleRedeemResultPayload(R"({"ok":false,"errorCode":"AUTH_FAILED"})");
    // A cancelled login will not lead to a resend, so the wait ends at once instead of running
    // into its time limit.
    SignInState("canceled");
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, C::SessionExpiredText}}));
    EXPECT_EQ(logs.Errors("[GiftCode] 重新登录未成功（state=canceled），兑换终止"), 1);
}

TEST_F(DrembleGiftCodeControllerTest, WaitsEndByTheirLimitsAndALateResultIsStillHandled) {
    Wallet();
    const int coins = Wallet().GetResourceValue(RT::Coin);
    controller.Redeem("SLOW");
    // The wait began at 10.0 and has a limit of 60 s: at 69.9 it still runs, and the next 0.1 s
    // ends it. Moving the clock changes nothing by itself; the limit is checked in Tick.
    clock += 59.9;
    controller.Tick();
    EXPECT_TRUE(outcomes.empty());
    clock += 0.1;
    controller.Tick();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, C::TimeoutText}}));
    EXPECT_FALSE(controller.IsRedeeming());
    EXPECT_EQ(logs.Errors("[GiftCode] 兑换流程超时（未收到 SDK 结果），复位宿主状态"), 1);

    // The late success grants once and reports again.
    controller.HandleRedeemResultPayload(R"({"ok":true,"redeem_id":"rd-late","reward":{"coin":10}})");
    EXPECT_EQ(outcomes.back(), (Outcome{true, ""}));
    EXPECT_EQ(Wallet().GetResourceValue(RT::Coin), coins + 10);

    // A late authentication failure opens no login: it is an ordinary failure.
    outcomes.clear();
    controller.HandleRedeemResultPayload(R"({"ok":false,"errorCode":"AUTH_TOKEN_EXPIRED"})");
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, C::SessionExpiredText}}));
    EXPECT_EQ(bridge->Count("loginInteractive"), 0);
    SignInState("signed_in");
    // The one call counted here is the first send of "SLOW".
    EXPECT_EQ(bridge->Count("redeemCode"), 1) << "no code is sent for a login nobody asked for";

    // Waiting for the re-login ends after 120 s with the expired-session text.
    outcomes.clear();
    controller.Redeem("AUTH");
    controller.HandleRedeemResultPayload(R"({"ok":false,"errorCode":"AUTH_TOKEN_EXPIRED"})");
    // Far beyond the 60 s allowed for a result, yet still waiting: the re-login has its own,
    // longer limit.
    clock += 119;
    controller.Tick();
    EXPECT_TRUE(outcomes.empty());
    clock += 1;
    controller.Tick();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, C::SessionExpiredText}}));
}

TEST_F(DrembleGiftCodeControllerTest, AnSdkThatThrowsOrAnUnreadableOkEndsByTheTimeLimit) {
    bridge->throwOnRedeem = true;
    // The exception reaches the caller, but the wait had begun before the SDK was called. No
    // result will come for it, so only the time limit in Tick can free the controller.
    EXPECT_THROW(controller.Redeem("GIFT"), engine::java::JavaException);
    EXPECT_TRUE(controller.IsRedeeming()) << "already waiting when the SDK threw";
    bridge->throwOnRedeem = false;
    // An "ok" that cannot be read as true or false throws before an outcome is reported, and the
    // wait stays open.
    EXPECT_THROW(controller.HandleRedeemResultPayload(R"({"ok":"maybe"})"), std::exception);
    EXPECT_TRUE(outcomes.empty());
    // Now exactly 60 s after the Redeem at 10.0; neither exception had restarted or ended the
    // wait.
    clock += 60;
    controller.Tick();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, C::TimeoutText}}));
}

}  // namespace
}  // namespace Quorvel
