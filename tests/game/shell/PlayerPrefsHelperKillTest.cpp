// Kills a child process running a real stretch of play (wallet changes, progress, heart refills,
// unlimited hearts) at 100 points spread over its disk writes, counted by a hook in the store, so
// most kills land in the middle of a commit. After each kill the saved entry must decode, and hold
// exactly the state after the action the child was in, or the state before it: never a mix of an
// action's changes, never nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "../../engine/platform/TempDir.h"
#include "ShellTestSupport.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;
using engine::SqlitePreferenceStore;
using engine::test::TempDir;
constexpr int64_t kMinute = 60'000;
constexpr int64_t kSessionStart = 1'700'000'000'000;

struct Step {
    std::string name;
    std::function<void()> run;
};

// What the dry run saw: the store after each action and the hook count when it ended.
struct Expected {
    std::vector<std::string> names;
    std::vector<Json> states;  // states[0]: before the first action
    std::vector<long> writesAtEnd;
};

class PlayerPrefsHelperKillTest : public ShellTest {
protected:
    ~PlayerPrefsHelperKillTest() override { SqlitePreferenceStore::SetDiskWriteHook(nullptr); }

    static std::filesystem::path Db(const std::filesystem::path& dir) { return dir / "prefs.db"; }

    void OpenStore(const std::filesystem::path& dir) {
        auto opened = SqlitePreferenceStore::TryOpen(Db(dir));
        ASSERT_NE(opened.store, nullptr) << opened.error;
        engine::PreferenceStore::SetCurrent(std::move(opened.store));
        PlayerPrefsHelper::ResetInMemoryStore();
    }
    void CloseStore() {
        world = std::make_unique<engine::World>();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        PlayerPrefsHelper::ResetInMemoryStore();
    }

    // A player's earlier session: first-run wallet, saved and closed cleanly.
    void Seed(const std::filesystem::path& dir) {
        OpenStore(dir);
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        Place<ResourceManager>("Resource Manager");
        PlayerPrefsHelper::SetInt("LastSeenTutorial", 0);
        CloseStore();
    }

    // The session that gets killed: the save store, the wallet and the heart producer as the
    // game places them, then a list of player actions.
    std::vector<Step> StartSession() {
        now = kSessionStart;
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        ResourceManager* wallet = &Place<ResourceManager>("Resource Manager");
        HeartProducer* hearts = &Place<HeartProducer>("HeartProducer");
        world->StepFrames(1);
        std::vector<Step> steps;
        for (int round = 0; round < 10; ++round) {
            steps.push_back({"start a level (a heart spent)", [wallet] { wallet->DecResourceValue(ResourceType::Heart, 1); }});
            steps.push_back({"coins won", [wallet, round] { wallet->IncResourceValue(ResourceType::Coin, 30 + round); }});
            steps.push_back({"next level", [wallet, round] { wallet->SetResourceValue(ResourceType::CurrentLevel, 2 + round); }});
            steps.push_back({"tutorial seen", [round] { PlayerPrefsHelper::SetInt("LastSeenTutorial", round + 1); }});
            steps.push_back({"heart refill after 65 minutes", [this, hearts] {
                                 now += 65 * kMinute;
                                 hearts->Refresh();
                             }});
            if (round % 4 == 3)
                steps.push_back({"unlimited hearts", [hearts] { hearts->ActiveInfiniteHeart(60 * kMinute); }});
        }
        return steps;
    }

    Expected DryRun(const std::filesystem::path& dir) {
        Expected e;
        long writes = 0;
        SqlitePreferenceStore::SetDiskWriteHook([&writes](SqlitePreferenceStore::DiskAccess, SqlitePreferenceStore::DiskFile) { ++writes; });
        OpenStore(dir);
        std::vector<Step> steps = StartSession();
        e.states.push_back(PlayerPrefsHelper::prefs());
        e.writesAtEnd.push_back(writes);
        for (Step& step : steps) {
            step.run();
            e.names.push_back(step.name);
            e.states.push_back(PlayerPrefsHelper::prefs());
            e.writesAtEnd.push_back(writes);
        }
        SqlitePreferenceStore::SetDiskWriteHook(nullptr);
        CloseStore();
        return e;
    }

    // Runs the session in a child that SIGKILLs itself just before its kill-th disk write.
    void KillAt(const std::filesystem::path& dir, long kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only async-safe exits from here: the child must never return into the test runner.
            long writes = 0;
            SqlitePreferenceStore::SetDiskWriteHook([&writes, kill](SqlitePreferenceStore::DiskAccess, SqlitePreferenceStore::DiskFile) {
                if (++writes == kill) raise(SIGKILL);
            });
            // As the game starts: the folder's lock first, then the store.
            engine::DataDirectory data(dir);
            std::string error;
            if (data.Lock(error) != engine::DataDirectory::LockResult::Taken) _exit(10);
            auto opened = data.OpenPreferenceStore("prefs.db", 0);
            if (opened.outcome != engine::DataDirectory::StoreOutcome::Opened) _exit(12);
            engine::PreferenceStore::SetCurrent(std::move(opened.store));
            PlayerPrefsHelper::ResetInMemoryStore();
            world = std::make_unique<engine::World>();
            for (Step& step : StartSession()) step.run();
            _exit(11);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child was not killed at write " << kill << " (exit " << WEXITSTATUS(status) << ")";
    }
};

TEST_F(PlayerPrefsHelperKillTest, AKillMidWriteLeavesTheLastActionOrTheOneBefore) {
    TempDir root;
    const auto seed = root / "seed";
    Seed(seed);
    const auto dry = root / "dry";
    std::filesystem::copy(seed, dry);
    const Expected e = DryRun(dry);
    const long total = e.writesAtEnd.back();
    ASSERT_GE(total, 100) << "the session writes too little to spread 100 kills over it";

    std::vector<std::string> mixed;
    for (int i = 0; i < 100; ++i) {
        // From the first write of the session to its last.
        const long kill = e.writesAtEnd.front() + 1 + (total - e.writesAtEnd.front() - 1) * i / 99;
        // The action in progress: the first whose end is at or after the kill.
        size_t action = 1;
        while (e.writesAtEnd[action] < kill) ++action;
        SCOPED_TRACE("kill before write " + std::to_string(kill) + " of " + std::to_string(total) + ", in \"" +
                     e.names[action - 1] + "\"");

        const auto dir = root / ("kill-" + std::to_string(i));
        std::filesystem::copy(seed, dir);
        KillAt(dir, kill);
        if (HasFatalFailure()) return;

        // A fresh start of the game on the folder: the killed copy's lock is gone and the store
        // opens as it was left, not as damaged.
        {
            engine::DataDirectory data(dir);
            std::string error;
            ASSERT_EQ(data.Lock(error), engine::DataDirectory::LockResult::Taken) << error;
            auto opened = data.OpenPreferenceStore("prefs.db", 0);
            ASSERT_EQ(opened.outcome, engine::DataDirectory::StoreOutcome::Opened) << opened.error;
        }
        OpenStore(dir);
        ASSERT_TRUE(engine::PreferenceStore::Current().HasKey(PlayerPrefsHelper::kEntryKey));
        auto text = DecodeSaved(engine::PreferenceStore::Current().GetString(PlayerPrefsHelper::kEntryKey));
        ASSERT_TRUE(text.has_value()) << "the saved entry does not decode";
        const Json saved = Json::parse(*text);
        ASSERT_TRUE(PlayerPrefsHelper::Load());
        EXPECT_EQ(PlayerPrefsHelper::prefs(), saved);
        if (saved != e.states[action - 1] && saved != e.states[action]) {
            // The whole picture once; the rest are listed at the end.
            if (mixed.empty())
                ADD_FAILURE() << "on disk:\n" << saved.dump(1) << "\nbefore the action:\n"
                              << e.states[action - 1].dump(1) << "\nafter it:\n" << e.states[action].dump(1);
            mixed.push_back(e.names[action - 1] + " (write " + std::to_string(kill) + ")");
        }
        CloseStore();
        std::filesystem::remove_all(dir);
    }
    std::string list;
    for (const std::string& m : mixed) list += "\n  " + m;
    EXPECT_TRUE(mixed.empty()) << mixed.size() << " kills left half an action on disk:" << list;
}

}  // namespace
}  // namespace Quorvel::testing
