#pragma once
// A calendar date and time of day, with the kind of clock it was read on. A date of local or
// unspecified kind is read as device-local time when it is converted to the game clock.
#include <cstdint>

namespace Quorvel {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;  // 0-999999
    DateTimeKind kind = DateTimeKind::Unspecified;

    bool operator==(const DateTime&) const = default;
};

}  // namespace Quorvel
