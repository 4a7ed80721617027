// The stand-in's redeem-code server through the real bridge: every answer the game has a text for,
// one use per account, and ids that are stable per account and differ between accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/standin/StandinRedeem.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace YaravoSDK::testing {
namespace {

using Json = nlohmann::ordered_json;
using Standin::StandinRedeem;

constexpr const char* kCodes = R"({"terms":{"autoAccept":true},"redeem":{"codes":{
    "WELCOME":{"reward":{"coin":100}},
    "EMPTYBOX":{},
    "OLDNEWS":{"state":"expired","reward":{"coin":1}},
    "GONE":{"state":"closed","reward":{"coin":1}}}}})";

class StandinRedeemTest : public StandinTest {
protected:
    void SignIn(const std::string& scenario = kCodes, const std::string& userId = "player-1") {
        Start(true, scenario, StandinConfig(userId));
        ASSERT_TRUE(RunUntil([&] { return Saw("BootstrapReady"); }));
        events.clear();
    }
    // Sends a code and waits for the redeem to be done; the results it got, parsed.
    std::vector<Json> Redeem(const std::string& code) {
        events.clear();
        YaravoSdkKelm::RedeemCode(code);
        EXPECT_TRUE(RunUntil([&] {
            for (auto& p : events.payloadsOf("RedeemStateChanged"))
                if (JSONObject(p)["state"]->str() == "done") return true;
            return false;
        }));
        std::vector<Json> out;
        for (auto& p : events.payloadsOf("RedeemResult")) out.push_back(Json::parse(p));
        return out;
    }
    Json RedeemOnce(const std::string& code) {
        auto results = Redeem(code);
        EXPECT_EQ(results.size(), 1u) << code;
        return results.empty() ? Json() : results[0];
    }
};

TEST_F(StandinRedeemTest, EachCodeGetsTheAnswerOfItsCampaign) {
    SignIn();
    struct Case {
        const char* code;
        const char* expected;  // the result without its id
    };
    const Case cases[] = {
        {"  ", R"({"ok":false,"errorCode":"EMPTY_INPUT"})"},
        {"NOSUCHCODE", R"({"ok":false,"errorCode":"REDEEM_INVALID_CODE"})"},
        {"OLDNEWS", R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"This code has expired"})"},
        {"GONE", R"({"ok":false,"errorCode":"SERVER_REJECTED","message":"Event closed"})"},
        {" WELCOME ", R"({"ok":true,"reward":{"coin":100},"message":""})"},
        // Used, but no cloud copy of the game says it was granted: the same answer again.
        {"WELCOME", R"({"ok":true,"reward":{"coin":100},"message":""})"},
        {"EMPTYBOX", R"({"ok":true,"message":""})"},
    };
    for (const Case& c : cases) {
        Json result = RedeemOnce(c.code);
        if (result.value("ok", false)) {
            EXPECT_EQ(result["redeem_id"], StandinRedeem::RedeemId("player-1", result.contains("reward") ? "WELCOME" : "EMPTYBOX"))
                << c.code << ": the id of the trimmed code";
            result.erase("redeem_id");
        }
        EXPECT_EQ(result, Json::parse(c.expected)) << c.code;
    }
    EXPECT_EQ(Trace().front(), "RedeemStateChanged:submitting");
}

TEST_F(StandinRedeemTest, AUseIsKeptPerAccountAcrossRestartsAndIdsDifferBetweenAccounts) {
    SignIn();
    const Json first = RedeemOnce("WELCOME");
    ASSERT_TRUE(first["ok"].get<bool>());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "accounts/player-1/redeems.json"));

    // Another process, the same account, and the game never saved the grant (its answer may have
    // died with it): the same success again, under the same id, and still one use.
    standin->Call("onHostDestroy");
    YaravoSdkKelm::ResetForColdStart();
    SignIn();
    EXPECT_EQ(RedeemOnce("WELCOME"), first);
    EXPECT_EQ(Standin::StandinStore(dir.path()).ReadJson("accounts/player-1/redeems.json"), Json::parse(R"({"codes":["WELCOME"]})"));

    // Once the game's copy, uploaded at its start, lists the redeem as processed, the code is used up.
    standin->Call("onHostDestroy");
    const std::string saved = Json{{"processedRedeems", {first["redeem_id"]}}}.dump();
    provider->build = [saved] { return std::optional<std::string>(saved); };
    YaravoSdkKelm::ResetForColdStart();
    SignIn();
    EXPECT_EQ(RedeemOnce("WELCOME")["message"], "You have reached the usage limit");

    // Another account may use it, and its id is its own.
    standin->Call("onHostDestroy");
    YaravoSdkKelm::ResetForColdStart();
    SignIn(kCodes, "player-2");
    const Json second = RedeemOnce("WELCOME");
    ASSERT_TRUE(second["ok"].get<bool>());
    EXPECT_NE(second["redeem_id"], first["redeem_id"]);
    EXPECT_EQ(second["redeem_id"], StandinRedeem::RedeemId("player-2", "WELCOME"));
}

TEST_F(StandinRedeemTest, InjectedFailuresComeFirstThenTheCodeWorks) {
    SignIn(R"({"terms":{"autoAccept":true},"redeem":{"authFailOnce":true,"networkErrors":1,"echoResult":true,
               "codes":{"WELCOME":{"reward":{"coin":100}}}}})");
    EXPECT_EQ(RedeemOnce("WELCOME"), Json::parse(R"({"ok":false,"errorCode":"AUTH_TOKEN_EXPIRED","message":"session expired"})"));
    // Signing in again succeeds while the SDK is running.
    events.clear();
    YaravoSdkKelm::LoginInteractive();
    ASSERT_TRUE(RunUntil([&] { return Saw("LoginStateChanged") && Trace().back() == "LoginStateChanged:signed_in"; }));
    EXPECT_EQ(RedeemOnce("WELCOME"), Json::parse(R"({"ok":false,"errorCode":"NETWORK_ERROR","message":"HTTP 503"})"));
    auto echoed = Redeem("WELCOME");
    ASSERT_EQ(echoed.size(), 2u) << "the echo sends the same success twice";
    EXPECT_EQ(echoed[0], echoed[1]);
    EXPECT_TRUE(echoed[0]["ok"].get<bool>());
}

TEST_F(StandinRedeemTest, ASecondCodeWhileOneIsInFlightIsBusyAndTheFirstStillAnswers) {
    SignIn(R"({"terms":{"autoAccept":true},"redeem":{"delayMs":70000,"codes":{"WELCOME":{"reward":{"coin":100}}}}})");
    YaravoSdkKelm::RedeemCode("WELCOME");
    YaravoSdkKelm::RedeemCode("WELCOME");
    ASSERT_TRUE(RunUntil([&] { return events.payloadsOf("RedeemResult").size() == 1; }));
    EXPECT_EQ(Json::parse(events.payloadsOf("RedeemResult")[0])["errorCode"], "REDEEM_BUSY");
    standin->AdvanceClock(69000);
    for (int i = 0; i < 5; ++i) RunUntil([] { return true; }), standin->Pump(), Frame();
    EXPECT_EQ(events.payloadsOf("RedeemResult").size(), 1u) << "not before its delay";
    standin->AdvanceClock(1000);
    ASSERT_TRUE(RunUntil([&] { return events.payloadsOf("RedeemResult").size() == 2; }));
    EXPECT_TRUE(Json::parse(events.payloadsOf("RedeemResult")[1])["ok"].get<bool>());
}

TEST_F(StandinRedeemTest, NotSignedInAndMalformedSettingsAreRefused) {
    Start(true, R"({"login":{"silent":"interactive_required"},"terms":{"autoAccept":true}})");
    ASSERT_TRUE(RunUntil([&] { return Saw("LoginStateChanged") && Trace().back() == "BootstrapProgress:waiting_interactive_login"; }));
    EXPECT_EQ(RedeemOnce("WELCOME")["errorCode"], "SDK_NOT_READY");

    for (const char* bad : {R"({"redeem":[]})", R"({"redeem":{"codes":{"X":{"state":"later"}}}})",
                            R"({"redeem":{"codes":{"X":{"reward":[1]}}}})", R"({"redeem":{"delayMs":-1}})"}) {
        std::string error;
        EXPECT_FALSE(Standin::StandinSettings::Parse(StandinConfig(), std::string(bad), error)) << bad;
        EXPECT_NE(error.find("redeem"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace YaravoSDK::testing
