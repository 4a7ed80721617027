/*
 * Checks that a reward grant lands completely or not at all, even when it is cut short. TryApply
 * leaves a journal of the earlier state under the transaction key, and Commit removes it once the
 * grant has been recorded elsewhere. A journal still present is undone by the next TryApply under
 * the same key, or restored or dropped by RecoverLeftoverJournals at start-up. Most tests run
 * against the fixture's world, while the last one kills a child process partway through a grant
 * and recovers from the SQLite file it leaves.
 */
#include "game/sdkhost/DrembleRewardTransaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/SqlitePreferenceStore.h"
#include "game/sdkhost/DrembleRewardId.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/ShellTestSupport.h"
#include "tests/game/shell/KilledChild.h"

namespace Quorvel {
namespace {

using RT = ResourceType;
using T = DrembleRewardTransaction;
using Lines = T::Entries;

// The stored key is the prefix plus the transaction key. PendingKeys reports it without the
// prefix, so this one is listed as "txn-A".
const std::string kJournalA = std::string(T::PendingPrefix) + "txn-A";

// The wallet is not started here, because one refusal case needs a world without it. Tests call
// StartWallet themselves.
class DrembleRewardTransactionTest : public testing::ShellTest {
protected:
    // The hooks are static and some capture a test's locals by reference, so they are cleared on
    // both sides of each test.
    DrembleRewardTransactionTest() { SdkHostHooks::ResetAll(); }
    ~DrembleRewardTransactionTest() override { SdkHostHooks::ResetAll(); }

    // A fresh wallet holds 200 coins, 1 hammer and 1 dice, and the expected totals build on that:
    // a grant of 100 coins gives 300.
    ResourceManager& StartWallet() {
        world->CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
        return world->CreateObject("Resource Manager").AddComponent<ResourceManager>();
    }
    // The stored state a rollback has to bring back. The presence flags sit beside the texts so
    // that a key restored as an empty string is told apart from a key that was never there.
    struct Keys {
        std::string resources, membership, infinite;
        bool hasMembership, hasInfinite;
        bool operator==(const Keys&) const = default;
    };
    static Keys Stored() {
        return {PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey),
                PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey),
                PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey),
                PlayerPrefsHelper::HasKey(Game_Config::MembershipPassKey),
                PlayerPrefsHelper::HasKey(Game_Config::InfiniteHeartExpireTimeKey)};
    }

    testing::LogRecorder logs;
    std::string error;
};

TEST_F(DrembleRewardTransactionTest, AGrantKeepsItsJournalUntilCommitted) {
    ResourceManager& wallet = StartWallet();
    ASSERT_TRUE(T::TryApply("txn-A", Lines{{1, 100}, {70, 2}}, error)) << error;
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 300);
    EXPECT_EQ(wallet.GetResourceValue(RT::Hammer), 3);
    EXPECT_TRUE(PlayerPrefsHelper::HasKey(kJournalA));
    EXPECT_EQ(T::PendingKeys(), std::vector<std::string>{"txn-A"});
    // Read after the grant, so that the one extra synced flush below belongs to Commit alone.
    const int synced = store->syncedFlushes();
    T::Commit("txn-A");
    EXPECT_FALSE(PlayerPrefsHelper::HasKey(kJournalA));
    EXPECT_EQ(store->syncedFlushes(), synced + 1) << "the commit the SDK's acknowledgement follows outlasts a power cut";
    // Commit drops the journal and leaves the granted amounts as they are.
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 300);
}

TEST_F(DrembleRewardTransactionTest, AFailingLineLeavesTheThreeKeysAsTheyWere) {
    ResourceManager& wallet = StartWallet();
    // Gives the membership key a value, so the comparison covers a key that must keep its text as
    // well as keys that may be absent.
    PlayerPrefsHelper::SetString(Game_Config::MembershipPassKey, R"({"Id":7})");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Lines lines;
        const char* error;
    };
    // In both cases the failing line comes last, after others have been applied, so there is
    // something to undo. The first fails because "soon" cannot be read as an end time to extend;
    // the second because the coin hook throws, and its message ends up in the error text.
    const Case cases[] = {
        {"a line that answers false",
         [] { PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, "soon"); },
         {{1, 100}, {70, 2}, {5, 60000}},
         "奖励落地失败，itemId=5"},
        {"a line that throws",
         [] { SdkHostHooks::EarnCoins = [](int32_t) { throw std::runtime_error("fly-in broke"); }; },
         {{70, 2}, {73, 1}, {1, 100}},
         "奖励落地异常：fly-in broke"},
    };
    for (const Case& c : cases) {
        // Must run before the snapshot, since the first case writes one of the compared keys.
        c.arrange();
        const Keys before = Stored();
        const int32_t coins = wallet.GetResourceValue(RT::Coin);
        EXPECT_FALSE(T::TryApply("txn-A", c.lines, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(Stored(), before) << c.name;
        EXPECT_EQ(wallet.GetResourceValue(RT::Coin), coins) << c.name << ": the wallet reloaded the restored record";
        // Both cases apply {70, 2} before the failing line, so a count of 1 shows that an applied
        // line was taken back.
        EXPECT_EQ(wallet.GetResourceValue(RT::Hammer), 1) << c.name;
        EXPECT_FALSE(PlayerPrefsHelper::HasKey(kJournalA)) << c.name;
        // Removes both arranged failures, so the next case fails for its own reason only.
        SdkHostHooks::EarnCoins = nullptr;
        PlayerPrefsHelper::DeleteKey(Game_Config::InfiniteHeartExpireTimeKey);
    }
}

TEST_F(DrembleRewardTransactionTest, RefusalsChangeNothing) {
    struct Case {
        const char* key;
        std::optional<Lines> lines;  // none: a null list
        bool wallet;
        const char* error;
    };
    // Each row breaks one precondition: the key, the list, a count, an item id, the wallet, or
    // what a pass line needs. In the last row a valid coin line stands in front of the pass line,
    // and it must not be kept either.
    const Case cases[] = {
        {"", Lines{{1, 1}}, true, "缺少交易键"},
        {"k", std::nullopt, true, "奖励列表为空"},
        {"k", Lines{{1, 0}}, true, "奖励定义非法"},
        {"k", Lines{{100, 1}}, true, "奖励定义非法"},
        {"k", Lines{{1, 1}}, false, "资源系统未就绪"},
        {"k", Lines{{1, 1}, {1001, 1}}, true, "会员系统未就绪"},
    };
    for (const Case& c : cases) {
        // A new start for each row keeps an earlier row's wallet from satisfying the one that
        // expects none.
        Restart();
        if (c.wallet) StartWallet();
        const Keys before = Stored();
        // A null pointer means no list at all, which is refused. An empty list is a different
        // input and succeeds, as checked after the loop.
        const Lines* lines = c.lines ? &*c.lines : nullptr;
        EXPECT_FALSE(T::TryApply(c.key, lines, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Stored(), before) << c.error;
        EXPECT_TRUE(T::PendingKeys().empty()) << c.error;
    }
    Restart();
    StartWallet();
    EXPECT_TRUE(T::TryApply("k", Lines{}, error)) << "an empty list grants nothing and succeeds";
}

TEST_F(DrembleRewardTransactionTest, AnInterruptedGrantUnderTheSameKeyIsUndoneFirstAndOthersAreLeftAlone) {
    ResourceManager& wallet = StartWallet();
    ASSERT_TRUE(T::TryApply("txn-A", Lines{{1, 100}}, error));  // never committed: cut short
    ASSERT_TRUE(T::TryApply("txn-B", Lines{{73, 1}}, error));
    // Kept as text so that the check at the end proves the other journal was not rewritten.
    const std::string journalB = PlayerPrefsHelper::GetString(std::string(T::PendingPrefix) + "txn-B");
    // The second call first restores txn-A's journal, taken at 200 coins and 1 dice, and then
    // grants again: 200 + 100 = 300. Without that restore the result would be 400. Since the
    // journal holds the whole resource record, txn-B's dice disappears with it, although txn-B's
    // own journal stays.
    ASSERT_TRUE(T::TryApply("txn-A", Lines{{1, 100}}, error));
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 300) << "granted once, not twice";
    EXPECT_EQ(wallet.GetResourceValue(RT::Dice), 1) << "txn-B's grant was rolled back with txn-A's journal";
    EXPECT_EQ(PlayerPrefsHelper::GetString(std::string(T::PendingPrefix) + "txn-B"), journalB);
}

TEST_F(DrembleRewardTransactionTest, PassAndUnlimitedHeartLines) {
    ResourceManager& wallet = StartWallet();
    // A pass line needs the home scene: the home controller and the configuration updater.
    int golden = 0;
    SdkHostHooks::ActivateGoldenPass = [&] { ++golden; };
    SdkHostHooks::HomeControllerExists = [] { return true; };
    world->CreateObject("QuorvelGameConfigUpdater").AddComponent<QuorvelGameConfigUpdater>();
    // Lets the new updater start before its instance is checked; the pass line is refused while
    // the pass system is not ready.
    world->StepFrames(2);
    ASSERT_TRUE(QuorvelGameConfigUpdater::Instance());
    ASSERT_TRUE(T::TryApply("p", Lines{{1001, 3}}, error)) << error;
    EXPECT_EQ(golden, 1) << "one period per line, whatever the count";

    // No heart producer: the line still extends the stored end and fills the hearts.
    now = 1'000'000;
    // Lowered first, so that the filling of the hearts by the next grant shows.
    wallet.SetResourceValue(RT::Heart, 1);
    // The count is a duration added to the current time when no end is stored: 1,000,000 + 60,000
    // = 1,060,000.
    ASSERT_TRUE(T::TryApply("h", Lines{{5, 60'000}}, error)) << error;
    EXPECT_EQ(PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey), "1060000");
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), Game_Config::HeartMaxCount);
    // The clock has not moved, so counting from now would give 1,001,000. Counting from the stored
    // end gives 1,061,000.
    ASSERT_TRUE(T::TryApply("h2", Lines{{5, 1'000}}, error));
    EXPECT_EQ(PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey), "1061000") << "extends from the stored end";
}

TEST_F(DrembleRewardTransactionTest, StartUpRecoveryRestoresOrDropsEachLeftoverJournal) {
    ResourceManager& wallet = StartWallet();
    // Each journal holds the record as it was before its own grant, so this one has 200 coins,
    // while the next two already include the 100 added here.
    ASSERT_TRUE(T::TryApply("txn-open", Lines{{1, 100}}, error));
    ASSERT_TRUE(T::TryApply("txn-done", Lines{{70, 2}}, error));
    ASSERT_TRUE(T::TryApply("redeem:rd-1", Lines{{73, 4}}, error));
    // Without a way to ask which grants were recorded, nothing is touched.
    EXPECT_EQ(T::RecoverLeftoverJournals(), 0);
    EXPECT_EQ(T::PendingKeys().size(), 3u);

    // A recorded grant only loses its journal; an unrecorded one is restored as well. The redeem
    // hook is asked with the id after "redeem:", here "rd-1".
    SdkHostHooks::IsTransactionProcessed = [](const std::string& k) { return k == "txn-done"; };
    SdkHostHooks::IsRedeemProcessed = [](const std::string& id) { return id == "rd-1"; };
    wallet.IncResourceValue(RT::Star, 9);  // progress made after the interrupted grants
    // Counts dropped journals as well as restored ones: two recorded grants and one open one make
    // 3.
    EXPECT_EQ(T::RecoverLeftoverJournals(), 3);
    EXPECT_TRUE(T::PendingKeys().empty());
    // txn-open was the first journal: restoring it puts the record back to before all three.
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 200);
    // A restore replaces the whole record rather than subtracting the grant, so progress made
    // after the journal was written goes too. This is why recovery belongs at start-up, before
    // play resumes.
    EXPECT_EQ(wallet.GetResourceValue(RT::Star), 0);
}

// The journal against the end of the process: a child grants three lines into a real store and is
// killed after k of them; the next "process" recovers at start-up and the SDK delivers again.
// Whatever k, the player ends up with the grant exactly once.
TEST(DrembleRewardTransactionKillTest, AGrantKilledAfterAnyLineEndsUpGrantedExactlyOnce) {
    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "reward-kill";
    const Lines grant{{1, 100}, {70, 2}, {73, 3}};
    // The processed mark lives in the same preference store as the journal, so both survive the
    // kill and can be compared afterwards.
    auto processedKey = [](const std::string& k) { return "test.processed." + k; };
    auto installProcessed = [&] {
        SdkHostHooks::IsTransactionProcessed = [=](const std::string& k) { return PlayerPrefsHelper::HasKey(processedKey(k)); };
        // Recovery leaves journals alone when it has no hooks to ask, so the redeem hook is
        // installed too, although no redeem grant is made here.
        SdkHostHooks::IsRedeemProcessed = [](const std::string&) { return false; };
    };
    // What delivery does: grant, record as processed, commit; a processed key is not granted again.
    auto deliver = [&](ResourceManager&) {
        if (SdkHostHooks::IsTransactionProcessed("txn-K")) {
            T::DiscardIfCommitted("txn-K");
            return;
        }
        std::string error;
        ASSERT_TRUE(T::TryApply("txn-K", grant, error)) << error;
        // The mark has to be written before Commit. If the journal went first and the process died
        // in between, neither would remain, and the next delivery would grant a second time.
        PlayerPrefsHelper::SetInt(processedKey("txn-K"), 1);
        T::Commit("txn-K");
    };

    // Stop points: 0..2 = after that many lines, 3 = all lines, 4 = recorded as processed.
    for (int stopAfter = 0; stopAfter <= 4; ++stopAfter) {
        // Each stop point begins with an empty folder, so no journal or mark from the round before
        // can decide the outcome.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto path = dir / "prefs.sqlite";
        testing::KilledChild killed;
        ASSERT_NO_FATAL_FAILURE(testing::RunChildUntilKilled(
            [&](const testing::Halt& halt) {
                testing::OpenChildStore(path);
                engine::World w;
                w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
                auto& wallet = w.CreateObject("Resource Manager").AddComponent<ResourceManager>();
                installProcessed();
                // Each line saves the wallet record once; the next line's change means the one
                // before it is on disk. The kill lands mid-delivery.
                int changes = 0;
                // With stopAfter 1, the coin change sees 0 and goes on, then the hammer change
                // sees 1 and halts, with the coin line saved. The bound of 3 leaves the later stop
                // points to the explicit halts below.
                auto c = wallet.OnResourceValueChanged.Connect([&](RT, int32_t) {
                    if (changes++ == stopAfter && stopAfter < 3) halt(1);
                });
                std::string error;
                // A failed grant leaves the child at once with its own exit code, before it can
                // reach a later halt.
                if (!T::TryApply("txn-K", grant, error)) _exit(4);
                if (stopAfter == 3) halt(1);
                // Stop 4 leaves both the mark and the journal on disk, because Commit is never
                // called in the child.
                PlayerPrefsHelper::SetInt(processedKey("txn-K"), 1);
                halt(1);
            },
            killed))
            << "stop " << stopAfter;

        auto sqlite = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(sqlite, nullptr);
        // Switches this process to the file the child left. The helper is reset afterwards so that
        // its reads come from that file and not from values it held before.
        engine::PreferenceStore::SetCurrent(std::move(sqlite));
        PlayerPrefsHelper::ResetInMemoryStore();
        {
            // The inner scope ends this world before the store beneath it is replaced.
            engine::World w;
            w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
            installProcessed();
            // Runs before the wallet exists, so the wallet loads the restored record instead of
            // the half-granted one.
            T::RecoverLeftoverJournals();  // what the SDK host does before the SDK starts
            auto& wallet = w.CreateObject("Resource Manager").AddComponent<ResourceManager>();
            // At stops 0 to 3 there is no mark: recovery has restored 200 coins, and this grants
            // 100 to make 300. At stop 4 the mark exists: recovery has only dropped the journal,
            // and nothing more is granted.
            deliver(wallet);  // the SDK re-delivers the unacknowledged order
            EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 300) << "stop " << stopAfter;
            EXPECT_EQ(wallet.GetResourceValue(RT::Hammer), 3) << "stop " << stopAfter;
            EXPECT_EQ(wallet.GetResourceValue(RT::Dice), 4) << "stop " << stopAfter;
            EXPECT_TRUE(T::PendingKeys().empty()) << "stop " << stopAfter;
        }
        // Puts hooks and store back to neutral for the next round and for other tests, and moves
        // off the database before its folder is removed.
        SdkHostHooks::ResetAll();
        PlayerPrefsHelper::ResetInMemoryStore();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel
