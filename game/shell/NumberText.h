#pragma once
// Number texts of the counters and bars: whole numbers grouped by thousands, and the shortest
// plain decimal text of a float.
#include <cstdint>
#include <string>

namespace Quorvel::NumberText {

// "1,500", "-12,345,678": digits grouped by three with commas, no decimals. A fractional value is
// rounded half away from zero first; values beyond int64 saturate.
std::string Grouped(double value);
// The shortest decimal text that reads back as the same float, never in exponent form: "42.7",
// "0.5", "100", "-3". Infinities and NaN read "Infinity", "-Infinity" and "NaN".
std::string Plain(float value);
// The whole part (towards zero) as decimal digits: 42.7 gives "42".
std::string WholePart(float value);

}  // namespace Quorvel::NumberText
