/*
 * Pins the texts that NumberText makes from numbers, with tables that favour rounding, sign and
 * range limits.
 */
#include "game/shell/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quorvel {
namespace {

TEST(NumberTextTest, GroupedWritesThousandsWithCommas) {
    struct Case {
        double value;
        const char* text;
    };
    // Halves round away from zero, so -2.5 gives "-3"; 1e30 exceeds int64_t and stops at its
    // largest value.
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1500, "1,500"},
                   Case{-12345678, "-12,345,678"}, Case{2.5, "3"}, Case{-2.5, "-3"}, Case{1e30, "9,223,372,036,854,775,807"}})
        EXPECT_EQ(NumberText::Grouped(c.value), c.text) << c.value;
}

TEST(NumberTextTest, PlainIsTheShortestDecimalText) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign, and 1e10 is written without an exponent.
    for (Case c : {Case{42.7f, "42.7"}, Case{0.5f, "0.5"}, Case{100, "100"}, Case{-3, "-3"}, Case{-0.0f, "0"},
                   Case{1e10f, "10000000000"}, Case{std::numeric_limits<float>::infinity(), "Infinity"}})
        EXPECT_EQ(NumberText::Plain(c.value), c.text) << c.value;
    EXPECT_EQ(NumberText::WholePart(42.7f), "42");
    // The fraction is cut off, not floored, which would give "-43".
    EXPECT_EQ(NumberText::WholePart(-42.7f), "-42");
}

}  // namespace
}  // namespace Quorvel
