/*
 * Checks the JSON writer: Object() takes a flat list of alternating keys and values and writes
 * them in that order, and Escape() prepares text for use inside a JSON string.
 */
#include "sdk/Json.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/sdk/SdkTestSupport.h"

namespace YaravoSDK {
namespace {

TEST(JsonTest, ObjectWritesPairsInOrderWithTheirKinds) {
    EXPECT_EQ(Json::Object({"ok", false, "errorCode", "CONFIG_INVALID"}), R"({"ok":false,"errorCode":"CONFIG_INVALID"})");
    EXPECT_EQ(Json::Object({}), "{}");
    EXPECT_EQ(Json::Object({"a", nullptr, "b", std::nullopt, "n", 5, "t", true}), R"({"a":null,"b":null,"n":5,"t":true})");
    EXPECT_EQ(Json::Object({"say", "a \"quote\"\n"}), R"({"say":"a \"quote\"\n"})");
    // A list of odd length ends in a key without a value, which throws instead of writing broken
    // JSON.
    EXPECT_THROW(Json::Object({"lonely"}), std::out_of_range);
}

TEST(JsonTest, NumbersAreWrittenTheSameInAnyLocale) {
    // A decimal comma would turn 1.5 into 1,5, which breaks the JSON.
    testing::CommaLocale comma;
    EXPECT_EQ(Json::Object({"x", 1.5, "y", -0.25}), R"({"x":1.5,"y":-0.25})");
}

TEST(JsonTest, EscapeReplacesOnlyItsFourCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"back\\slash", "back\\\\slash"},
        {"\"q\"", "\\\"q\\\""},
        {"line\nfeed", "line\\nfeed"},
        {"carriage\rreturn", "carriage\\rreturn"},
        {"tab\tstays", "tab\tstays"},
        {"\x01" "bell\x07", "\x01" "bell\x07"},
        {"größe", "größe"},
    };
    // Tabs, other control characters and UTF-8 letters pass through unchanged.
    for (const auto& c : cases) EXPECT_EQ(Json::Escape(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace YaravoSDK
