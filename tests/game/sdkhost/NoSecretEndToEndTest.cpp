// One player's whole session through the game's scenes and the stand-in SDK (sign in, buy, save,
// redeem, sign out into another account), then every log line and every telemetry event of it is
// searched for the account ids, the transaction keys, the redeem ids and anything token-like.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/home/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/DrembleCloudDiagnostics.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleRewardAdapter.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "sdk/standin/StandinRedeem.h"
#include "tests/game/sdkhost/SdkSceneFixture.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

using RT = ResourceType;
using YaravoSDK::YaravoSdkKelm;

constexpr const char* kFirst = "player-e2e";
constexpr const char* kSecond = "player-two";
constexpr const char* kProduct = "com.fennowick.coins1000";

// The user id is pasted into the JSON unescaped, so it must hold no quotes or backslashes. Both
// accounts get the same settings and differ only in this id.
std::string Scenario(const std::string& userId) {
    return R"({"account":{"userId":")" + userId +
           R"("},"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},"cloud":{"debounceMs":0},)"
           R"("redeem":{"codes":{"WELCOME":{"reward":{"coin":100}}}}})";
}

// The support lines whose text names a transaction key or a redeem id on purpose.
bool IsSupportLineForIds(const std::string& line) {
    // rfind with position 0 can match only at the start of the line, so a line that merely quotes
    // one of these texts further on does not count.
    for (const char* prefix : {"[DremblePayment] 重复交易（忽略）: ", "[GiftCode] 重复兑换结果（忽略）: ",
                               "[GiftCode] 兑换成功，已发放并保存云存档: "})
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// "eyJ" is how base64 renders the opening of a JSON object that starts with a quoted name, as the
// header of a JWT does.
bool LooksLikeAToken(const std::string& text) {
    return text.find("eyJ") != std::string::npos || text.find("Bearer ") != std::string::npos ||
           text.find("bearer ") != std::string::npos;
}

// The recorder is made before the stand-in, so the lines of its start are searched too.
struct RecordedLogs {
    engine::testing::LogRecorder logs{200000};
};

// Base classes are built in the order listed and destroyed in reverse, so RecordedLogs must stay
// first: it then outlives the scene and also hears its shutdown.
class NoSecretEndToEndTest : protected RecordedLogs, public testing::SdkSceneTest {
protected:
    NoSecretEndToEndTest() : SdkSceneTest(Scenario(kFirst)) {}
    // The handler captures this and appends to keys, so it is cut off before the members go, also
    // when a failed ASSERT left the test early.
    ~NoSecretEndToEndTest() override { verified.Disconnect(); }
    // Needs a bootstrap instance, so call it once the scene is up, and before the purchase starts,
    // or the verified key is missed.
    void WatchPurchases() {
        verified = DrembleSdkBootstrap::Instance()->Router().OnPurchaseVerified.Connect(
            [this](std::string key, std::string) { keys.push_back(key); });
    }

    std::vector<std::string> keys;
    engine::Connection verified;
};

TEST_F(NoSecretEndToEndTest, NoAccountIdKeyRedeemIdOrTokenReachesLogsOrTelemetry) {
    world->scenes().LoadScene(FirstSceneName());
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    ASSERT_EQ(YaravoSdkKelm::GetUserId(), kFirst);
    auto firstSdk = sdk->standin();
    WatchPurchases();

    // Purchase delivery: the game's own when it is there, else granted here through the same
    // all-or-nothing transaction and acknowledged.
    if (!SdkHostHooks::ProcessPurchase)
        SdkHostHooks::ProcessPurchase = [](const std::string& key, const std::string&, const std::string& reward) {
            if (key.empty()) return;
            // A key delivered again is acknowledged as handled without a second grant.
            if (DrembleSnapshotProvider::IsTransactionProcessed(key)) return YaravoSdkKelm::FinishPurchase(key, true);
            // A delivery that names no reward counts as 1000 coins; a reward that does not parse
            // is answered with false below and grants nothing.
            const auto parsed = DrembleRewardAdapter::Parse(reward.empty() ? R"({"coin":1000})" : reward);
            std::string error;
            if (!parsed.IsValid() || !DrembleRewardTransaction::TryApply(key, parsed.Entries, error))
                return YaravoSdkKelm::FinishPurchase(key, false);
            // The acknowledgement comes last, after the key is marked and the transaction
            // committed. A delivery repeated after the mark takes the early return above, so the
            // coins are not added twice.
            DrembleSnapshotProvider::MarkTransactionProcessed(key);
            DrembleRewardTransaction::Commit(key);
            YaravoSdkKelm::FinishPurchase(key, true);
        };
    const int coins = ResourceManager::Instance()->GetResourceValue(RT::Coin);
    YaravoSdkKelm::StartPurchase(kProduct);
    // The emptiness test must come first, since keys[0] exists only after the verified event has
    // arrived.
    ASSERT_TRUE(StepUntil([&] { return !keys.empty() && DrembleSnapshotProvider::IsTransactionProcessed(keys[0]); }));
    ASSERT_TRUE(StepUntil([&] { return firstSdk->PendingOrders().empty(); }));
    EXPECT_GT(ResourceManager::Instance()->GetResourceValue(RT::Coin), coins);

    // A save of the bought coins reaches the cloud.
    const size_t uploads = firstSdk->CloudUploads().size();
    DrembleCloudDirty::SaveNow("e2e_after_purchase");
    ASSERT_TRUE(StepUntil([&] { return firstSdk->CloudUploads().size() > uploads; }));

    // A redeem code, granted once.
    std::vector<std::pair<bool, std::string>> outcomes;
    auto finished = DrembleSdkBootstrap::Instance()->GiftCode().OnRedeemFinished.Connect(
        [&](bool ok, std::string message) { outcomes.emplace_back(ok, message); });
    DrembleSdkBootstrap::Instance()->GiftCode().Redeem("WELCOME");
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes[0], (std::pair<bool, std::string>{true, ""}));
    // Worked out from the account and the code, not read from the game, so it checks the stored id
    // and serves as a search term later.
    const std::string redeemId = YaravoSDK::Standin::StandinRedeem::RedeemId(kFirst, "WELCOME");
    EXPECT_TRUE(DrembleSnapshotProvider::IsRedeemProcessed(redeemId));
    finished.Disconnect();

    // Sign out into another account.
    verified.Disconnect();
    // Installed before the logout is requested, over the same data folder, so the sign-in that
    // follows finds the second account.
    YaravoSDK::Standin::KelmBridgeStandin::Install({sdk->dataDir(), true, Scenario(kSecond)});
    ASSERT_TRUE(DrembleSdkBootstrap::Instance()->LogoutFlow().RequestLogout());
    // Waiting for the loader first matters: the first account's home may still be up right after
    // the request, and AtHome alone could then be true at once.
    ASSERT_TRUE(StepUntil([&] { return world->scenes().GetSceneByName("Loader") != nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    ASSERT_EQ(YaravoSdkKelm::GetUserId(), kSecond);
    auto secondSdk = sdk->standin();
    ASSERT_NE(secondSdk, firstSdk);

    // Everything the session wrote.
    std::vector<std::string> telemetry;
    for (auto& s : {firstSdk, secondSdk})
        for (auto& r : s->TelemetrySink()) telemetry.push_back(r.name + " " + r.properties);
    const std::vector<std::string> lines = logs.Lines();
    // These guards keep the search from passing on nothing: without keys or events, every "not
    // found" below would hold trivially.
    ASSERT_FALSE(keys.empty());
    ASSERT_GT(telemetry.size(), 20u);
    for (const char* expected : {"login_diag_ready", "host_cloud_save_result", "host_cloud_snapshot_built", "login_diag_login"}) {
        bool seen = false;
        // Each entry is the name, a space and the properties, so the added space demands the whole
        // name: "login_diag_ready" does not match a longer name that begins with it.
        for (auto& t : telemetry) seen = seen || t.rfind(std::string(expected) + " ", 0) == 0;
        EXPECT_TRUE(seen) << expected << " was sent";
    }

    std::vector<std::string> ids = keys;
    ids.push_back(redeemId);
    for (const std::string& t : telemetry) {
        for (const std::string& user : {std::string(kFirst), std::string(kSecond)})
            EXPECT_EQ(t.find(user), std::string::npos) << "account id in telemetry: " << t;
        for (const std::string& id : ids) EXPECT_EQ(t.find(id), std::string::npos) << "id in telemetry: " << t;
        EXPECT_FALSE(LooksLikeAToken(t)) << t;
        // The closing quote picks out names that end in token, such as "access_token", and lets
        // "token_count" through.
        EXPECT_EQ(t.find("token\""), std::string::npos) << "a token field in telemetry: " << t;
    }
    int supportLines = 0;
    for (const std::string& line : lines) {
        // Account ids are forbidden on every line, the support lines included; only transaction
        // keys and redeem ids have the exception below.
        for (const std::string& user : {std::string(kFirst), std::string(kSecond)})
            EXPECT_EQ(line.find(user), std::string::npos) << "account id in the log: " << line;
        EXPECT_FALSE(LooksLikeAToken(line)) << line;
        bool namesAnId = false;
        for (const std::string& id : ids) namesAnId = namesAnId || line.find(id) != std::string::npos;
        if (!namesAnId) continue;
        EXPECT_TRUE(IsSupportLineForIds(line)) << "an id outside the support lines: " << line;
        ++supportLines;
    }
    // At least one line must name an id, which also shows that the search can find one in the
    // recorded log.
    EXPECT_GE(supportLines, 1) << "the redeem's own success line names its id";
}

}  // namespace
}  // namespace Quorvel
