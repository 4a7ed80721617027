/*
 * Exercises the wallet through its saved record as well as its getters. Placing a wallet loads the
 * record, or writes first-run amounts when there is none; an accepted change then raises the
 * event, calls the notify hook, saves the record and finally calls the mark hook. The tests work
 * on process-wide state: the current preference store, the in-memory copy behind PlayerPrefsHelper
 * and the CloudSaveHooks callbacks. The last test repeats the round trip across two processes with
 * a SQLite file.
 */
#include "game/shell/ResourceManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/shell/Game_Config.h"
#include "tests/game/shell/KilledChild.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;
using RT = ResourceType;

class ResourceManagerTest : public ShellTest {
protected:
    // The first scene's store object, then the wallet as the home controller creates it.
    ResourceManager& StartWallet() {
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        return Place<ResourceManager>("Resource Manager");
    }
    // Parsed again from the stored text on each call, so assertions on it see what was saved and
    // not what the wallet holds in memory.
    static Json Record() { return Json::parse(PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey)); }
    // ordered_json keeps keys in the order of the text, where plain json would sort them, so this
    // list shows the order in which the wallet wrote them.
    static std::vector<std::string> RecordKeys() {
        std::vector<std::string> keys;
        const Json record = Record();
        for (auto& [key, value] : record.items()) keys.push_back(key);
        return keys;
    }
};

TEST_F(ResourceManagerTest, FreshInstallSavesTheFirstRunRecordInOrder) {
    auto& helper = Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    int forced = 0;
    // Connected before the wallet is placed, because the save to be counted happens during that
    // placement.
    auto c = helper.onForceSaved.Connect([&] { ++forced; });
    ResourceManager& wallet = Place<ResourceManager>("Resource Manager");
    EXPECT_EQ(forced, 1) << "the first-run amounts are force-saved";
    EXPECT_EQ(ResourceManager::Instance(), &wallet);
    const Json expected = Json::parse(
        R"({"Coin": 200, "Heart": 5, "CurrentLevel": 1, "CurrentArena": 1, "Hammer": 1, "BoxingGlove": 1, "Anvil": 1, "Dice": 1})");
    EXPECT_EQ(Record(), expected);
    EXPECT_EQ(RecordKeys(), (std::vector<std::string>{"Coin", "Heart", "CurrentLevel", "CurrentArena", "Hammer",
                                                     "BoxingGlove", "Anvil", "Dice"}));
    // Saved at once, as a restart would find it.
    auto reopened = store->ReopenFlushed();
    // The entry is stored encoded, and its Resources member is itself a string of JSON. That is
    // why one decode and two parses are needed to reach the amounts.
    auto saved = DecodeSaved(reopened->GetString(PlayerPrefsHelper::kEntryKey));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Json::parse(Json::parse(*saved)["Resources"].get<std::string>()), expected);

    EXPECT_EQ(wallet.GetResourceValue(RT::Star), 0);
    EXPECT_FALSE(Record().contains("Star"));
    wallet.SetResourceValue(RT::Star, 2);
    EXPECT_EQ(RecordKeys().back(), "Star") << "a new type joins at the end";
}

TEST_F(ResourceManagerTest, ChangeFollowUpsRunInOrder) {
    ResourceManager& wallet = StartWallet();
    std::vector<std::string> calls;
    auto c = wallet.OnResourceValueChanged.Connect([&](RT type, int32_t value) {
        calls.push_back("event " + ResourceTypeName(type) + " " + std::to_string(value));
        EXPECT_EQ(Record()["Coin"], 200) << "handlers run before the record is saved";
    });
    CloudSaveHooks::NotifyWalletChanged = [&](RT type) {
        calls.push_back("notify " + ResourceTypeName(type));
        EXPECT_EQ(Record()["Coin"], 200);
    };
    CloudSaveHooks::Mark = [&](const std::string& reason) {
        calls.push_back("mark " + reason);
        EXPECT_EQ(Record()["Coin"], 250) << "the cloud copy is marked after the save";
    };
    wallet.SetResourceValue(RT::Coin, 250);
    EXPECT_EQ(calls, (std::vector<std::string>{"event Coin 250", "notify Coin", "mark resource_changed"}));

    // A failing cloud request is logged and the wallet goes on.
    CloudSaveHooks::Mark = [](const std::string&) { throw std::runtime_error("offline"); };
    // The handler and the notify hook above assert that the record still holds 200. It holds 250
    // by now, so both must go before the next change.
    CloudSaveHooks::NotifyWalletChanged = nullptr;
    c.Disconnect();
    LogRecorder log;
    wallet.SetResourceValue(RT::Coin, 30);
    EXPECT_EQ(log.Errors("offline"), 1);
    EXPECT_EQ(Record()["Coin"], 30);
}

TEST_F(ResourceManagerTest, DebitsRefuseOnlyAnEmptyAmount) {
    ResourceManager& wallet = StartWallet();
    int raised = 0;
    auto c = wallet.OnResourceValueChanged.Connect([&](RT, int32_t) { ++raised; });
    int hooked = 0;
    CloudSaveHooks::NotifyWalletChanged = [&](RT) { ++hooked; };
    CloudSaveHooks::Mark = [&](const std::string&) { ++hooked; };
    // Star is now present with amount 0 while Crown has no entry, which covers both ways to be
    // empty. This call raises the event and the hooks itself, hence the reset of the counters.
    wallet.SetResourceValue(RT::Star, 0);
    raised = hooked = 0;

    const int flushes = store->successfulFlushes();
    EXPECT_FALSE(wallet.DecResourceValue(RT::Star, 1)) << "amount 0";
    EXPECT_FALSE(wallet.DecResourceValue(RT::Crown, 1)) << "absent";
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(hooked, 0);
    EXPECT_EQ(store->successfulFlushes(), flushes) << "a refused debit writes nothing";
    EXPECT_FALSE(Record().contains("Crown"));

    wallet.SetResourceValue(RT::Coin, 30);
    LogRecorder log;
    // Only the amount before the debit decides. 30 is above zero, so 30 - 100 goes through and
    // leaves -70; from -70 even a debit of 1 is refused.
    EXPECT_TRUE(wallet.DecResourceValue(RT::Coin, 100));
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), -70);
    EXPECT_EQ(Record()["Coin"], -70);
    EXPECT_EQ(log.Warnings("below zero"), 1);
    EXPECT_FALSE(wallet.DecResourceValue(RT::Coin, 1));
}

TEST_F(ResourceManagerTest, AmountsSaturateAtThe32BitLimits) {
    ResourceManager& wallet = StartWallet();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Row {
        const char* name;
        int64_t start;
        std::function<void(ResourceManager&)> change;
        int32_t expected;
        bool clamped;
    };
    // The sums must be worked out wider than 32 bits before they are clamped: 1 - (-2147483648) is
    // 2147483649 and becomes 2147483647, where 32-bit arithmetic would overflow. Landing exactly
    // on the limit, as (max - 5) + 5 does, gives no warning. The debit rows start at 1 because an
    // amount of 0 would be refused.
    const std::vector<Row> rows = {
        {"inc past max", kMax - 5, [](ResourceManager& w) { w.IncResourceValue(RT::Coin, 100); }, kMax, true},
        {"inc to max", kMax - 5, [](ResourceManager& w) { w.IncResourceValue(RT::Coin, 5); }, kMax, false},
        {"inc past min", -10, [&](ResourceManager& w) { w.IncResourceValue(RT::Coin, kMin); }, kMin, true},
        {"dec of min count", 1, [&](ResourceManager& w) { w.DecResourceValue(RT::Coin, kMin); }, kMax, true},
        {"dec to near min", 1, [&](ResourceManager& w) { w.DecResourceValue(RT::Coin, kMax); }, kMin + 2, false},
        {"set above", 0, [](ResourceManager& w) { w.SetResourceValue(RT::Coin, int64_t{1} << 40); }, kMax, true},
        {"set below", 0, [](ResourceManager& w) { w.SetResourceValue(RT::Coin, -(int64_t{1} << 40)); }, kMin, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        wallet.SetResourceValue(RT::Coin, r.start);
        LogRecorder log;
        r.change(wallet);
        EXPECT_EQ(wallet.GetResourceValue(RT::Coin), r.expected);
        EXPECT_EQ(Record()["Coin"], r.expected);
        EXPECT_EQ(log.Warnings("32-bit range") > 0, r.clamped);
    }
}

TEST_F(ResourceManagerTest, RecordIsReadEntryByEntry) {
    // Five entries are dropped: an unknown name, a string amount, a fraction, 3000000000 (above
    // 2147483647) and coin, which differs from Coin in case. 71 is kept and saved back under the
    // name BoxingGlove.
    PlayerPrefsHelper::SetString(Game_Config::SaveResourceKey, R"({
        "Coin": 150, "Bogus": 3, "Heart": "many", "Dice": 2.5, "71": 4,
        "CurrentLevel": 12, "Anvil": 3000000000, "coin": 9, "Hammer": 2 })");
    LogRecorder log;
    ResourceManager& wallet = StartWallet();
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 150);
    EXPECT_EQ(wallet.GetResourceValue(RT::BoxingGlove), 4) << "a decimal type number names its type";
    EXPECT_EQ(wallet.GetResourceValue(RT::CurrentLevel), 12);
    EXPECT_EQ(wallet.GetResourceValue(RT::Hammer), 2);
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 0);
    EXPECT_EQ(log.Warnings("skipping the wallet entry"), 5);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Infos("InitResources 2"), 1);
    EXPECT_EQ(RecordKeys(), (std::vector<std::string>{"Coin", "BoxingGlove", "CurrentLevel", "Hammer"}))
        << "the good entries are saved back in record order";
}

TEST_F(ResourceManagerTest, RecordThatIsNotAnObjectLeavesAnEmptyWallet) {
    // This text is valid JSON of the wrong kind. A record that exists but cannot be used does not
    // count as a first run, so Coin reads 0 and not 200.
    PlayerPrefsHelper::SetString(Game_Config::SaveResourceKey, "[200, 5]");
    LogRecorder log;
    ResourceManager& wallet = StartWallet();
    EXPECT_EQ(log.Errors("not a JSON object"), 1);
    EXPECT_TRUE(wallet.Resources().empty());
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 0);
    wallet.SetResourceValue(RT::Coin, 5);
    EXPECT_EQ(Record(), (Json{{"Coin", 5}})) << "the next change saves what the map holds";
}

TEST_F(ResourceManagerTest, ReloadReplacesAmountsWithoutEvents) {
    ResourceManager& wallet = StartWallet();
    wallet.SetResourceValue(RT::Coin, 500);
    // Changes the saved text behind the wallet's back. The reload replaces the whole map and does
    // not merge: Dice had its first-run 1, is absent here and reads 0 afterwards.
    PlayerPrefsHelper::SetString(Game_Config::SaveResourceKey, R"({"Coin": 80, "Heart": 2})");
    int raised = 0;
    auto c = wallet.OnResourceValueChanged.Connect([&](RT, int32_t) { ++raised; });
    wallet.InitResources();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 80);
    EXPECT_EQ(wallet.GetResourceValue(RT::Dice), 0);
}

TEST_F(ResourceManagerTest, SecondWalletRemovesItself) {
    ResourceManager& wallet = StartWallet();
    auto c = wallet.OnResourceValueChanged.Connect([](RT, int32_t) {});
    wallet.SetResourceValue(RT::Coin, 999);
    const int flushes = store->successfulFlushes();

    auto& second = Place<ResourceManager>("Resource Manager");
    // The plain reference dangles once the duplicate is destroyed in the next frame; the Ref turns
    // false instead and can still be asked.
    engine::Ref<ResourceManager> secondRef(&second);
    world->StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ResourceManager::Instance(), &wallet);
    EXPECT_EQ(wallet.OnResourceValueChanged.handlerCount(), 1u);
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 999);
    EXPECT_EQ(store->successfulFlushes(), flushes) << "the duplicate neither loads nor saves";
}

TEST_F(ResourceManagerTest, DestroyedWalletDropsItsSubscribers) {
    ResourceManager& wallet = StartWallet();
    int raised = 0;
    auto c = wallet.OnResourceValueChanged.Connect([&](RT, int32_t) { ++raised; });
    wallet.gameObject().Destroy();
    world->StepFrames(1);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    EXPECT_FALSE(c.connected());
}

// The durable store: a wallet written by one process is read by the next, even when the first
// is killed without any chance to clean up.
TEST(ResourceManagerRestartTest, WalletSurvivesAKilledProcess) {
    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "wallet-restart";
    // Leftovers of an earlier run would be loaded in place of a first-run record and could hide a
    // failure to save.
    std::filesystem::remove_all(dir);
    const auto path = dir / "prefs.sqlite";

    testing::KilledChild killed;
    // A fatal assertion inside a helper only returns from that helper; this wrapper also stops the
    // test, which would otherwise go on to read a store that may not have been written.
    ASSERT_NO_FATAL_FAILURE(testing::RunChildUntilKilled(
        [&](const testing::Halt& halt) {
            testing::OpenChildStore(path);
            engine::World w;
            w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
            auto& wallet = w.CreateObject("Resource Manager").AddComponent<ResourceManager>();
            wallet.SetResourceValue(RT::Coin, 777);
            wallet.DecResourceValue(RT::Heart, 1);
            halt(1);  // killed with the store still open
        },
        killed));

    auto sqlite = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(sqlite, nullptr);
    engine::PreferenceStore::SetCurrent(std::move(sqlite));
    // The child's writes reached only the file. Clearing the copy held in this process makes the
    // helper load them from there.
    PlayerPrefsHelper::ResetInMemoryStore();
    {
        engine::World w;
        w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
        auto& wallet = w.CreateObject("Resource Manager").AddComponent<ResourceManager>();
        EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 777);
        EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 4);
        EXPECT_EQ(wallet.GetResourceValue(RT::Dice), 1);
    }
    PlayerPrefsHelper::ResetInMemoryStore();
    // The memory store takes over before the folder is deleted, so that later tests in this
    // process do not reach for the SQLite file.
    engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel::testing
