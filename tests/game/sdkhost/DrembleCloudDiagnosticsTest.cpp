/*
 * Checks how cloud save diagnostics turn requests, SDK state changes and snapshot texts into
 * telemetry events and log lines. A request waits under a pending id, the SAVING state makes that
 * id the active one, and the state that follows closes it with a result. Snapshots built on the
 * way are reduced to sizes, counts and a short hash, which later results and merge reports quote.
 * This state is static, so the fixture resets it around each test, and the order of calls within a
 * test decides what is expected. Two recorders stand at the receiving end, one for telemetry and
 * one for logs.
 */
#include "game/sdkhost/DrembleCloudDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/Sha256.h"
#include "tests/game/sdkhost/TelemetryRecorder.h"

namespace Quorvel {
namespace {

using Json = nlohmann::ordered_json;
using D = DrembleCloudDiagnostics;
using Summary = D::SnapshotSummary;

// The first 8 hex digits of the SHA-256, computed here apart from the summary so the expected
// hashes do not come from the code under test.
std::string Hash8(const std::string& text) { return engine::codec::Sha256Hex(text).substr(0, 8); }

class DrembleCloudDiagnosticsTest : public YaravoSDK::testing::BridgeTest {
protected:
    DrembleCloudDiagnosticsTest() { D::ResetForTests(); }
    ~DrembleCloudDiagnosticsTest() override { D::ResetForTests(); }

    // Passes the payload straight to the handler, so a test controls the exact order of states
    // with no SDK running.
    void State(const std::string& payload) { D::HandleSdkEvent("CloudSyncStateChanged", payload); }
    // Keeps the order of sending: front() is the oldest event of that name, where Last gives the
    // newest.
    std::vector<Json> All(const std::string& name) const {
        std::vector<Json> out;
        for (auto& [n, p] : sdk.tracked())
            if (n == name) out.push_back(Json::parse(p));
        return out;
    }

    testing::TelemetryRecorder sdk;
    YaravoSDK::testing::LogRecorder logs;
};

TEST(SnapshotSummaryTest, ReadsTheSnapshotFormatAndNeverItsContent) {
    struct Case {
        std::string text;
        Summary expected;
    };
    // The wallet counts 2 because savedAt is not a resource; the three entries under resources
    // bring the total to 5.
    const std::string full =
        R"({"schemaVersion":2,"wallet":{"Coin":5,"Heart":3,"savedAt":17},"resources":{"CurrentLevel":12,"CurrentArena":2,"Crown":1},)"
        R"("processedTransactions":["a","b"],"processedRedeems":["r"]})";
    // Counts 1 wallet entry and 2 resources, 3 in all, and takes Coin 5 from the wallet over the 9
    // in resources. The level is text, so reading stops there, with coin and savedAt already
    // taken.
    const std::string badLevel = R"({"schemaVersion":2,"wallet":{"Coin":5,"savedAt":1},"resources":{"CurrentLevel":"x","Coin":9}})";
    // Expected numbers stand in this order: bytes, schema, resources, wallet entries, coin, level,
    // arena, transactions, redeems, savedAt. An empty text is treated as "{}", hence 2 bytes and
    // the hash of "{}".
    const Case cases[] = {
        {"", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, Hash8("{}")}},
        {"not json", {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, Hash8("not json")}},
        {"[1]", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, Hash8("[1]")}},
        {R"({"wallet":{"savedAt":1}})", {24, 0, 0, 0, 0, 0, 0, 0, 0, 1, Hash8(R"({"wallet":{"savedAt":1}})")}},
        {R"({"wallet":{"Coin":5,"savedAt":1}})", {33, 0, 1, 1, 5, 0, 0, 0, 0, 1, Hash8(R"({"wallet":{"Coin":5,"savedAt":1}})")}},
        {full, {static_cast<int32_t>(full.size()), 2, 5, 2, 5, 12, 2, 2, 1, 17, Hash8(full)}},
        // Coin from the resources when the wallet has none; lists and objects of the wrong kind count 0.
        {R"({"resources":{"Coin":9},"wallet":[],"processedRedeems":{}})",
         {58, 0, 1, 0, 9, 0, 0, 0, 0, 0, Hash8(R"({"resources":{"Coin":9},"wallet":[],"processedRedeems":{}})")}},
        // A value that cannot be read stops the summary: what came before stays, the rest is 0.
        {badLevel, {static_cast<int32_t>(badLevel.size()), 2, 3, 1, 5, 0, 0, 0, 0, 1, Hash8(badLevel)}},
    };
    for (const Case& c : cases) {
        const Summary s = Summary::FromJson(c.text);
        const Summary& e = c.expected;
        // Putting the ten numbers in one vector makes a failure print them side by side, with the
        // case's text to tell which row it was.
        EXPECT_EQ(std::vector<int64_t>({s.Bytes, s.SchemaVersion, s.ResourceCount, s.WalletCount, s.Coin, s.Level, s.Arena,
                                        s.TransactionCount, s.RedeemCount, s.WalletSavedAt}),
                  std::vector<int64_t>({e.Bytes, e.SchemaVersion, e.ResourceCount, e.WalletCount, e.Coin, e.Level, e.Arena,
                                        e.TransactionCount, e.RedeemCount, e.WalletSavedAt}))
            << c.text;
        EXPECT_EQ(s.Hash8, e.Hash8) << c.text;
    }
    // The summary for no snapshot at all carries a word in place of a hash, so it differs from the
    // summary of an empty text.
    EXPECT_EQ(Summary::Empty().Hash8, "empty");
    EXPECT_EQ(Summary::FromJson(full).ToLog(),
              "bytes=" + std::to_string(full.size()) + " hash8=" + Hash8(full) +
                  " schema=2 resources=5 wallet=2 walletAt=17 level=12 coin=5 arena=2 trx=2 redeem=1");
    EXPECT_EQ(Summary::FromJson("é").Bytes, 2) << "UTF-8 bytes, not characters";
}

TEST_F(DrembleCloudDiagnosticsTest, ARequestBecomesTheSaveTheSdkStartsAndItsNextStateClosesIt) {
    D::RecordSaveRequested("wallet_changed", "debounced");
    const std::string op = D::PendingId();
    ASSERT_EQ(op.size(), 16u);
    // No character outside the set may be found, which makes the id 16 lower-case hex digits.
    EXPECT_EQ(op.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Json here keeps insertion order, so comparing the dump fixes the order of the fields as well
    // as their values.
    EXPECT_EQ(sdk.Last("host_cloud_save_requested").dump(),
              R"({"operation_id":")" + op + R"(","reason":"wallet_changed","mode":"debounced"})");
    EXPECT_EQ(logs.Infos("[DrembleCloudDiag] SAVE_REQUESTED op=" + op + " mode=debounced reason=wallet_changed"), 1);

    // The id moves from pending to active, leaving pending empty for the next request.
    State(R"({"state":"SAVING"})");
    EXPECT_EQ(D::ActiveId(), op);
    EXPECT_EQ(D::PendingId(), "");
    D::RecordSnapshotBuilt(R"({"schemaVersion":2,"resources":{"CurrentLevel":3}})");
    const Json built = sdk.Last("host_cloud_snapshot_built");
    EXPECT_EQ(built["operation_id"], op);
    EXPECT_EQ(built["phase"], "save");
    EXPECT_EQ(built["level"], 3);

    // Leaving SAVING for DIRTY counts as saved. The result takes its hash, bytes and level from
    // the snapshot built during the save; coin is 0 because that snapshot has none, and
    // CurrentLevel alone makes the resource count 1.
    State(R"({"state":"DIRTY"})");
    const Json result = sdk.Last("host_cloud_save_result");
    EXPECT_EQ(result.dump(), R"({"operation_id":")" + op + R"(","reason":"wallet_changed","mode":"debounced","result":"saved",)"
                             R"("confirmation":"sdk_save_callback","error_code":"","snapshot_hash8":")" +
                                 D::LastBuilt().Hash8 + R"(","snapshot_bytes":)" + std::to_string(D::LastBuilt().Bytes) +
                                 R"(,"level":3,"coin":0,"resource_count":1})");
    EXPECT_EQ(D::ActiveId(), "");
    EXPECT_EQ(logs.Infos("[DrembleCloudDiag] SAVE_RESULT result=saved op=" + op + " reason=wallet_changed error= "), 1);
}

TEST_F(DrembleCloudDiagnosticsTest, SavesTheSdkStartsItselfFailuresAndRepeatedSaving) {
    // No request is pending, so the diagnostics make up an id and give sdk_internal as both reason
    // and mode. The previous state is empty because the fixture has just reset everything.
    State(R"({"state":"SAVING"})");
    const std::string own = D::ActiveId();
    ASSERT_EQ(own.size(), 16u);
    Json sync = sdk.Last("host_cloud_sync_state");
    EXPECT_EQ(sync.dump(), R"({"operation_id":")" + own + R"(","reason":"sdk_internal","mode":"sdk_internal","state":"saving",)"
                           R"("previous_state":"","error_code":""})");

    // SAVING again closes nothing; with a request pending the save takes it.
    D::RecordSaveRequested("gift_code_reward", "immediate");
    const std::string requested = D::PendingId();
    // The requested id replaces the SDK's own one, which therefore never gets a result; the one
    // result counted further down belongs to the request.
    State(R"({"state":"SAVING"})");
    EXPECT_TRUE(All("host_cloud_save_result").empty());
    EXPECT_EQ(D::ActiveId(), requested);

    State(R"({"state":"ERROR","errorCode":"NETWORK_ERROR"})");
    const Json failed = sdk.Last("host_cloud_save_result");
    EXPECT_EQ(failed["result"], "failed");
    EXPECT_EQ(failed["error_code"], "NETWORK_ERROR");
    EXPECT_EQ(failed["operation_id"], requested);
    EXPECT_EQ(failed["reason"], "gift_code_reward");

    // A state after a state that was not SAVING closes nothing.
    State(R"({"state":"IDLE"})");
    EXPECT_EQ(All("host_cloud_save_result").size(), 1u);

    // No "state": sent lower-case, logged upper-case; the unmatched fields only when there are some.
    State(R"({"unmatchedFields":"legacyBlob"})");
    sync = sdk.Last("host_cloud_sync_state");
    EXPECT_EQ(sync["state"], "unknown");
    EXPECT_EQ(sync["previous_state"], "idle");
    EXPECT_EQ(sync["unmatched_fields"], "legacyBlob");
    EXPECT_EQ(logs.Infos("[DrembleCloudDiag] SYNC_STATE IDLE->UNKNOWN op= error= unmatched=legacyBlob"), 1);
    // The oldest event comes from the first SAVING, whose payload had no unmatched fields, so the
    // key must be missing and not merely empty.
    EXPECT_FALSE(All("host_cloud_sync_state").front().contains("unmatched_fields"));
    // Other events are not its business.
    const size_t before = sdk.tracked().size();
    // The payload alone would start a save, so an unchanged event count shows that the event's
    // name is checked first.
    D::HandleSdkEvent("BootstrapReady", R"({"state":"SAVING"})");
    EXPECT_EQ(sdk.tracked().size(), before);
}

TEST_F(DrembleCloudDiagnosticsTest, BuildsDuringTheInitialSyncAndTheMergeApplyAreTold) {
    State(R"({"state":"LOADING"})");
    // LOADING marks the initial sync, so this build is told as part of it. Its level 2 and coin 10
    // become the "before" side of the merge below.
    D::RecordSnapshotBuilt(R"({"resources":{"CurrentLevel":2},"wallet":{"Coin":10,"savedAt":1}})");
    EXPECT_EQ(sdk.Last("host_cloud_snapshot_built")["phase"], "initial_sync");
    State(R"({"state":"MERGING"})");
    const std::string merged = R"({"resources":{"CurrentLevel":9},"wallet":{"Coin":40,"savedAt":2}})";
    D::RecordSnapshotApplyStarted(merged);
    D::RecordSnapshotApplied(merged);
    // The "before" values are those of the last build and the "merged" ones come from the applied
    // text. CurrentLevel and Coin make the resource count 2, as savedAt is left out again.
    EXPECT_EQ(sdk.Last("host_cloud_merge_applied").dump(),
              R"({"result":"applied","before_hash8":")" +
                  Hash8(R"({"resources":{"CurrentLevel":2},"wallet":{"Coin":10,"savedAt":1}})") + R"(","merged_hash8":")" +
                  Hash8(merged) + R"(","before_level":2,"merged_level":9,"before_coin":10,"merged_coin":40,"merged_bytes":)" +
                  std::to_string(merged.size()) + R"(,"resource_count":2})");
    EXPECT_EQ(logs.Infos("[DrembleCloudDiag] MERGE_APPLIED beforeLevel=2 mergedLevel=9 beforeCoin=10 mergedCoin=40"), 1);

    D::RecordSnapshotApplySkipped("{}", "empty_snapshot");
    // A skipped apply names its cause and has no before or level fields, only the hash and size of
    // the text it was given.
    EXPECT_EQ(sdk.Last("host_cloud_merge_applied").dump(),
              R"({"result":"skipped","cause":"empty_snapshot","merged_hash8":")" + Hash8("{}") + R"(","merged_bytes":2})");
    D::RecordSnapshotApplyFailed("{}", "std::runtime_error");
    EXPECT_EQ(sdk.Last("host_cloud_merge_applied")["error_code"], "std::runtime_error");
    // A failed apply goes to the error log, where an applied one is logged as information.
    EXPECT_EQ(logs.Errors("[DrembleCloudDiag] MERGE_FAILED error=std::runtime_error bytes=2"), 1);

    State(R"({"state":"IDLE"})");
    // IDLE has ended the initial sync, so a build is now told as a save even though no SAVING
    // state came before it.
    D::RecordSnapshotBuilt("{}");
    EXPECT_EQ(sdk.Last("host_cloud_snapshot_built")["phase"], "save");
    D::RecordWriteBlocked("mark", "wallet_changed", "bootstrap_not_ready");
    EXPECT_EQ(sdk.Last("host_cloud_write_blocked").dump(),
              R"({"action":"mark","reason":"wallet_changed","cause":"bootstrap_not_ready"})");
}

TEST_F(DrembleCloudDiagnosticsTest, LongTextsAreCutAndNoEventCarriesTheSnapshot) {
    const std::string reason(100, 'r');
    D::RecordSaveRequested(reason, std::string(40, 'm'));
    const Json sent = sdk.Last("host_cloud_save_requested");
    // Reason and mode have separate limits: 100 characters are cut to 64, and 40 to 24.
    EXPECT_EQ(sent["reason"], std::string(64, 'r'));
    EXPECT_EQ(sent["mode"], std::string(24, 'm'));
    D::RecordSnapshotBuilt(R"({"wallet":{"Coin":123456789,"savedAt":1},"secretField":"s3cr3t-value"})");
    // Searches every event sent so far for the value of a field the summary does not know. Figures
    // such as coin and level are not covered by this check, since events report them by design.
    for (auto& [name, properties] : sdk.tracked()) EXPECT_EQ(properties.find("s3cr3t-value"), std::string::npos) << name;
}

}  // namespace
}  // namespace Quorvel
