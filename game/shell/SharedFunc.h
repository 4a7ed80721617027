#pragma once
// The game clock (UTC Unix milliseconds from the engine's wall clock, so tests can set it) and the
// countdown text every timer label shows.
#include <cstdint>
#include <string>

#include "game/shell/DateTime.h"

namespace Quorvel {

class SharedFunc {
public:
    static constexpr DateTime UnixEpoch{1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc};

    // Milliseconds from UnixEpoch to now. Every saved point in time and rule duration uses it.
    static int64_t GetCurrentUnixTimestampMillis();
    // The date converted to UTC (local and unspecified dates are device-local time), then
    // milliseconds from UnixEpoch with the fraction of a millisecond dropped.
    static int64_t GetUnixTimestampMillis(const DateTime& date);
    // UnixEpoch plus ms, as device-local time.
    static DateTime FromMilliseconds(int64_t ms);

    // mm:ss below an hour, hh:mm:ss below a day, d:hh:mm:ss from a day on (with the default
    // flags), the milliseconds rounded half up to whole seconds. A negative time shows as 0.
    static std::string FormatRemainingTime(int64_t time, bool alwaysIncludeHour = false,
                                           bool alwaysIncludeDay = false, bool includeSecond = true);
    // Decimal digits, with a "0" in front of a number of 9 or less.
    static std::string MakeTwoCharacterNumber(int64_t number);
};

}  // namespace Quorvel
