// The reminder refresh: what is scheduled from the pass, the offers and the challenges, and when.
#include "game/home/periphery/NotificationRefresh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PeripheryTestSupport.h"
#include "game/home/ChallengeProducer.h"
#include "game/home/periphery/NotificationManager.h"
#include "engine/core/SceneManager.h"
#include "game/shell/SharedFunc.h"

namespace Quorvel {
namespace {

using Kind = engine::RecordingNotificationBackend::Call::Kind;
using testing::LogRecorder;

// Checks which reminders a refresh hands to a recording notification backend. The pass reset time
// and the offer ends come in through hooks, the challenges through the producer's list, and the
// recorded calls are read back as titles with a delay in seconds. Setup makes calls of its own, so
// they are cleared before the step under test. Further tests cover the reading of offer end texts,
// the one-second delay after the home starts, and the manager's hook from its start to its
// destruction.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

class NotificationRefreshTest : public testing::PeripheryTest {
protected:
    // One scheduled reminder, with its delay from `now` in whole seconds. The defaulted comparison
    // lets whole lists be checked at once, order included.
    struct Reminder {
        std::string title;
        int64_t seconds;
        bool operator==(const Reminder&) const = default;
    };

    // The home with the notification manager and the challenge producer, through a first frame.
    void PlaceServices() {
        manager = &Place<NotificationManager>("NotificationManager");
        PlaceHome();
        producer = &Place<ChallengeProducer>("ChallengeProducer");
        // Removes any challenges already in the list, so that just those a test adds can lead to
        // reminders.
        producer->ActiveChallenges.clear();
        Step();
        // Forgets the calls made during startup, so Scheduled() judges the refresh and nothing
        // before it.
        notifications->ClearCalls();
    }
    // Both times are offsets from `now` in milliseconds; a negative start makes a challenge that
    // is already running.
    void AddChallenge(int64_t start, int64_t end) {
        auto c = std::make_shared<ChallengeProducer::ChallengeInfo>();
        c->StartTime = now + start;
        c->EndTime = now + end;
        c->RequiredValue = 10;
        producer->ActiveChallenges.push_back(c);
    }
    // The device-local text of the moment `ms` from now.
    std::string LocalText(int64_t ms) const {
        DateTime d = SharedFunc::FromMilliseconds(now + ms);
        char text[32];
        // Writes the one form that ParseOfferEnd accepts, with every field zero-padded. Anything
        // below a second is dropped.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
        return text;
    }
    // What was scheduled after the last cancel-all, in order; fails when nothing was cancelled first.
    std::vector<Reminder> Scheduled() {
        std::vector<Reminder> out;
        bool cancelled = false;
        for (const auto& call : notifications->calls()) {
            if (call.kind == Kind::CancelAll) {
                cancelled = true;
                // A cancel-all withdraws what was scheduled before it, so the list starts again
                // here.
                out.clear();
            } else if (call.kind == Kind::Schedule) {
                EXPECT_TRUE(cancelled) << "scheduled before every reminder was cancelled";
                EXPECT_EQ(call.notification.channel, "public");
                // Integer division drops part seconds, and the delay is measured from `now` as it
                // stands when the list is read.
                out.push_back({call.notification.title, (call.notification.fireAtMs - now) / 1000});
            }
        }
        EXPECT_TRUE(cancelled) << "the refresh starts by cancelling every reminder";
        return out;
    }

    NotificationManager* manager = nullptr;
    ChallengeProducer* producer = nullptr;
};

TEST_F(NotificationRefreshTest, RemindersFromThePassTheOffersAndTheChallenges) {
    const std::string passTitle = NotificationRefresh::kPassTitle;
    const std::string newChallenge = NotificationRefresh::kChallengeStartTitle;
    const std::string endingChallenge = NotificationRefresh::kChallengeEndTitle;
    const std::string offer = NotificationRefresh::kOfferTitle;
    struct Case {
        const char* name;
        // The pass is reminded two days before its end, or one day before when the first moment is
        // already past. Three days left gives 1 day (86,400 s), 2.5 days gives 1.5 days (129,600
        // s) and two days gives 1 day again. With 1.5 days left nothing is scheduled.
        std::optional<int64_t> passLeft;
        // A challenge is announced at its start and again an hour before its end: 8 h and 20 h
        // give 28,800 s and 19 h = 68,400 s. A start exactly an hour away gets no announcement,
        // and an end 30 minutes away gets no ending reminder.
        std::vector<std::pair<int64_t, int64_t>> challenges;  // start, end from now
        // An offer is reminded an hour before its end, so two hours left gives 3,600 s. With
        // exactly an hour left that moment is now, and nothing is scheduled.
        std::vector<int64_t> offersLeft;                      // end from now
        std::vector<Reminder> expected;
    };
    const std::vector<Case> cases = {
        {"pass, three days left", 3 * kDay, {}, {}, {{passTitle, 86'400}}},
        {"pass, exactly 2.5 days left", 5 * kDay / 2, {}, {}, {{passTitle, 129'600}}},
        {"pass, two days left", 2 * kDay, {}, {}, {{passTitle, 86'400}}},
        {"pass, 1.5 days left", 3 * kDay / 2, {}, {}, {}},
        {"challenge made now", {}, {{8 * kHour, 20 * kHour}}, {}, {{newChallenge, 28'800}, {endingChallenge, 68'400}}},
        {"challenge starting in exactly an hour", {}, {{kHour, 13 * kHour}}, {}, {{endingChallenge, 43'200}}},
        {"running challenge ending in 30 min", {}, {{-kHour, kHour / 2}}, {}, {}},
        {"offer ending in two hours", {}, {}, {2 * kHour}, {{offer, 3'600}}},
        {"offer ending in exactly an hour", {}, {}, {kHour}, {}},
        {"offer already ended", {}, {}, {-kHour}, {}},
        {"all three in order", 3 * kDay, {{8 * kHour, 20 * kHour}}, {5 * kHour},
         {{passTitle, 86'400}, {offer, 14'400}, {newChallenge, 28'800}, {endingChallenge, 68'400}}},
    };
    PlaceServices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hooks outlive a loop pass, so the pass of the case before must be taken away first; with
        // no hook there is no pass reminder.
        PeripheryHooks::MembershipPassResetTime = nullptr;
        if (c.passLeft) PeripheryHooks::MembershipPassResetTime = [this, left = *c.passLeft] { return now + left; };
        producer->ActiveChallenges.clear();
        for (auto [start, end] : c.challenges) AddChallenge(start, end);
        std::vector<std::string> ends;
        for (int64_t left : c.offersLeft) ends.push_back(LocalText(left));
        ends.insert(ends.begin(), "");  // an offer without an end is passed over
        // Captures the texts by value, because the hook stays set after this loop pass has
        // destroyed its vector.
        PeripheryHooks::SpecialOfferEndTexts = [ends] { return ends; };
        notifications->ClearCalls();
        NotificationRefresh::Refresh();
        EXPECT_EQ(Scheduled(), c.expected);
        // The pass reminder is scheduled first, so it is at the front. Three days left minus the
        // one-day delay leaves two days when it fires, and the text must say so; an empty passLeft
        // never equals a number here.
        if (c.passLeft == 3 * kDay) EXPECT_EQ(notifications->Pending().front().text, NotificationRefresh::kPassTwoDaysText);
        if (c.passLeft == 2 * kDay) EXPECT_EQ(notifications->Pending().front().text, NotificationRefresh::kPassOneDayText);
    }
}

// A malformed end text stops the refresh at that offer: the pass reminder before it stays, later
// offers and every challenge reminder are not scheduled in this refresh.
TEST_F(NotificationRefreshTest, AMalformedOfferEndStopsTheRefreshThere) {
    PlaceServices();
    PeripheryHooks::MembershipPassResetTime = [this] { return now + 3 * kDay; };
    // The good offer of 3 h comes first and yields 2 h = 7,200 s. The 5 h offer after the bad text
    // would have given 14,400 s and must be missing.
    PeripheryHooks::SpecialOfferEndTexts = [this] { return std::vector<std::string>{LocalText(3 * kHour), "tomorrow", LocalText(5 * kHour)}; };
    AddChallenge(8 * kHour, 20 * kHour);
    LogRecorder log;
    NotificationRefresh::Refresh();
    EXPECT_EQ(Scheduled(), (std::vector<Reminder>{{NotificationRefresh::kPassTitle, 86'400},
                                                  {NotificationRefresh::kOfferTitle, 7'200}}));
    // The log names the text that could not be read, and names it once.
    EXPECT_EQ(log.Errors("\"tomorrow\""), 1);
}

TEST_F(NotificationRefreshTest, OfferEndsAreReadOnlyInTheirOneForm) {
    // End texts are in device-local time, so even this one is compared with a local DateTime and
    // not with 0.
    EXPECT_EQ(NotificationRefresh::ParseOfferEnd("1970-01-01 00:00:00"),
              SharedFunc::GetUnixTimestampMillis(DateTime{1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Local}));
    EXPECT_TRUE(NotificationRefresh::ParseOfferEnd("2028-02-29 23:59:59")) << "a leap day";
    // Each text breaks the form in its own way: a day, month or time out of range, a missing zero,
    // a wrong separator, a blank at either end, missing seconds, a letter or a sign. 2027 is no
    // leap year, so its February 29 fails where that of 2028 passes. A lenient number reader would
    // take "+027" as a year.
    for (const char* bad : {"", "2027-02-29 10:00:00", "2027-13-01 10:00:00", "2027-00-10 10:00:00", "2027-04-31 10:00:00",
                            "2027-04-10 24:00:00", "2027-04-10 10:60:00", "2027-04-10 10:00:60", "2027-4-10 10:00:00",
                            "2027-04-10T10:00:00", "2027-04-10 10:00:00 ", " 2027-04-10 10:00:00", "2027-04-10 10:00",
                            "2027/04/10 10:00:00", "2027-04-10 1a:00:00", "+027-04-10 10:00:00"}) {
        EXPECT_FALSE(NotificationRefresh::ParseOfferEnd(bad)) << '"' << bad << '"';
    }
}

TEST_F(NotificationRefreshTest, TheHomeRefreshesOneSecondAfterItStarts) {
    // The manager has to be there before the home, as a refresh without one schedules nothing.
    manager = &Place<NotificationManager>("NotificationManager");
    Step();
    notifications->ClearCalls();
    PeripheryHooks::MembershipPassResetTime = [this] { return now + 3 * kDay; };
    PlaceHome();  // its first frame starts the refresh
    StepSeconds(0.9);
    EXPECT_TRUE(notifications->calls().empty()) << "nothing before the second has passed";
    // Brings the total to 1.1 s, so the two waits stand on either side of the one-second mark.
    StepSeconds(0.2);
    EXPECT_EQ(Scheduled(), (std::vector<Reminder>{{NotificationRefresh::kPassTitle, 86'400}}));
}

TEST_F(NotificationRefreshTest, AHomeGoneWithinTheSecondSchedulesNothing) {
    manager = &Place<NotificationManager>("NotificationManager");
    Step();
    notifications->ClearCalls();
    PeripheryHooks::MembershipPassResetTime = [this] { return now + 3 * kDay; };
    GameManager& home = PlaceHome();
    StepSeconds(0.5);
    home.gameObject().Destroy();
    // Goes well past the moment the refresh was due, to show that the pending wait ended with the
    // home.
    StepSeconds(2);
    EXPECT_TRUE(notifications->calls().empty());
}

TEST_F(NotificationRefreshTest, TheManagerClearsShownRemindersAndRestartAndSignOutCancelThemAll) {
    // Scheduled before the manager exists: the first, with no delay, counts as shown by the time
    // the manager starts, while the second still waits out its 600 s.
    engine::LocalNotifications::Schedule(1, "public", "shown", "", 0);
    engine::LocalNotifications::Schedule(2, "public", "waiting", "", 600);
    manager = &Place<NotificationManager>("NotificationManager");
    Step();
    ASSERT_EQ(notifications->channels().size(), 1u);
    EXPECT_EQ(notifications->channels()[0], (engine::NotificationChannel{"public", "public", "public notifications", 3}));
    ASSERT_EQ(notifications->Pending().size(), 1u);
    EXPECT_EQ(notifications->Pending()[0].title, "waiting") << "what was shown is cleared when the manager starts";
    EXPECT_EQ(manager->gameObject().scene()->name(), engine::SceneManager::kPersistentSceneName)
        << "kept across scene switches";

    // Sign-out withdraws them through the home's hook; a restart does it too.
    ASSERT_TRUE(HomeShopHooks::CancelAllNotifications);
    HomeShopHooks::CancelAllNotifications();
    EXPECT_TRUE(notifications->Pending().empty());
    // Puts a reminder back after the sign-out check, so the restart has something to withdraw.
    manager->ScheduleNotification(5, "again", "", 600);
    GameManager& home = PlaceHome();
    // With the list empty, the first call recorded below is the restart's own.
    notifications->ClearCalls();
    home.RestartGame();
    ASSERT_FALSE(notifications->calls().empty());
    EXPECT_EQ(notifications->calls()[0].kind, Kind::CancelAll);
    EXPECT_TRUE(notifications->Pending().empty());

    manager->gameObject().Destroy();
    Step();
    EXPECT_FALSE(HomeShopHooks::CancelAllNotifications) << "no hook into a destroyed manager";
    NotificationRefresh::Refresh();  // without a manager nothing is scheduled, and nothing breaks
    EXPECT_TRUE(notifications->Pending().empty());
}

}  // namespace
}  // namespace Quorvel
