/*
 * Rebuilds the game's reminders from the pass, the special offers and the challenges. Run waits
 * out the start delay and calls Refresh, which withdraws the existing reminders and then runs the
 * three schedulers in that order. Times are compared as Unix milliseconds and handed to the
 * manager as whole seconds from now. A malformed offer end stops the refresh, leaving the pass and
 * the earlier offers scheduled but no challenges.
 */
#include "game/home/periphery/NotificationRefresh.h"

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/home/ChallengeProducer.h"
#include "game/home/periphery/NotificationManager.h"
#include "game/home/periphery/PeripheryHooks.h"
#include "game/shell/DateTime.h"
#include "game/shell/SharedFunc.h"

namespace Quorvel {

namespace {

constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kDaySeconds = 86'400;

void SchedulePass(NotificationManager& manager) {
    if (!PeripheryHooks::MembershipPassResetTime) return;
    const int64_t r = PeripheryHooks::MembershipPassResetTime() - SharedFunc::GetCurrentUnixTimestampMillis();
    // The choice falls at 60 and 36 hours left, so either reminder lies about 12 hours ahead or
    // more. With 72 hours left, 259'200 - 172'800 gives 86'400 seconds, a day from now; with 48
    // hours left the one-day text is used, also after 86'400 seconds. At 36 hours or less nothing
    // is scheduled.
    if (r > 216'000'000)
        manager.ScheduleNotification(NotificationRefresh::kPassTitle, NotificationRefresh::kPassTwoDaysText,
                                     r / 1000 - 2 * kDaySeconds);
    else if (r > 129'600'000)
        manager.ScheduleNotification(NotificationRefresh::kPassTitle, NotificationRefresh::kPassOneDayText,
                                     r / 1000 - kDaySeconds);
}

// False when an end text is malformed: the refresh stops there.
bool ScheduleOffers(NotificationManager& manager) {
    // A hook that is not set means no offers, not a failure, so the challenges still get their
    // turn.
    if (!PeripheryHooks::SpecialOfferEndTexts) return true;
    const std::vector<std::string> ends = PeripheryHooks::SpecialOfferEndTexts();
    for (const std::string& text : ends) {
        if (text.empty()) continue;
        std::optional<int64_t> end = NotificationRefresh::ParseOfferEnd(text);
        if (!end) {
            engine::Log::Error("[NotificationRefresh] special offer end \"" + text +
                               "\" is not of the form yyyy-MM-dd HH:mm:ss; no further reminders are scheduled");
            return false;
        }
        const int64_t left = *end - SharedFunc::GetCurrentUnixTimestampMillis();
        // The reminder comes an hour before the end, hence the limit: 3 hours left gives 10'800 -
        // 3'600 = 7'200 seconds, while at an hour or less the delay would be zero or negative.
        if (left > kHourMs)
            manager.ScheduleNotification(NotificationRefresh::kOfferTitle, NotificationRefresh::kOfferText,
                                         left / 1000 - 3600);
    }
    return true;
}

void ScheduleChallenges(NotificationManager& manager) {
    ChallengeProducer* producer = ChallengeProducer::Instance();
    if (!producer) return;
    const int64_t t = SharedFunc::GetCurrentUnixTimestampMillis();
    for (const ChallengeProducer::Challenge& challenge : producer->ActiveChallenges) {
        if (!challenge) continue;
        // One challenge can get both reminders: this one fires at the start itself, the next an
        // hour before the end.
        if (challenge->StartTime > t + kHourMs)
            manager.ScheduleNotification(NotificationRefresh::kChallengeStartTitle,
                                         NotificationRefresh::kChallengeStartText, (challenge->StartTime - t) / 1000);
        if (challenge->EndTime > t + kHourMs)
            manager.ScheduleNotification(NotificationRefresh::kChallengeEndTitle, NotificationRefresh::kChallengeEndText,
                                         (challenge->EndTime - t) / 1000 - 3600);
    }
}

// Does no bounds check: the caller must make sure that at + count lies within the text, as
// ParseOfferEnd does with its length test.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The month must be 1 to 12, as it indexes the table; ParseOfferEnd tests it first and relies on
// short-circuiting. 2000 counts as a leap year, 1900 does not.
int DaysIn(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

engine::Task<> NotificationRefresh::Run(engine::Owner owner) {
    (void)owner;
    co_await engine::Delay(kStartDelayMs);
    Refresh();
}

void NotificationRefresh::Refresh() {
    NotificationManager* manager = NotificationManager::Instance();
    if (!manager) {
        engine::Log::Warning("[NotificationRefresh] no notification manager; reminders are not scheduled");
        return;
    }
    manager->CancelAllNotifications();
    SchedulePass(*manager);
    if (!ScheduleOffers(*manager)) return;
    ScheduleChallenges(*manager);
}

std::optional<int64_t> NotificationRefresh::ParseOfferEnd(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss, exactly.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    DateTime date;
    date.kind = DateTimeKind::Local;
    if (!ReadDigits(text, 0, 4, date.year) || !ReadDigits(text, 5, 2, date.month) || !ReadDigits(text, 8, 2, date.day) ||
        !ReadDigits(text, 11, 2, date.hour) || !ReadDigits(text, 14, 2, date.minute) ||
        !ReadDigits(text, 17, 2, date.second))
        return std::nullopt;
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysIn(date.year, date.month) ||
        date.hour > 23 || date.minute > 59 || date.second > 59)
        return std::nullopt;
    return SharedFunc::GetUnixTimestampMillis(date);
}

}  // namespace Quorvel
