/*
 * Checks how stored preferences become the cloud snapshot text and how such text is written back
 * into them. The fixture installs the real hooks and puts recorders on the diagnostics; a test
 * then stores records, builds or applies, and compares the stored text, the reported steps and the
 * save requests. The hooks and the cloud state are global, so they are reset on both sides of each
 * test. An apply hands amounts to the wallet object if there is one and otherwise edits the stored
 * record, so whether and when a test places the wallet decides which path it covers.
 */
#include "game/sdkhost/DrembleSnapshotProvider.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/MembershipPassHooks.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;
using RT = ResourceType;
using V = std::vector<std::string>;
using P = DrembleSnapshotProvider;

// The save store of the first scene, the cloud layer's hooks installed and the diagnostics it
// reports recorded; the wallet object only where a test places it.
class SnapshotTest : public ShellTest {
protected:
    // The resets come before the recorders are set, since a later one would remove them again.
    // With no default pass hook, a test starts as if no pass existed unless it sets the hook
    // itself.
    SnapshotTest() {
        DrembleCloudDirty::Reset();
        CloudDiagnosticsHooks::ResetAll();
        MembershipPassHooks::CreateDefaultMembershipInfo = nullptr;
        P::InstallHooks();
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        // Returns a reporter that keeps its own copy of the label, so it stays valid after the
        // constructor ends. A cause is appended after a blank, as in "skipped empty_snapshot";
        // without one the entry is the bare label, as in "started".
        auto record = [this](const std::string& what) {
            return [this, what](const std::string& json, const std::string& extra = "") {
                diagnostics.push_back(what + (extra.empty() ? "" : " " + extra));
                lastJson = json;
            };
        };
        CloudDiagnosticsHooks::RecordSnapshotBuilt = [this](const std::string& json) { built.push_back(json); };
        CloudDiagnosticsHooks::RecordSnapshotApplyStarted = [record](const std::string& j) { record("started")(j); };
        CloudDiagnosticsHooks::RecordSnapshotApplied = [record](const std::string& j) { record("applied")(j); };
        CloudDiagnosticsHooks::RecordSnapshotApplySkipped = [record](const std::string& j, const std::string& c) {
            record("skipped")(j, c);
        };
        CloudDiagnosticsHooks::RecordSnapshotApplyFailed = [record](const std::string& j, const std::string& t) {
            record("failed")(j, t);
        };
        CloudDiagnosticsHooks::RecordSaveRequested = [this](const std::string& reason, const std::string& mode) {
            requests.push_back(reason + " " + mode);
        };
    }
    // The recorders hold a pointer to this fixture, so they have to be gone before it is.
    ~SnapshotTest() override {
        P::UninstallHooks();
        CloudDiagnosticsHooks::ResetAll();
        MembershipPassHooks::CreateDefaultMembershipInfo = nullptr;
        DrembleCloudDirty::Reset();
    }

    // The wallet takes its amounts from the stored record, or the first-run amounts when there is
    // none. A test that wants its own amounts loaded must therefore call Store or Apply before
    // this.
    ResourceManager& Wallet() { return Place<ResourceManager>("Resource Manager"); }
    static void Store(const std::string& key, const std::string& text) { PlayerPrefsHelper::SetString(key, text); }
    static std::string Stored(const std::string& key) { return PlayerPrefsHelper::GetString(key); }
    // The ordered JSON type keeps the keys as they stood in the text, so comparing dumps checks
    // their order too.
    static Json Built() { return Json::parse(P::BuildSnapshotText()); }
    void Apply(const std::string& text) { P().ApplySnapshot(text); }

    V diagnostics, built, requests;
    std::string lastJson;
    LogRecorder log;
};

// ---- build ----

TEST_F(SnapshotTest, FirstRunRecordBuildsTheExactV2Text) {
    // Nothing is stored yet, so the wallet starts with its first-run amounts. These do not count
    // as a change: the wallet's own savedAt stays 0, while the outer one carries the time of the
    // build.
    Wallet();
    const std::string text = *P().BuildSnapshot();
    EXPECT_EQ(text,
              R"({"schemaVersion":2,"resources":{"CurrentLevel":1,"CurrentArena":1},)"
              R"("wallet":{"Coin":200,"Heart":5,"Hammer":1,"BoxingGlove":1,"Anvil":1,"Dice":1,"savedAt":0},)"
              R"("membership":{"golden":{"activeUntil":0},"special":{"activeUntil":0},"pass":{"claimed":[]}},)"
              R"("processedTransactions":[],"processedRedeems":[],"savedAt":1700000000000})");
    EXPECT_EQ(built, V{text}) << "each build is reported with its text";
}

TEST_F(SnapshotTest, BuildReadsTheStoredRecordsAndLeavesZerosOut) {
    // Coin and CurrentLevel are zero and drop out, and None and the unknown name Bad are not
    // carried over. InfiniteHeart goes under resources, while Heart and type 7 go under the
    // wallet.
    Store(Game_Config::SaveResourceKey, R"({"Coin":0,"Heart":3,"7":4,"None":9,"CurrentLevel":0,"InfiniteHeart":6,"Bad":1})");
    // Surrounding blanks and a plus sign are accepted, so this reads as 42.
    Store(P::WalletSavedAtKey, " +42 ");
    Store(P::ProcessedTransactionsKey, R"(["t2","t1"])");
    Store(P::ProcessedRedeemsKey, R"(["r1",5])");  // not a list of strings: reads empty
    // The unreadable special time becomes 0 without spoiling the golden one beside it.
    Store(Game_Config::MembershipPassKey, R"({"Id":12,"GoldenActiveUntil":900,"SpecialActiveUntil":"x"})");
    const Json s = Built();
    EXPECT_EQ(s["resources"].dump(), R"({"InfiniteHeart":6})");
    EXPECT_EQ(s["wallet"].dump(), R"({"Heart":3,"7":4,"savedAt":42})") << "an unnamed type goes under its number";
    EXPECT_EQ(s["membership"]["golden"]["activeUntil"], 900);
    EXPECT_EQ(s["membership"]["special"]["activeUntil"], 0);
    EXPECT_EQ(s["processedTransactions"].dump(), R"(["t2","t1"])");
    EXPECT_EQ(s["processedRedeems"].dump(), "[]");
}

TEST_F(SnapshotTest, ClaimedIsTheSortedUnionOfStoredAndCollectedCells) {
    // The second entry is not an object and yields nothing, but it still takes up index 1. The
    // third one therefore gives 12:2.golden and 12:2.special.
    const std::string rows =
        R"("Levels":[{"Free":{"Collected":true},"Golden":{"Collected":false}},"x",)"
        R"({"Special":{"Collected":true},"Golden":{"Collected":true},"Free":{}}])";
    // The empty claim is dropped, and 12:0.free, which is also collected in the record, comes out
    // once.
    Store(P::PassClaimsKey, R"(["zz","","12:0.free","a"])");
    struct Case {
        std::string record;
        V claimed;
    };
    // Cells need a usable pass id for their keys. With an id of 0, null or none at all, with
    // Levels that is not an array, or with a record that does not parse, only the stored claims
    // remain.
    const std::vector<Case> cases = {
        {R"({"Id":12,)" + rows + "}", {"12:0.free", "12:2.golden", "12:2.special", "a", "zz"}},
        {R"({"Id":0,)" + rows + "}", {"12:0.free", "a", "zz"}},
        {R"({"Id":null,)" + rows + "}", {"12:0.free", "a", "zz"}},
        {"{" + rows + "}", {"12:0.free", "a", "zz"}},
        {R"({"Id":12,"Levels":{}})", {"12:0.free", "a", "zz"}},
        {"not json", {"12:0.free", "a", "zz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Store(Game_Config::MembershipPassKey, c.record);
        EXPECT_EQ(Built()["membership"]["pass"]["claimed"].get<V>(), c.claimed);
    }
}

// ---- apply: what is refused ----

TEST_F(SnapshotTest, UnusableSnapshotsAreSkippedWithTheirCause) {
    Wallet();
    const Json before = PlayerPrefsHelper::prefs();
    struct Case {
        std::optional<std::string> text;
        std::string cause;
    };
    // Null, empty text and an empty object share one cause. "[]" is well-formed JSON but not an
    // object, so it counts as invalid just like the cut-off text.
    const std::vector<Case> cases = {
        {std::nullopt, "empty_snapshot"}, {"", "empty_snapshot"},  {"{}", "empty_snapshot"},
        {"[]", "invalid_json"},           {"{\"a\":", "invalid_json"}, {R"({"schemaVersion":3,"wallet":{"Coin":1}})", "schema_too_new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(null)"));
        diagnostics.clear();
        P().ApplySnapshot(c.text);
        // The whole list is compared, so a refused snapshot must not report "started" either.
        EXPECT_EQ(diagnostics, V{"skipped " + c.cause});
        EXPECT_EQ(PlayerPrefsHelper::prefs(), before) << "nothing written";
        EXPECT_FALSE(DrembleCloudDirty::IsApplyingSnapshot());
    }
    // The log is not cleared between rows, so the counts are totals over the table: three empty,
    // two invalid and one too new.
    EXPECT_EQ(log.Infos("[DrembleSnapshot] 空/占位快照，跳过应用"), 3);
    EXPECT_EQ(log.Errors("[DrembleSnapshot] 快照 JSON 非法，放弃应用："), 2);
    EXPECT_EQ(log.Warnings("[DrembleSnapshot] 远端快照 schema 高于本地，放弃应用"), 1);
}

// ---- apply: the wallet ----

TEST_F(SnapshotTest, WithTheWalletEveryAmountGoesThroughItAndNothingIsSentBack) {
    ResourceManager& wallet = Wallet();
    // Once the SDK is ready, a wallet change leads to a save request, as the end of this test
    // shows. Without this line the empty request list would prove little.
    DrembleCloudDirty::SetSdkReady(true);
    Store(P::WalletSavedAtKey, "5");
    V changes;
    auto c = wallet.OnResourceValueChanged.Connect(
        [&](RT t, int32_t v) { changes.push_back(ResourceTypeName(t) + "=" + std::to_string(v)); });
    now += 1000;
    // No schema version: applied as the current one.
    Apply(R"({"resources":{"CurrentLevel":7},"wallet":{"Coin":350,"Heart":2.5,"Star":3.5,"CurrentLevel":99,"savedAt":1234,"x":1}})");
    // 2.5 becomes 2 and 3.5 becomes 4. The CurrentLevel of 99 inside the wallet is ignored in
    // favour of the 7 under resources, and the unknown x is skipped.
    EXPECT_EQ(changes, (V{"Coin=350", "Heart=2", "Star=4", "CurrentLevel=7"})) << "rounded half to even";
    EXPECT_EQ(P::ReadWalletSavedAt(), 1234) << "the cloud's stamp, not moved by the apply's own changes";
    EXPECT_EQ(Json::parse(Stored(Game_Config::SaveResourceKey))["Coin"], 350);
    EXPECT_TRUE(requests.empty()) << "no cloud save is asked for";
    EXPECT_EQ(log.Infos("[DrembleCloud] 快照应用期间忽略 mark_dirty(resource_changed)"), 4) << "one line per refused request";
    EXPECT_EQ(diagnostics, (V{"started", "applied"}));
    EXPECT_FALSE(DrembleCloudDirty::IsApplyingSnapshot());

    // The same kind of change outside an apply shows that the suppression has ended with it.
    wallet.SetResourceValue(RT::Coin, 10);
    EXPECT_EQ(P::ReadWalletSavedAt(), now) << "after the apply changes stamp and ask again";
    EXPECT_EQ(requests, V{"resource_changed debounced"});
}

TEST_F(SnapshotTest, WithoutTheWalletTheStoredRecordIsWrittenOnlyWhenSomethingWasSet) {
    // Carries a stamp but no amounts, so the stamp is stored and no resource record is created.
    Apply(R"({"schemaVersion":2,"resources":{},"wallet":{"savedAt":77},"processedTransactions":[]})");
    EXPECT_FALSE(PlayerPrefsHelper::HasKey(Game_Config::SaveResourceKey))
        << "an empty record would make the wallet skip its first-run amounts";
    EXPECT_EQ(P::ReadWalletSavedAt(), 77);

    Apply(R"({"schemaVersion":2,"resources":{"CurrentLevel":9,"CurrentArena":2},"wallet":{"Coin":350,"Heart":4,"savedAt":88}})");
    EXPECT_EQ(Stored(Game_Config::SaveResourceKey), R"({"Coin":350,"Heart":4,"CurrentLevel":9,"CurrentArena":2})");
    // Placed only now, so that it loads the record the apply has just written.
    ResourceManager& wallet = Wallet();
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 350);
    EXPECT_EQ(wallet.GetResourceValue(RT::CurrentLevel), 9);
    EXPECT_EQ(wallet.GetResourceValue(RT::Hammer), 0) << "a stored record replaces the first-run amounts";
}

TEST_F(SnapshotTest, WalletTypesMissingFromTheSnapshotKeepTheirLocalAmounts) {
    Store(Game_Config::SaveResourceKey, R"({"Coin":5,"Dice":3})");
    Apply(R"({"schemaVersion":2,"wallet":{"Coin":9}})");
    EXPECT_EQ(Stored(Game_Config::SaveResourceKey), R"({"Coin":9,"Dice":3})");
    EXPECT_EQ(P::ReadWalletSavedAt(), 0) << "no stamp in the snapshot sets the local one to 0";
    ResourceManager& wallet = Wallet();
    // The stamp is the larger of the clock and the old stamp plus one. From 0 that is the clock; a
    // stamp left in the future would have won instead.
    wallet.IncResourceValue(RT::Dice, 1);
    EXPECT_EQ(P::ReadWalletSavedAt(), now) << "so the next change stamps the current time";
}

TEST_F(SnapshotTest, LegacyWalletUnderResourcesIsAdoptedOnlyWithoutALocalRecord) {
    // An old stamp well below the clock, so that touching it gives exactly the current time.
    Store(P::WalletSavedAtKey, "100");
    // Version 1 keeps Coin under resources, next to the progress values. Its wallet stamp lies far
    // in the future, so adopting it by mistake would show at once.
    const std::string v1 = R"({"schemaVersion":1,"resources":{"Coin":640,"CurrentLevel":3},"wallet":{"savedAt":999999999999999}})";
    Apply(v1);
    EXPECT_EQ(Stored(Game_Config::SaveResourceKey), R"({"Coin":640,"CurrentLevel":3})");
    EXPECT_EQ(P::ReadWalletSavedAt(), now) << "touched, the cloud stamp is not adopted";
    EXPECT_EQ(log.Infos("[DrembleSnapshot] v1 旧存档迁移：采纳云端消耗品 1 项（本机无资源记录）"), 1);

    // With a local record the 640 coins are ignored but level 3 is still taken over. The stamp is
    // touched again, and as the clock has not moved it becomes now + 1.
    Store(Game_Config::SaveResourceKey, R"({"Coin":5})");
    Apply(v1);
    EXPECT_EQ(Stored(Game_Config::SaveResourceKey), R"({"Coin":5,"CurrentLevel":3})");
    EXPECT_EQ(P::ReadWalletSavedAt(), now + 1);
    EXPECT_EQ(log.Infos("[DrembleSnapshot] v1 旧存档迁移：本机已有资源记录，忽略旧存档消耗品 1 项"), 1);
}

// ---- apply: lists and membership ----

TEST_F(SnapshotTest, ProcessedListsAreReplacedWhenPresentAndKeptWhenMissing) {
    Store(P::ProcessedTransactionsKey, R"(["t1","t2"])");
    Store(P::ProcessedRedeemsKey, R"(["r1"])");
    // The number turns into the text "7", the null and the second t3 are dropped, and the
    // remaining entries keep their order.
    Apply(R"({"schemaVersion":2,"processedTransactions":["t3",7,"t3",null,"t1"]})");
    EXPECT_EQ(Stored(P::ProcessedTransactionsKey), R"(["t3","7","t1"])");
    EXPECT_EQ(Stored(P::ProcessedRedeemsKey), R"(["r1"])") << "missing: kept";
    Apply(R"({"schemaVersion":2,"processedTransactions":{},"processedRedeems":[]})");
    EXPECT_EQ(Stored(P::ProcessedTransactionsKey), R"(["t3","7","t1"])") << "not an array: kept";
    EXPECT_EQ(Stored(P::ProcessedRedeemsKey), "[]") << "an empty array empties the list";
}

TEST_F(SnapshotTest, MembershipUnionsClaimsAndOverwritesTheTracksTimes) {
    Store(P::PassClaimsKey, R"(["1:0.free"])");
    Store(Game_Config::MembershipPassKey, R"({"Id":1,"GoldenActiveUntil":50,"SpecialActiveUntil":60,"Levels":[]})");
    // The golden time falls from 50 to 40, while special has no time and keeps its 60. The claim
    // already held locally is not added twice.
    Apply(R"({"membership":{"golden":{"activeUntil":40},"special":{},"pass":{"claimed":["1:1.golden","1:0.free"]}}})");
    EXPECT_EQ(Stored(P::PassClaimsKey), R"(["1:0.free","1:1.golden"])") << "local claims are never removed";
    EXPECT_EQ(Stored(Game_Config::MembershipPassKey), R"({"Id":1,"GoldenActiveUntil":40,"SpecialActiveUntil":60,"Levels":[]})")
        << "the cloud time overwrites with no comparison";

    Apply(R"({"membership":{"golden":{},"pass":{"claimed":[]}}})");
    EXPECT_EQ(Stored(Game_Config::MembershipPassKey), R"({"Id":1,"GoldenActiveUntil":40,"SpecialActiveUntil":60,"Levels":[]})")
        << "neither time: the record is left alone";

    // A time that is not a number makes the membership step fail. That failure is caught and
    // logged within the step, so the record stays as it was and the redeem list after it is still
    // written.
    Store(Game_Config::MembershipPassKey, R"({"Id":1,"GoldenActiveUntil":50})");
    Apply(R"({"membership":{"golden":{"activeUntil":"soon"}},"processedRedeems":["r9"]})");
    EXPECT_EQ(Stored(Game_Config::MembershipPassKey), R"({"Id":1,"GoldenActiveUntil":50})");
    EXPECT_EQ(log.Warnings("[DrembleSnapshot] 应用会员状态失败："), 1);
    EXPECT_EQ(Stored(P::ProcessedRedeemsKey), R"(["r9"])") << "the apply goes on after a membership failure";
}

TEST_F(SnapshotTest, WithoutAStoredPassRecordTheDefaultOneCarriesTheTimes) {
    const std::string snapshot = R"({"membership":{"golden":{"activeUntil":4000},"special":{"activeUntil":0}}})";
    // The constructor cleared the default pass hook, so there is neither a record nor a template
    // to start from.
    Apply(snapshot);
    EXPECT_EQ(Stored(Game_Config::MembershipPassKey), R"({"GoldenActiveUntil":4000,"SpecialActiveUntil":0})")
        << "no pass yet: a bare record keeps the paid times";

    // Removes the bare record, since the default is only asked for when none is stored.
    PlayerPrefsHelper::DeleteKey(Game_Config::MembershipPassKey);
    MembershipPassHooks::CreateDefaultMembershipInfo = [] {
        return std::string(R"({"Id":555,"ResetTime":555,"GoldenActiveUntil":0,"SpecialActiveUntil":0,"Levels":[]})");
    };
    // Only the two times are set in the default record; its id, reset time and levels stay as the
    // hook gave them.
    Apply(snapshot);
    EXPECT_EQ(Stored(Game_Config::MembershipPassKey),
              R"({"Id":555,"ResetTime":555,"GoldenActiveUntil":4000,"SpecialActiveUntil":0,"Levels":[]})");
}

TEST_F(SnapshotTest, AdoptingTheSameCopyAgainRewritesNothingButTheFinalSave) {
    Wallet();
    const std::string text =
        R"({"schemaVersion":2,"resources":{"CurrentLevel":4},"wallet":{"Coin":90,"savedAt":12},)"
        R"("membership":{"golden":{"activeUntil":70},"special":{"activeUntil":0},"pass":{"claimed":["1:0.free"]}},)"
        R"("processedTransactions":["t1"],"processedRedeems":["r1"]})";
    Apply(text);
    const Json after = PlayerPrefsHelper::prefs();
    // The counters are attached after the first apply, so they see the repeat alone.
    int saved = 0, forced = 0;
    auto a = PlayerPrefsHelper::Instance()->onSaved.Connect([&] { ++saved; });
    auto b = PlayerPrefsHelper::Instance()->onForceSaved.Connect([&] { ++forced; });
    Apply(text);
    EXPECT_EQ(PlayerPrefsHelper::prefs(), after);
    EXPECT_EQ(forced, 2) << "the pass record's and the apply's own force-saves";
    // The text holds two amounts, Coin and CurrentLevel, and each one handed to the wallet saves
    // once, even when it is unchanged.
    EXPECT_EQ(saved, 2) << "only the wallet object's saves of the amounts it was handed";
}

// ---- apply: a failure part-way ----

TEST_F(SnapshotTest, AmountBeyond32BitsFailsTheApplyAndKeepsWhatWasWritten) {
    ResourceManager& wallet = Wallet();
    Store(P::ProcessedTransactionsKey, R"(["t1"])");
    // Leaves the suppression depth at 1, so the check below can tell a restored depth from one
    // simply set to 0.
    DrembleCloudDirty::BeginSnapshotApply();  // an outer application under way
    // 2147483648 is one more than a 32-bit signed integer can hold. Coin comes first in the text
    // and is written before Heart fails.
    const std::string text = R"({"wallet":{"Coin":5,"Heart":2147483648},"processedTransactions":[]})";
    EXPECT_THROW(Apply(text), std::overflow_error);
    EXPECT_EQ(diagnostics, (V{"started", "failed std::overflow_error"}));
    // The failure report carries the complete snapshot text, not just the part that failed.
    EXPECT_EQ(lastJson, text);
    EXPECT_EQ(DrembleCloudDirty::SuppressionDepth(), 1) << "back to its earlier value";
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 5) << "what was written before stays written";
    // Heart still has its first-run amount, because the conversion fails before the wallet is
    // changed.
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 5);
    EXPECT_EQ(Stored(P::ProcessedTransactionsKey), R"(["t1"])") << "later steps did not run";
}

// ---- wallet timestamp ----

TEST_F(SnapshotTest, WalletStampRisesStrictlyAndIgnoresProgress) {
    ResourceManager& wallet = Wallet();
    wallet.SetResourceValue(RT::Coin, 1);
    // The first change stamps now. The second finds that value already stored and goes one higher.
    wallet.SetResourceValue(RT::Coin, 2);
    EXPECT_EQ(P::ReadWalletSavedAt(), now + 1) << "two changes in one millisecond";
    // The stored stamp is now an hour and one millisecond ahead of the clock, so the next change
    // adds one to it and ignores the clock.
    now -= 3'600'000;
    wallet.SetResourceValue(RT::Heart, 1);
    EXPECT_EQ(P::ReadWalletSavedAt(), now + 3'600'000 + 2) << "the clock went back an hour";
    for (RT t : {RT::CurrentLevel, RT::CurrentArena, RT::InfiniteHeart}) wallet.SetResourceValue(t, 3);
    EXPECT_EQ(P::ReadWalletSavedAt(), now + 3'600'000 + 2) << "progress does not move the stamp";

    // Adding one to the largest 64-bit value would overflow, so the stamp has to stay where it is.
    Store(P::WalletSavedAtKey, std::to_string(std::numeric_limits<int64_t>::max()));
    P::TouchWalletStamp();
    EXPECT_EQ(P::ReadWalletSavedAt(), std::numeric_limits<int64_t>::max()) << "a stamp at the top stays there";
    // Trailing text makes the whole stamp unreadable: it reads as 0, not as 12.
    Store(P::WalletSavedAtKey, "12x");
    EXPECT_EQ(P::ReadWalletSavedAt(), 0);
}

// ---- processed sets and pass claims ----

TEST_F(SnapshotTest, MarkingAddsOnceAndAsksForASaveOnlyWhenNew) {
    DrembleCloudDirty::SetSdkReady(true);
    // Of these four calls only two ask for a save: the empty id is ignored and the repeated one is
    // already in the list.
    P::MarkTransactionProcessed("");
    P::MarkTransactionProcessed("txn-1");
    P::MarkTransactionProcessed("txn-1");
    P::MarkRedeemProcessed("rd-1");
    EXPECT_TRUE(P::IsTransactionProcessed("txn-1"));
    // Ids are compared exactly, upper and lower case included, and the two lists do not see each
    // other's entries.
    EXPECT_FALSE(P::IsTransactionProcessed("TXN-1"));
    EXPECT_FALSE(P::IsTransactionProcessed(""));
    EXPECT_TRUE(P::IsRedeemProcessed("rd-1"));
    EXPECT_FALSE(P::IsRedeemProcessed("txn-1"));
    EXPECT_EQ(requests, (V{"purchase_result debounced", "gift_code_reward debounced"}));

    // A key is the pass id, the level index and the track in lower case. That is why "Golden",
    // "golden" and "GOLDEN" below all mean the same claim.
    EXPECT_EQ(P::ComposePassClaimKey(-12, 3, "Golden"), "-12:3.golden");
    EXPECT_EQ(P::ComposePassClaimKey(12, 0, ""), "12:0.");
    int forced = 0;
    auto c = PlayerPrefsHelper::Instance()->onForceSaved.Connect([&] { ++forced; });
    // A new claim is force-saved locally and asks for an immediate cloud save, unlike the
    // debounced requests for purchases and gift codes.
    P::MarkPassRewardClaimed(12, 3, "Golden");
    EXPECT_EQ(forced, 1);
    const std::string stored = Stored(P::PassClaimsKey);
    P::MarkPassRewardClaimed(12, 3, "golden");
    EXPECT_EQ(forced, 1) << "an existing key writes nothing";
    EXPECT_EQ(Stored(P::PassClaimsKey), stored);
    EXPECT_TRUE(P::IsPassRewardClaimed(12, 3, "GOLDEN"));
    EXPECT_EQ(requests.back(), "pass_reward_claimed immediate");
    // Two requests from the marks above and one from the first claim; the repeated claim added
    // none.
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(SnapshotTest, HooksReachThisLayer) {
    // Checked before the call, because calling an empty hook would throw and hide the real cause.
    ASSERT_TRUE(SdkHostHooks::MakeSnapshotProvider);
    auto provider = SdkHostHooks::MakeSnapshotProvider();
    ASSERT_TRUE(provider);
    EXPECT_NE(dynamic_cast<DrembleSnapshotProvider*>(provider.get()), nullptr);
    // Goes in through the host's hook and is read back from the cloud layer, which shows that the
    // two are connected.
    SdkHostHooks::SetCloudSdkReady(true);
    EXPECT_TRUE(DrembleCloudDirty::IsSdkReady());
    CloudSaveHooks::SaveNow("level_completed");
    // Compared before the next mark, which asks for a save of its own and would add a second
    // entry.
    EXPECT_EQ(requests, V{"level_completed immediate"});
    P::MarkRedeemProcessed("rd-2");
    // An id marked as a redeem must be found through the redeem hook only, so hooks wired to each
    // other's list would fail here.
    EXPECT_TRUE(SdkHostHooks::IsRedeemProcessed("rd-2"));
    EXPECT_FALSE(SdkHostHooks::IsTransactionProcessed("rd-2"));
}

}  // namespace
}  // namespace Quorvel::testing
