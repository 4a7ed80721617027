/*
 * Exercises StandinStore on real files: which user ids it accepts, JSON written and read back, a
 * write that cannot succeed, and a writer killed part-way. The tests that touch the disk each make
 * their own temporary folder, so they share no state. Between them they require that a file is
 * replaced whole or left as it was.
 */
#include "sdk/standin/StandinStore.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/platform/TempDir.h"

namespace YaravoSDK::Standin {
namespace {

using Json = nlohmann::ordered_json;

TEST(StandinStoreTest, UserIdsThatCouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* id;
        bool ok;
    } cases[] = {{"player-1", true}, {"A_b-9", true}, {"", false}, {"..", false}, {"a/b", false},
                 {"../etc", false},  {"a b", false},  {"é", false}};
    for (const auto& c : cases) EXPECT_EQ(StandinStore::IsValidUserId(c.id), c.ok) << c.id;
    // The length limit is pinned from both sides: 64 characters pass, 65 do not.
    EXPECT_TRUE(StandinStore::IsValidUserId(std::string(64, 'x')));
    EXPECT_FALSE(StandinStore::IsValidUserId(std::string(65, 'x')));
}

TEST(StandinStoreTest, ReadsBackWhatItWroteAndReportsBadFiles) {
    engine::test::TempDir dir;
    StandinStore store(dir.path());
    EXPECT_EQ(store.ReadJson("accounts.json"), std::nullopt);
    ASSERT_TRUE(store.WriteJson(StandinStore::AccountFile("p1", "orders.json"), Json::array({{{"k", 1}}})));
    EXPECT_EQ(store.ReadJson(StandinStore::AccountFile("p1", "orders.json")), Json::array({{{"k", 1}}}));
    // The temporary stream closes at the end of this statement, so the lone brace is on disk
    // before ReadJson opens the file.
    std::ofstream(dir / "broken.json") << "{";
    std::string error;
    EXPECT_EQ(store.ReadJson("broken.json", &error), std::nullopt);
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

TEST(StandinStoreTest, FailedWriteReportsWhyAndLeavesNothingBehind) {
    engine::test::TempDir dir;
    StandinStore store(dir.path());
    // A folder with content where the file should go: the rename over it fails.
    std::filesystem::create_directories(dir / "blocked.json");
    std::ofstream(dir / "blocked.json/keep") << "kept";
    std::string error;
    EXPECT_FALSE(store.WriteText("blocked.json", "{}", &error));
    EXPECT_NE(error.find("blocked.json"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "blocked.json/keep"));
    int entries = 0;
    // Counts top-level entries only: blocked.json is the one expected, and keep inside it is not
    // visited.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
    EXPECT_EQ(entries, 1) << "no temporary file is left";
}

TEST(StandinStoreTest, ProcessKilledMidWriteLeavesOneWholeVersion) {
    engine::test::TempDir dir;
    // The text depends on n alone, so it can be rebuilt from the number found in a file. For n =
    // 27 the padding is 256 KiB of 'b'.
    auto version = [](int n) {
        Json j = {{"version", n}, {"padding", std::string(256 * 1024, static_cast<char>('a' + n % 26))}};
        return j.dump();
    };
    // Written before the first fork, so a child killed before it finishes any write still leaves a
    // file to read.
    StandinStore(dir.path()).WriteText("cloud.json", version(0));
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StandinStore store(dir.path());
            for (int n = 1;; ++n) store.WriteText("cloud.json", version(n));
        }
        // The kill comes after 5, 12, 19, 26 and 33 ms, to hit different points of the write loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto text = StandinStore(dir.path()).ReadText("cloud.json");
        ASSERT_TRUE(text.has_value());
        Json j = Json::parse(*text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "round " << round << ": a torn file";
        // Comparing the whole text also catches a mix of two versions that still parses as JSON.
        EXPECT_EQ(*text, version(j["version"].get<int>())) << "round " << round;
    }
}

}  // namespace
}  // namespace YaravoSDK::Standin
