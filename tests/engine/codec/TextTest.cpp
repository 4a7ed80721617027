/*
 * Checks strict UTF-8 validation and number parsing through tables of literal inputs. The UTF-8
 * tests split accepted and rejected byte sequences into two lists, with many samples at the limits
 * of the encoding. The number tests pair one text with the result expected at each width, so a
 * single row shows where the narrower type gives up and the wider one still answers. A parse
 * yields an empty optional on refusal, and the whole text has to be the number: there is no
 * partial result.
 */
#include "engine/codec/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::codec {
namespace {

TEST(Utf8, AcceptsWellFormedText) {
    // The samples sit on both sides of each change of length: U+07FF is the last code point that
    // fits two bytes and U+0800 the first that needs three. The empty string counts as valid.
    const char* valid[] = {
        "",
        "plain ascii",
        "\xC3\xA9",                  // U+00E9
        "\xDF\xBF",                  // U+07FF, last two-byte
        "\xE0\xA0\x80",              // U+0800, first three-byte
        "\xE2\x82\xAC",              // U+20AC
        "\xED\x9F\xBF",              // U+D7FF, just below the surrogates
        "\xEE\x80\x80",              // U+E000, just above them
        "\xF0\x90\x80\x80",          // U+10000, first four-byte
        "\xF0\x9F\x8E\x89",          // U+1F389
        "\xF4\x8F\xBF\xBF",          // U+10FFFF, the last code point
    };
    for (const char* t : valid) EXPECT_TRUE(IsValidUtf8(t)) << t;
    // The explicit length 3 keeps the NUL and the b in the view. Built from a plain char pointer,
    // the view would end after the a and the embedded NUL would go untested.
    EXPECT_TRUE(IsValidUtf8(std::string_view("a\0b", 3)));
}

TEST(Utf8, RejectsMalformedText) {
    // An overlong form spends more bytes than its value needs: C0 80 carries the value 0, which
    // fits one byte. A lead byte of F5 already means a value past U+10FFFF, and 28 is an ordinary
    // parenthesis, not a continuation byte.
    const char* invalid[] = {
        "\xC0\x80",          // overlong NUL
        "\xC1\xBF",          // overlong
        "\xE0\x80\xAF",      // overlong '/'
        "\xE0\x9F\xBF",      // overlong U+07FF
        "\xF0\x8F\xBF\xBF",  // overlong U+FFFF
        "\xED\xA0\x80",      // U+D800
        "\xED\xBF\xBF",      // U+DFFF
        "\xF4\x90\x80\x80",  // U+110000
        "\xF5\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\x80",              // lone continuation
        "a\xBF",
        "\xC3",              // truncated
        "\xE2\x82",
        "\xF0\x9F\x8E",
        "\xC3\x28",          // continuation missing
        "\xE2\x28\xAC",
        "\xF0\x9F\x28\x89",
    };
    // PrintToString escapes the bytes, so a failure message does not itself contain malformed
    // text.
    for (const char* t : invalid) EXPECT_FALSE(IsValidUtf8(t)) << ::testing::PrintToString(t);
}

TEST(StrictParse, Integers) {
    struct Case {
        const char* text;
        std::optional<int32_t> i32;
        std::optional<int64_t> i64;
    };
    // The limits come in pairs: 2147483647 fits both widths, while one more is refused as int32
    // and still exact as int64. Overflow gives nullopt, not a clamped or wrapped value. Leading
    // zeros stay decimal, so 007 is 7.
    const Case cases[] = {
        {"0", 0, 0},
        {"-0", 0, 0},
        {"42", 42, 42},
        {"007", 7, 7},
        {"+1", 1, 1},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, -2147483648LL},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"9223372036854775807", std::nullopt, INT64_MAX},
        {"-9223372036854775808", std::nullopt, INT64_MIN},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"++1", std::nullopt, std::nullopt},
        {"1_000", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt32(c.text), c.i32) << '"' << c.text << '"';
        EXPECT_EQ(ParseInt64(c.text), c.i64) << '"' << c.text << '"';
    }
    // With length 3 the NUL is part of the text, so it is trailing garbage. A parser that stopped
    // at the terminator would return 12 here.
    EXPECT_EQ(ParseInt32(std::string_view("12\0", 3)), std::nullopt);
}

TEST(StrictParse, Reals) {
    struct Case {
        const char* text;
        std::optional<double> d;
        std::optional<float> f;
    };
    // The largest float is about 3.4028e38, so 3.5e38 is empty as a float but fine as a double;
    // 1e400 exceeds both. The words inf and nan and hexadecimal floats are refused although strtod
    // accepts them.
    const Case cases[] = {
        {"0", 0.0, 0.0f},
        {"1.5", 1.5, 1.5f},
        {"-0.25", -0.25, -0.25f},
        {"+2.5", 2.5, 2.5f},
        {"1e3", 1000.0, 1000.0f},
        {"1E-2", 0.01, 0.01f},
        {"2.5e+2", 250.0, 250.0f},
        {".5", 0.5, 0.5f},
        {"5.", 5.0, 5.0f},
        {"3.5e38", 3.5e38, std::nullopt},  // past the float range
        {"1e400", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"e3", std::nullopt, std::nullopt},
        {"1e+", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"-infinity", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"0x1p3", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
    };
    // The comparison is exact, without a tolerance: 1E-2 has to give the same double as the
    // literal 0.01.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDouble(c.text), c.d) << '"' << c.text << '"';
        EXPECT_EQ(ParseFloat(c.text), c.f) << '"' << c.text << '"';
    }
    // Parsed as a float directly, not as a double rounded twice.
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
}

}  // namespace
}  // namespace engine::codec
