/*
 * Formats numbers for display. Grouped and WholePart round or truncate first and pass the result
 * through Saturate, so NaN and huge values still give digits; Plain formats the float directly.
 */
#include "game/shell/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Quorvel::NumberText {

namespace {

// Casting a double outside the int64 range is undefined behaviour, so NaN and both bounds are
// handled before the cast.
int64_t Saturate(double v) {
    constexpr double kMax = 9.2233720368547748e18;  // first double above INT64_MAX
    if (std::isnan(v)) return 0;
    if (v >= kMax) return std::numeric_limits<int64_t>::max();
    if (v <= -kMax) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

}  // namespace

std::string Grouped(double value) {
    int64_t n = Saturate(std::round(value));
    // The magnitude as unsigned, so INT64_MIN has one too.
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    if (n < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left form whole groups: for 1500, i = 1 leaves 3
        // digits, giving 1,500.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string Plain(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also for -0
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string WholePart(float value) {
    if (std::isnan(value)) return "0";
    return std::to_string(Saturate(std::trunc(static_cast<double>(value))));
}

}  // namespace Quorvel::NumberText
