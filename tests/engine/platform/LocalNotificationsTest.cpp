/*
 * Covers scheduling of local notifications at two levels. The first fixture drives the static
 * LocalNotifications calls against a recording backend and a clock the test moves by hand; the
 * second works on DesktopNotificationBackend directly and checks what its file holds after
 * reopening, damage or a kill. Delays are given in seconds, while fire times and the clock are in
 * milliseconds. The clock source and the current backend are shared by the process, so the
 * fixtures put them back when they end.
 */
#include "engine/platform/LocalNotifications.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

using Kind = RecordingNotificationBackend::Call::Kind;

// Installs a clock that reads the member now and a backend that records its calls.
// LocalNotifications owns the backend; the fixture keeps a plain pointer to look at the recorded
// calls, which must not be used once the backend has been replaced.
class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() {
        // The lambda reads now on each call, so a test moves time on by changing the member.
        WallClock::SetSource([this] { return now; });
        auto b = std::make_unique<RecordingNotificationBackend>();
        // Taken before the move, which leaves b null.
        recording = b.get();
        LocalNotifications::SetBackend(std::move(b));
    }
    ~LocalNotificationsTest() override {
        LocalNotifications::SetBackend(nullptr);
        // The clock source holds a pointer to this fixture, so it must be gone before the fixture
        // is.
        WallClock::ResetToSystem();
    }

    int64_t now = 1'700'000'000'000;
    RecordingNotificationBackend* recording = nullptr;
};

TEST_F(LocalNotificationsTest, ScheduleTurnsTheDelayIntoAWallClockTimeAndPicksFreshIds) {
    EXPECT_EQ(LocalNotifications::Schedule("public", "A", "a", 60), 1);
    EXPECT_EQ(LocalNotifications::Schedule("public", "B", "b", 86'400), 2);
    LocalNotifications::Schedule(7, "public", "C", "c", 3600);
    EXPECT_EQ(LocalNotifications::Schedule("public", "D", "d", 1), 8) << "one above the highest pending id";
    LocalNotifications::Schedule(2, "public", "B2", "b2", 10);  // same id: replaced

    // The list comes in order of id, not of scheduling: id 2 is at index 1 although it was set
    // last. Five calls leave four entries because that id was used twice.
    std::vector<ScheduledNotification> pending = LocalNotifications::Backend().Pending();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending[0], (ScheduledNotification{1, "public", "A", "a", now + 60'000}));
    EXPECT_EQ(pending[1], (ScheduledNotification{2, "public", "B2", "b2", now + 10'000}));
    EXPECT_EQ(pending[2].fireAtMs, now + 3'600'000);

    LocalNotifications::Cancel(7);
    EXPECT_EQ(LocalNotifications::Backend().Pending().size(), 3u);
    LocalNotifications::CancelAll();
    EXPECT_TRUE(LocalNotifications::Backend().Pending().empty());
    EXPECT_EQ(LocalNotifications::Schedule("public", "E", "e", 5), 1) << "ids start again once none is pending";

    std::vector<Kind> kinds;
    for (const auto& call : recording->calls()) kinds.push_back(call.kind);
    // Replacing id 2 is recorded as a plain Schedule with no Cancel before it, and reading the
    // pending list leaves no record.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Schedule, Kind::Schedule, Kind::Schedule, Kind::Schedule, Kind::Schedule,
                                        Kind::Cancel, Kind::CancelAll, Kind::Schedule}));
}

TEST_F(LocalNotificationsTest, ClearShownDropsOnlyWhatIsAlreadyDue) {
    LocalNotifications::Schedule(1, "public", "soon", "", 10);
    LocalNotifications::Schedule(2, "public", "later", "", 100);
    // 10,000 ms are the 10 s of the first delay, so its fire time equals now and the bound is
    // inclusive; the second is still 90 s away.
    now += 10'000;  // the first is due exactly now
    LocalNotifications::ClearShown();
    std::vector<ScheduledNotification> pending = LocalNotifications::Backend().Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "later");
}

// Gives each test an empty folder and a fixed clock. The fire times used below, such as 2,000 ms,
// lie far in the past by that clock and still stay pending, so neither opening the file nor
// listing it drops entries by time.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    DesktopNotificationsTest() { WallClock::SetSource([] { return int64_t{1'700'000'000'000}; }); }
    ~DesktopNotificationsTest() override { WallClock::ResetToSystem(); }
    std::filesystem::path File() const { return dir / DesktopNotificationBackend::kFileName; }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    test::TempDir dir;
};

TEST_F(DesktopNotificationsTest, TheScheduledSetOutlivesTheProcessAndCancelsAreKeptToo) {
    {
        DesktopNotificationBackend desktop(File());
        desktop.RegisterChannel({"public", "public", "public notifications", 3});
        // The apostrophe, quotes and newline must survive being written as JSON and read back.
        desktop.Schedule({1, "public", "Don't miss the opportunity!", "Two \"days\" left\n", 2'000});
        desktop.Schedule({2, "public", "You have a new challenge", "Play and win", 3'000});
        desktop.Schedule({3, "public", "x", "y", 4'000});
        desktop.Cancel(3);
    }
    DesktopNotificationBackend reopened(File());
    std::vector<ScheduledNotification> pending = reopened.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], (ScheduledNotification{1, "public", "Don't miss the opportunity!", "Two \"days\" left\n", 2'000}));
    EXPECT_EQ(pending[1].title, "You have a new challenge");
    reopened.CancelAll();
    // The first object is still alive here, so the cancellation was written by the call itself and
    // not on destruction.
    EXPECT_TRUE(DesktopNotificationBackend(File()).Pending().empty());
    EXPECT_NE(Read(File()).find("\"public notifications\""), std::string::npos) << "the channel is written down too";
}

TEST_F(DesktopNotificationsTest, ADamagedFileIsKeptAsideAndTheSetStartsEmpty) {
    // The texts are JSON that breaks off, a root that is no object, a "scheduled" that is no list,
    // and bytes that are not JSON.
    for (const char* text : {"{\"scheduled\": [", "[]", "{\"scheduled\": 5}", "\x01\x02garbage"}) {
        SCOPED_TRACE(text);
        // Removes the copy from the round before, so that the one compared below was made in this
        // round. On the first round there is nothing to remove, which is no error.
        std::filesystem::remove(File().string() + ".damaged");
        { std::ofstream(File(), std::ios::binary) << text; }
        DesktopNotificationBackend desktop(File());
        EXPECT_TRUE(desktop.Pending().empty());
        EXPECT_EQ(Read(File().string() + ".damaged"), text) << "the damaged file is kept, unchanged";
        desktop.Schedule({1, "public", "t", "x", 5});
        EXPECT_EQ(DesktopNotificationBackend(File()).Pending().size(), 1u) << "and a new one is started";
    }
}

TEST_F(DesktopNotificationsTest, EntriesWithoutIdOrTimeAreDroppedTheRestIsRead) {
    { std::ofstream(File()) << R"({"scheduled":[{"id":4,"fireAtMs":9,"title":"ok"},{"title":"no id","fireAtMs":1},{"id":"5","fireAtMs":1},{"id":6}]})"; }
    DesktopNotificationBackend desktop(File());
    std::vector<ScheduledNotification> pending = desktop.Pending();
    // Dropped are the entry without an id, the one whose id is the text "5", since text is not
    // converted, and the one without a time. The entry that stays has no channel or text, so those
    // may be absent.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 4);
    EXPECT_EQ(pending[0].title, "ok");
}

// A process killed while it writes the set leaves the previous set or the new one, never a torn
// file: the next run reads a whole list.
TEST_F(DesktopNotificationsTest, AKillInTheMiddleOfWritesLeavesAWholeSet) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DesktopNotificationBackend desktop(File());
            // The loop has no end, so the child can never run on into the rest of the test; only
            // the signal stops it.
            for (int i = 0;; ++i) {
                desktop.CancelAll();
                // A pass goes from no entries up to five, so a kill may rightly leave a number
                // between 0 and 5. The long titles make each write larger and let a shortened one
                // be noticed.
                for (int k = 0; k < 5; ++k) desktop.Schedule({k + 1, "public", std::string(2000, 'a' + k), "", i});
            }
        }
        // The delay grows from 20 to 95 ms over the six rounds, so the kills land at different
        // points of the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!std::filesystem::exists(File())) continue;  // killed before its first write
        DesktopNotificationBackend reopened(File());
        // Opening moves a damaged file aside, so this check means something only after reopened
        // has been built.
        EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged")) << "the file was torn";
        for (const ScheduledNotification& n : reopened.Pending()) EXPECT_EQ(n.title.size(), 2000u);
    }
}

}  // namespace
}  // namespace engine
