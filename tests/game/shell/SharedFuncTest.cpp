/*
 * Pins down the time helpers: countdown text, two-digit padding, conversion between dates and Unix
 * milliseconds, and the current time. The conversions depend on process-wide state, the TZ
 * variable and the wall clock source, so each test that changes one of them also puts it back.
 */
#include "game/shell/SharedFunc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/Clock.h"

namespace Quorvel {
namespace {

TEST(SharedFuncTest, FormatRemainingTime) {
    struct Row {
        int64_t ms;
        bool hour, day, second;
        const char* text;
    };
    // Milliseconds round to the nearest second before the split into fields, so 59'500 becomes 60
    // s and carries into "01:00", and 3'599'500 gains an hour field. The hour and day flags force
    // their own field even at zero, independently of each other: day alone gives "0:01:05", with
    // no hours between. Without seconds, 3'600'000 reads as hours and minutes.
    const std::vector<Row> rows = {
        {0, false, false, true, "00:00"},
        {499, false, false, true, "00:00"},
        {500, false, false, true, "00:01"},
        {59'500, false, false, true, "01:00"},
        {1'800'000, false, false, true, "30:00"},
        {3'599'499, false, false, true, "59:59"},
        {3'599'500, false, false, true, "01:00:00"},
        {72'000'000, false, false, true, "20:00:00"},
        {86'399'500, false, false, true, "1:00:00:00"},
        {86'400'000, false, false, true, "1:00:00:00"},
        {90'061'000, false, false, true, "1:01:01:01"},
        {2'592'000'000, false, false, true, "30:00:00:00"},
        {65'000, true, false, true, "00:01:05"},
        {65'000, false, true, true, "0:01:05"},
        {65'000, true, true, true, "0:00:01:05"},
        {3'600'000, false, false, false, "01:00"},
        // A target that has just passed (full hearts give a next time of 0) shows zero.
        {-1'700'000'000'000, false, false, true, "00:00"},
        {-1, false, false, true, "00:00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SharedFunc::FormatRemainingTime(r.ms, r.hour, r.day, r.second), r.text) << r.ms;
}

TEST(SharedFuncTest, MakeTwoCharacterNumber) {
    EXPECT_EQ(SharedFunc::MakeTwoCharacterNumber(0), "00");
    EXPECT_EQ(SharedFunc::MakeTwoCharacterNumber(9), "09");
    EXPECT_EQ(SharedFunc::MakeTwoCharacterNumber(10), "10");
    // Two is a minimum width; longer numbers are not cut.
    EXPECT_EQ(SharedFunc::MakeTwoCharacterNumber(100), "100");
}

// Sets TZ for the test's duration.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, in which case the destructor removes the variable instead
    // of setting it to an empty text.
    std::optional<std::string> previous_;
};

TEST(SharedFuncTest, DatesConvertThroughTheDeviceTimeZone) {
    // Berlin's rules, spelled out so the test needs no time-zone database.
    ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Row {
        DateTime date;
        int64_t ms;
    };
    // Local and Unspecified both go through the time zone: noon in July is 10:00 UTC, 7'200'000 ms
    // less than the Utc row for the same clock reading. The last number of the time is in
    // microseconds, so 250'999 gives 250 ms.
    const std::vector<Row> rows = {
        {{2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local}, 1'719'828'000'000},  // summer time, UTC+2
        {{2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Unspecified}, 1'719'828'000'000},
        {{2024, 1, 15, 8, 30, 0, 250'999, DateTimeKind::Local}, 1'705'303'800'250},  // UTC+1
        {{2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc}, 1'719'835'200'000},
        {{1970, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc}, 0},  // the fraction of a millisecond is dropped
    };
    for (const Row& r : rows) EXPECT_EQ(SharedFunc::GetUnixTimestampMillis(r.date), r.ms);

    // The way back yields a Local date, and only whole milliseconds survive: 250'000, not the
    // 250'999 of the row above.
    EXPECT_EQ(SharedFunc::FromMilliseconds(1'705'303'800'250),
              (DateTime{2024, 1, 15, 8, 30, 0, 250'000, DateTimeKind::Local}));
    EXPECT_EQ(SharedFunc::GetUnixTimestampMillis(SharedFunc::UnixEpoch), 0);
}

TEST(SharedFuncTest, GameClockReadsTheWallClock) {
    engine::WallClock::SetSource([] { return int64_t{1'234'567}; });
    EXPECT_EQ(SharedFunc::GetCurrentUnixTimestampMillis(), 1'234'567);
    // The source outlives the test, so without this later tests would read the fixed time.
    engine::WallClock::ResetToSystem();
}

}  // namespace
}  // namespace Quorvel
