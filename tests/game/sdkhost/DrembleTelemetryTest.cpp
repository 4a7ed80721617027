/*
 * Sends events through DrembleTelemetry and compares what reaches the recording SDK with a table
 * of names and property strings. An accepted event arrives once, under its own name, with its JSON
 * in compact form; a refused one makes Track return false, never reaches the SDK and leaves one
 * warning. A second test makes the SDK call throw and expects false and a warning in place of the
 * exception.
 */
#include "game/sdkhost/DrembleTelemetry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/sdkhost/TelemetryRecorder.h"

namespace Quorvel {
namespace {

class DrembleTelemetryTest : public YaravoSDK::testing::BridgeTest {
protected:
    testing::TelemetryRecorder sdk;
    YaravoSDK::testing::LogRecorder logs;
};

TEST_F(DrembleTelemetryTest, NamesAndPropertiesPassTheGateOrAreDroppedWithTheirWarning) {
    // One letter and 63 more make 64 characters, the longest name in the table that passes; with
    // "c" added it is 65 and is dropped.
    const std::string name64 = "a" + std::string(63, 'b');
    struct Case {
        std::string name;
        std::string properties;
        const char* sent;  // what the SDK receives; nullptr: dropped
        const char* warning;
    };
    const char* kName = "[DrembleTelemetry] 事件名非法，已丢弃: '";
    const char* kFields = "[DrembleTelemetry] 事件属性含敏感字段，已丢弃: '";
    const Case cases[] = {
        {"login_ok", R"({ "a" : 1, "b":"x" })", R"({"a":1,"b":"x"})", nullptr},
        {"empty_props", "", "{}", nullptr},
        {name64, "{}", "{}", nullptr},
        {name64 + "c", "{}", nullptr, kName},
        {"Login", "{}", nullptr, kName},
        {"9lives", "{}", nullptr, kName},
        {"", "{}", nullptr, kName},
        {"has-dash", "{}", nullptr, kName},
        {"tok", R"({"Token":"x"})", nullptr, kFields},
        {"uid", R"({"USER_ID":"x"})", nullptr, kFields},
        {"keyed", R"({"key":"x"})", nullptr, kFields},
        // Only top-level names are looked at.
        {"nested", R"({"outer":{"token":"x"}})", R"({"outer":{"token":"x"}})", nullptr},
        {"near_names", R"({"token_count":2,"keys":1})", R"({"token_count":2,"keys":1})", nullptr},
        {"array", "[1,2]", nullptr, kFields},
        {"broken", "{\"a\":", nullptr, kFields},
        {"scalar", "5", nullptr, kFields},
    };
    for (const Case& c : cases) {
        sdk.clear();
        const std::string warning = c.warning ? std::string(c.warning) + c.name + "'" : std::string();
        // The log is not emptied between cases, so the count taken before the call is the base for
        // expecting exactly one more.
        const int warnings = c.warning ? logs.Warnings(warning) : 0;
        EXPECT_EQ(DrembleTelemetry::Track(c.name, c.properties), c.sent != nullptr) << c.name;
        if (c.sent) {
            ASSERT_EQ(sdk.tracked().size(), 1u) << c.name;
            EXPECT_EQ(sdk.tracked()[0].first, c.name);
            EXPECT_EQ(sdk.tracked()[0].second, c.sent);
        } else {
            EXPECT_TRUE(sdk.tracked().empty()) << c.name;
            EXPECT_EQ(logs.Warnings(warning), warnings + 1) << c.name;
        }
    }
}

TEST_F(DrembleTelemetryTest, AnSdkFailureIsAWarningAndFalseNeverAnException) {
    sdk.bridge->throwOnTrack = true;
    // Starts as true so that only a returned false passes the check; after a throw it would still
    // be true.
    bool sent = true;
    EXPECT_NO_THROW(sent = DrembleTelemetry::Track("login_diag_init", "{}"));
    EXPECT_FALSE(sent);
    EXPECT_EQ(logs.Warnings("[DrembleTelemetry] 上报失败（不阻断业务）: telemetry is off"), 1);
}

}  // namespace
}  // namespace Quorvel
