/*
 * Checks how LevelInfo::FromJson maps parsed JSON to level data: which values it takes, which
 * defaults it falls back to and what it logs. Every text goes through Read, which parses it and
 * maps it as level 3, so the expected warnings name that number. Where warnings count, a
 * LogRecorder is created before Read, since it has to be alive while the mapping logs.
 */
#include "game/board/LevelInfo.h"

#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"

namespace Quorvel::testing {
namespace {

// A text that does not parse fails the test but does not stop it: an empty Json value is mapped
// instead, so the caller still gets a LevelInfo. ASSERT_TRUE would not compile here, because it
// needs a function that returns void.
LevelInfo Read(const std::string& text) {
    auto json = engine::codec::ParseJson(text);
    EXPECT_TRUE(json.has_value()) << text;
    return LevelInfo::FromJson(json ? *json : engine::codec::Json(), 3);
}

TEST(LevelInfoTest, AbsentKeysKeepTheirDefaults) {
    const LevelInfo info = Read("{}");
    EXPECT_EQ(info.level, 0);
    EXPECT_EQ(info.width, 1);
    EXPECT_EQ(info.height, 1);
    EXPECT_TRUE(info.cells.empty());
    // The colour counts default to -1 and not 0, so an absent count differs from a written 0.
    EXPECT_EQ(info.startColorCount, -1);
    EXPECT_EQ(info.colorCount, -1);
    EXPECT_EQ(info.moves, 0);
    EXPECT_TRUE(info.points.empty());
    EXPECT_TRUE(info.tutorial.is_null());
}

TEST(LevelInfoTest, EveryKeyIsRead) {
    const LevelInfo info = Read(R"({"level":12,"width":2,"height":1,"cells":[2,3],"extraItems":[0,33],
        "startColorCount":4,"colorCount":3,"goals":[{"type":3,"count":9}],"moves":21,"points":[10,20,30],
        "borders":[{"x":0.5,"y":-0.5,"width":3,"height":1,"type":4}],"tutorial":{"steps":[1]}})");
    EXPECT_EQ(info.level, 12);
    EXPECT_EQ(info.cells, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(info.extraItems, (std::vector<int32_t>{0, 33}));
    EXPECT_EQ(info.startColorCount, 4);
    EXPECT_EQ(info.colorCount, 3);
    ASSERT_EQ(info.goals.size(), 1u);
    EXPECT_EQ(info.goals[0].type, 3);
    EXPECT_EQ(info.goals[0].count, 9);
    EXPECT_EQ(info.moves, 21);
    EXPECT_EQ(info.points, (std::vector<int32_t>{10, 20, 30}));
    ASSERT_EQ(info.borders.size(), 1u);
    EXPECT_FLOAT_EQ(info.borders[0].y, -0.5f);
    EXPECT_EQ(info.borders[0].type, 4);
    EXPECT_EQ(info.tutorial["steps"][0], 1);
}

TEST(LevelInfoTest, WronglyTypedKeysCountAsAbsentAndAreLogged) {
    struct Case {
        std::string text;
        std::string key;
    };
    // Each text spoils one key. 2.5 is no whole number, 4294967296 is 2^32 and does not fit 32
    // bits, and true does not pass for 1. One bad element drops its whole array: [2,"3"] leaves
    // cells empty instead of holding the 2.
    const std::vector<Case> cases = {
        {R"({"width":"9"})", "width"},         {R"({"height":null})", "height"},
        {R"({"moves":2.5})", "moves"},         {R"({"cells":{"0":2}})", "cells"},
        {R"({"cells":[2,"3"]})", "cells"},     {R"({"points":[1,2,1e30]})", "points"},
        {R"({"goals":{"type":2}})", "goals"},  {R"({"tutorial":[1]})", "tutorial"},
        {R"({"level":4294967296})", "level"},  {R"({"colorCount":true})", "colorCount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh recorder for each case keeps the expected count of 1 to that text alone.
        LogRecorder log;
        const LevelInfo info = Read(c.text);
        EXPECT_EQ(log.Warnings("Level 3: \"" + c.key + "\" has the wrong type"), 1);
        // No text in the table holds a usable width, height, cell list or goal list, so the same
        // defaults are expected whichever key is at fault.
        EXPECT_EQ(info.width, 1);
        EXPECT_EQ(info.height, 1);
        EXPECT_TRUE(info.cells.empty());
        EXPECT_TRUE(info.goals.empty());
    }
    // Whole numbers written as fractions are whole numbers.
    EXPECT_EQ(Read(R"({"width":3.0,"cells":[2.0,1e1]})").cells, (std::vector<int32_t>{2, 10}));
}

TEST(LevelInfoTest, BadBorderAndGoalEntriesAreSkippedOneByOne) {
    LogRecorder log;
    // Of the borders only the first survives: 1e39 is beyond the range of a float, 2.5 is no whole
    // type and "x" is no object. Of the goals only the one with the type "2" is dropped; the count
    // "many" is logged too, but its goal stays with a count of 0. That makes two goals and two
    // warnings.
    const LevelInfo info = Read(R"({"borders":[{"x":1,"y":1,"width":1,"height":1,"type":2},
        {"x":1e39,"y":1,"width":1,"height":1,"type":2},{"x":1,"y":1,"width":1,"height":1,"type":2.5},"x"],
        "goals":[{"type":2,"count":3},{"type":"2","count":3},{"type":4,"count":"many"}]})");
    ASSERT_EQ(info.borders.size(), 1u);
    EXPECT_EQ(log.Warnings("border entry"), 3);
    ASSERT_EQ(info.goals.size(), 2u);
    EXPECT_EQ(info.goals[1].type, 4);
    EXPECT_EQ(info.goals[1].count, 0);
    EXPECT_EQ(log.Warnings("goal"), 2);
}

TEST(LevelInfoTest, ATextThatIsNoObjectMapsToTheDefaults) {
    // All four are valid JSON, so the check inside Read passes and it is the mapping that turns
    // them down.
    for (const char* text : {"[]", "7", "\"level\"", "null"}) {
        LogRecorder log;
        const LevelInfo info = Read(text);
        EXPECT_EQ(info.width, 1);
        EXPECT_EQ(log.Warnings("not a JSON object"), 1) << text;
    }
}

}  // namespace
}  // namespace Quorvel::testing
