/*
 * Checks how asset files are located and read, both directly and through tasks that a World
 * completes while it steps. The fixture builds a small asset folder inside a temporary directory,
 * puts a file just outside it, and points the shared AssetFolder root there for the length of a
 * test. Asynchronous reads happen on a worker in real time, whereas their time limit counts game
 * time, so the tests either step frames until a task ends or step by exact amounts. A named pipe
 * stands in for a read that hangs, which makes the timeout and teardown cases repeatable.
 */
#include "engine/platform/AssetFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using test::TempDir;

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the function returns. Binary mode keeps the bytes as given.
    std::ofstream(p, std::ios::binary) << text;
}

// A named pipe nobody writes to: opening it for reading blocks, which is a read that never ends
// until the test lets it go.
class StalledFile {
public:
    explicit StalledFile(std::filesystem::path p) : path_(std::move(p)) { EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0); }
    // Opening the write end meets the blocked reader; closing it gives the reader end-of-file.
    void Release() {
        // The destructor calls this again after an explicit release. A second open for writing
        // could block forever, as the reader may be gone by then.
        if (released_) return;
        released_ = true;
        // Opening a pipe for writing waits until some reader has it open, so a read of this path
        // must have been started before the release.
        int fd = ::open(path_.c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
    }
    // Lets a blocked worker go even when a failed assertion leaves the test early.
    ~StalledFile() { Release(); }

private:
    std::filesystem::path path_;
    bool released_ = false;
};

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_ / "assets";
        WriteFile(root_ / "config/game.json", "{\"hearts\": 5}\n");
        WriteFile(root_ / "texts/caf\xC3\xA9.txt", "caf\xC3\xA9\n");
        // Lies directly beside the root, so "../secret.txt" names a real file and a refusal cannot
        // be mistaken for a missing one.
        WriteFile(dir_ / "secret.txt", "outside the asset folder");
        AssetFolder::SetRoot(root_);
    }
    // The root is static and would otherwise still point into the temporary directory after it is
    // gone.
    void TearDown() override { AssetFolder::SetRoot({}); }

    TempDir dir_;
    std::filesystem::path root_;
};

TEST_F(AssetFolderTest, RootIsFoundBesideTheBinaryThenByEnvironmentThenInTheSource) {
    std::filesystem::create_directories(dir_ / "bin/assets");
    std::filesystem::create_directories(dir_ / "bare");
    // An assets folder beside the binary wins even though the environment names another one.
    EXPECT_EQ(AssetFolder::FindRoot(dir_ / "bin", "/from/env"), dir_ / "bin/assets");
    // The environment's path is taken as it stands; this test creates no such folder.
    EXPECT_EQ(AssetFolder::FindRoot(dir_ / "bare", "/from/env"), "/from/env");
    // An empty variable counts the same as an unset one.
    EXPECT_EQ(AssetFolder::FindRoot(dir_ / "bare", ""), QUORVEL_SOURCE_ASSETS);
    EXPECT_EQ(AssetFolder::FindRoot(dir_ / "bare", nullptr), QUORVEL_SOURCE_ASSETS);
    EXPECT_EQ(AssetFolder::FindRoot({}, nullptr), QUORVEL_SOURCE_ASSETS);
}

TEST_F(AssetFolderTest, ReadsWholeFiles) {
    auto r = AssetFolder::ReadText("config/game.json");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, "{\"hearts\": 5}\n");
    EXPECT_EQ(r.error, "");
    r = AssetFolder::ReadText("./texts/caf\xC3\xA9.txt");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, "caf\xC3\xA9\n");
}

TEST_F(AssetFolderTest, RefusesPathsOutsideTheFolder) {
    struct Case {
        std::string path;
        const char* error;
    };
    // Each text is a fragment searched for within the full error. "config/.." would still resolve
    // to the root itself, yet it is refused: the rule looks at the path's components, not at where
    // they lead.
    const Case cases[] = {
        {"", "asset path is empty"},
        {(dir_ / "secret.txt").string(), "must be relative to the asset folder"},
        {"/etc/passwd", "must be relative to the asset folder"},
        {"../secret.txt", "must not contain a \"..\" component"},
        {"config/../../secret.txt", "must not contain a \"..\" component"},
        {"config/..", "must not contain a \"..\" component"},
        {"..", "must not contain a \"..\" component"},
    };
    for (const Case& c : cases) {
        auto r = AssetFolder::ReadText(c.path);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.text, "") << c.path;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
    }
    // Dots inside a name are only a name.
    WriteFile(root_ / "..hidden/a..b", "fine");
    EXPECT_TRUE(AssetFolder::ReadText("..hidden/a..b").ok);
}

TEST_F(AssetFolderTest, MissingFilesAndFoldersAreErrors) {
    auto missing = AssetFolder::ReadText("config/nope.json");
    EXPECT_FALSE(missing.ok);
    // The message quotes the path as the caller gave it, not the full path on disk.
    EXPECT_NE(missing.error.find("\"config/nope.json\" not found"), std::string::npos) << missing.error;
    auto folder = AssetFolder::ReadText("config");
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.error.find("is a folder"), std::string::npos) << folder.error;
}

// Steps frames until the task ends (the worker runs in real time), failing after a few seconds.
template <class T>
int StepUntilDone(World& w, const Task<T>& task) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frames = 0;
    while (!task.isCompleted() && std::chrono::steady_clock::now() < deadline) {
        w.StepFrames(1);
        ++frames;
        // Gives the worker real time to get on. Without the pause the loop would race through game
        // time, which a read's time limit is measured in.
        if (!task.isCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A non-fatal check, since the fatal ASSERT macros work only in functions returning void.
    EXPECT_TRUE(task.isCompleted());
    return frames;
}

TEST_F(AssetFolderTest, AsyncReadCompletesInAFrame) {
    World w;
    // At 60 frames per second the 5000 ms limit is about 300 frames, and with the 1 ms pause after
    // each one the worker gets at least 0.3 s of real time.
    auto task = AssetFolder::ReadTextAsync("config/game.json", 5000);
    StepUntilDone(w, task);
    ASSERT_TRUE(task.isCompleted());
    EXPECT_TRUE(task.result().ok) << task.result().error;
    EXPECT_EQ(task.result().text, "{\"hearts\": 5}\n");

    auto missing = AssetFolder::ReadTextAsync("config/nope.json");
    StepUntilDone(w, missing);
    EXPECT_FALSE(missing.result().ok);
    EXPECT_NE(missing.result().error.find("not found"), std::string::npos);
}

TEST_F(AssetFolderTest, AsyncReadRefusesBadPathsAtOnce) {
    World w;
    auto task = AssetFolder::ReadTextAsync("../secret.txt");
    // Checked before any step: a refused path completes its task within the call itself.
    ASSERT_TRUE(task.isCompleted());
    EXPECT_FALSE(task.result().ok);
    EXPECT_NE(task.result().error.find(".."), std::string::npos);
}

TEST_F(AssetFolderTest, AsyncReadTimesOutInGameTime) {
    // Declared before the world and so destroyed after it: the blocked worker is released once the
    // world is gone.
    StalledFile stalled(root_ / "stalled.txt");
    World w;
    // Steps of 62.5 ms real time at half speed are 31.25 ms of game time (exact in binary): the
    // limit passes in the fourth step, though real time passed it in the second.
    w.time().setTimeScale(0.5);
    auto task = AssetFolder::ReadTextAsync("stalled.txt", 100);
    for (int i = 1; i <= 3; ++i) {
        // Game time reaches 31.25, 62.5 and 93.75 ms in this loop, all below the limit of 100; the
        // step after it reaches 125.
        w.Step(0.0625);
        EXPECT_FALSE(task.isCompleted()) << "after step " << i;
    }
    w.Step(0.0625);
    ASSERT_TRUE(task.isCompleted());
    EXPECT_FALSE(task.result().ok);
    EXPECT_EQ(task.result().error, "reading asset \"stalled.txt\" timed out after 100 ms");
}

TEST_F(AssetFolderTest, AReadStillRunningWhenTheWorldEndsIsDropped) {
    // Kept outside the inner block so that the read is still blocked when the task and the world
    // are destroyed.
    StalledFile stalled(root_ / "stalled.txt");
    {
        World w;
        auto task = AssetFolder::ReadTextAsync("stalled.txt");
        w.StepFrames(3);
        EXPECT_FALSE(task.isCompleted());
    }
    // The worker finishes after its task is gone; nothing may touch the freed frame.
    stalled.Release();
    // Real time for the worker to wake and finish while the test is still running, so that a late
    // write would happen here.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A fresh world and a normal read show that the dropped one does not hold up later reads.
    World w;
    auto again = AssetFolder::ReadTextAsync("config/game.json");
    StepUntilDone(w, again);
    EXPECT_TRUE(again.result().ok);
}

}  // namespace
}  // namespace engine
