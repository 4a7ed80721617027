/*
 * Converts between Unix milliseconds and calendar dates, and turns a remaining time into countdown
 * digits. The functions are static and keep no state. Utc dates are converted by calendar
 * arithmetic alone; other kinds go through the C library and so depend on the device's time zone.
 */
#include "game/shell/SharedFunc.h"

#include <chrono>
#include <ctime>

#include "engine/time/Clock.h"

namespace Quorvel {

namespace {

// C++ division truncates toward zero, so this takes off one more when there is a remainder and the
// signs differ: -1 / 1000 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t SharedFunc::GetCurrentUnixTimestampMillis() { return engine::WallClock::NowMs(); }

int64_t SharedFunc::GetUnixTimestampMillis(const DateTime& date) {
    int64_t seconds;
    if (date.kind == DateTimeKind::Utc) {
        using namespace std::chrono;
        const sys_days days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                            day{static_cast<unsigned>(date.day)}};
        seconds = days.time_since_epoch().count() * 86400LL + date.hour * 3600LL + date.minute * 60LL +
                  date.second;
    } else {
        std::tm tm{};
        tm.tm_year = date.year - 1900;
        tm.tm_mon = date.month - 1;
        tm.tm_mday = date.day;
        tm.tm_hour = date.hour;
        tm.tm_min = date.minute;
        tm.tm_sec = date.second;
        tm.tm_isdst = -1;  // let the time zone rules decide
        seconds = static_cast<int64_t>(std::mktime(&tm));
    }
    return seconds * 1000 + date.microsecond / 1000;
}

DateTime SharedFunc::FromMilliseconds(int64_t ms) {
    const int64_t seconds = FloorDiv(ms, 1000);
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Thanks to the floored seconds the rest is within 0 to 999 even before the epoch: ms = -1
    // gives second -1 and 999000 microseconds.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                    static_cast<int>(ms - seconds * 1000) * 1000, DateTimeKind::Local};
}

std::string SharedFunc::FormatRemainingTime(int64_t time, bool alwaysIncludeHour, bool alwaysIncludeDay,
                                            bool includeSecond) {
    // A countdown whose target has just passed must not show a minus sign inside the digits.
    if (time < 0) time = 0;
    // 1499 ms gives 1 and 1500 ms gives 2, so 59500 ms already reads 01:00.
    const int64_t s = time / 1000 + (time % 1000 >= 500 ? 1 : 0);
    const int64_t d = s / 86400;
    // Each unit subtracts the larger ones: 90061 s gives d = 1, h = 25 - 24 = 1, m = 1501 - 1500 =
    // 1, r = 1, shown as 1:01:01:01.
    const int64_t h = s / 3600 - 24 * d;
    const int64_t m = s / 60 - 60 * (s / 3600);
    const int64_t r = s % 60;

    std::string text;
    if (s > 86399 || alwaysIncludeDay) text.append(std::to_string(d)).append(":");
    // The d > 0 test keeps a zero hour after a day, so 86400 s reads 1:00:00:00.
    if (d > 0 || alwaysIncludeHour || h > 0) text.append(MakeTwoCharacterNumber(h)).append(":");
    text.append(MakeTwoCharacterNumber(m));
    if (includeSecond) text.append(":").append(MakeTwoCharacterNumber(r));
    return text;
}

std::string SharedFunc::MakeTwoCharacterNumber(int64_t number) {
    std::string text = std::to_string(number);
    if (number <= 9) text.insert(text.begin(), '0');
    return text;
}

}  // namespace Quorvel
