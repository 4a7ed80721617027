/*
 * Covers parsing and the typed readers built on top of it. Parsing turns bad text into an empty
 * optional and an error text instead of an exception. The readers look up a key and return a value
 * only if it is there, has the right type and fits; otherwise they return an empty optional, or
 * null for arrays and objects.
 */
#include "engine/codec/Json.h"

#include <gtest/gtest.h>

namespace engine::codec {
namespace {

TEST(Json, ParseReportsErrorsWithoutThrowing) {
    // In the sixth text, 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it. The
    // others are cut short, lack a value, have a trailing comma or carry extra text after the
    // value.
    const char* bad[] = {"", "{", "{\"a\":}", "[1,]", "{\"a\":1} x", "\"\xC3\x28\"", "nul"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error).has_value()) << text;
        EXPECT_NE(error.find("parse error"), std::string::npos) << text << ": " << error;
        // The error argument may be left out.
        EXPECT_FALSE(ParseOrderedJson(text).has_value()) << text;
    }
    auto ok = ParseJson(R"({"a": [1, 2, {"b": null}]})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ((*ok)["a"][2]["b"], nullptr);
}

TEST(Json, OrderedParseKeepsKeyOrder) {
    auto j = ParseOrderedJson(R"({"zeta":1,"alpha":2,"mid":3})");
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ(j->dump(), R"({"zeta":1,"alpha":2,"mid":3})");
}

TEST(Json, TypedReads) {
    const Json j = *ParseJson(R"({
        "int": 5, "whole": 3.0, "half": 3.5, "neg": -7,
        "past32": 2147483648, "min32": -2147483648, "below32": -2147483649,
        "max64": 9223372036854775807, "umax": 18446744073709551615,
        "two63": 9223372036854775808.0, "minus2to63": -9223372036854775808.0, "huge": 1e300,
        "str": "x", "yes": true, "arr": [1], "obj": {}, "nil": null
    })");
    struct Case {
        const char* key;
        std::optional<int32_t> i32;
        std::optional<int64_t> i64;
        std::optional<double> number;
    };
    // An integer read accepts a number written with a fraction part if its value is whole: 3.0
    // reads as 3, 3.5 as nothing. Out-of-range values are refused, not clamped. The edges are
    // uneven: -2^63 is INT64_MIN and fits, while 2^63 is one too many. INT64_MAX turned into a
    // double rounds up to 2^63, so a range check in doubles must exclude that bound.
    const Case cases[] = {
        {"int", 5, 5, 5.0},
        {"whole", 3, 3, 3.0},
        {"half", std::nullopt, std::nullopt, 3.5},
        {"neg", -7, -7, -7.0},
        {"past32", std::nullopt, 2147483648LL, 2147483648.0},
        {"min32", INT32_MIN, INT32_MIN, -2147483648.0},
        {"below32", std::nullopt, -2147483649LL, -2147483649.0},
        {"max64", std::nullopt, INT64_MAX, 9223372036854775807.0},
        {"umax", std::nullopt, std::nullopt, 18446744073709551615.0},
        {"two63", std::nullopt, std::nullopt, 9223372036854775808.0},
        {"minus2to63", std::nullopt, INT64_MIN, -9223372036854775808.0},
        {"huge", std::nullopt, std::nullopt, 1e300},
        {"str", std::nullopt, std::nullopt, std::nullopt},
        {"yes", std::nullopt, std::nullopt, std::nullopt},
        {"nil", std::nullopt, std::nullopt, std::nullopt},
        {"missing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing optionals checks presence as well as value, so a wrongly accepted number fails
        // just like a wrong one.
        EXPECT_EQ(ReadInt32(j, c.key), c.i32) << c.key;
        EXPECT_EQ(ReadInt64(j, c.key), c.i64) << c.key;
        EXPECT_EQ(ReadNumber(j, c.key), c.number) << c.key;
    }
    EXPECT_EQ(ReadString(j, "str"), "x");
    EXPECT_EQ(ReadString(j, "int"), std::nullopt);
    EXPECT_EQ(ReadBool(j, "yes"), true);
    // There is no conversion between types: 5 is not read as true, nor as the text "5" above.
    EXPECT_EQ(ReadBool(j, "int"), std::nullopt);
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(ReadArray(j, "arr"), nullptr);
    EXPECT_EQ(ReadArray(j, "arr")->size(), 1u);
    EXPECT_EQ(ReadArray(j, "obj"), nullptr);
    EXPECT_NE(ReadObject(j, "obj"), nullptr);
    EXPECT_EQ(ReadObject(j, "arr"), nullptr);
}

TEST(Json, ReadsFromANonObjectGiveNothing) {
    // One of the texts is a string equal to the key itself, which still must not count as having
    // that key. The readers can therefore be called on parsed input before checking that it is an
    // object.
    for (const char* text : {"[1, 2]", "\"int\"", "5", "null"}) {
        const Json j = *ParseJson(text);
        EXPECT_EQ(ReadInt32(j, "int"), std::nullopt) << text;
        EXPECT_EQ(ReadString(j, "int"), std::nullopt) << text;
        EXPECT_EQ(ReadArray(j, "int"), nullptr) << text;
    }
}

}  // namespace
}  // namespace engine::codec
