/*
 * Feeds hand-written JSON to TutorialInfo::FromJson and checks the steps that come out. Keys that
 * are missing or of the wrong type leave defaults behind and the rest of the record is still read,
 * while a step without a usable type is dropped whole. LogRecorder catches the warnings and
 * errors, so the tests also pin down that such input is reported.
 */
#include "game/match/tutorial/TutorialInfo.h"

#include <gtest/gtest.h>

#include "tests/support/LogRecorder.h"

namespace Quorvel {
namespace {

using engine::codec::Json;
using TutorialType = TutorialInfo::TutorialType;

// Text that does not parse fails the test but yields an empty Json, so the caller still runs to
// its end.
Json Parse(const char* text) {
    auto j = engine::codec::ParseJson(text);
    EXPECT_TRUE(j.has_value()) << text;
    return j.value_or(Json());
}

TEST(TutorialInfoTest, ReadsEveryKeyOfAStep) {
    const TutorialInfo info = TutorialInfo::FromJson(Parse(R"({"id":7,"steps":[{
        "name":"n","description":"Tap!","windowPosition":{"x":0.25,"y":0.75},"type":7,
        "items":[{"x":2,"y":3},{"x":3.9,"y":-0.5}],"showHand":true,"handPosition":{"x":2,"y":3},
        "showArrow":true,"arrowPosition":{"x":0.6,"y":0.4},"arrowRotation":45}]})"));
    EXPECT_EQ(info.id, 7);
    ASSERT_EQ(info.steps.size(), 1u);
    const auto& s = info.steps[0];
    EXPECT_EQ(s.name, "n");
    EXPECT_EQ(s.description, "Tap!");
    EXPECT_FLOAT_EQ(s.windowPosition.x, 0.25f);
    EXPECT_FLOAT_EQ(s.windowPosition.y, 0.75f);
    EXPECT_EQ(s.type, TutorialType::ClickOnItems);
    // items is optional and dereferenced next, so the test has to stop here when it is absent.
    ASSERT_TRUE(s.items);
    // Cell numbers are cut towards zero.
    EXPECT_EQ(*s.items, (std::vector<TutorialInfo::ItemPosition>{{2, 3}, {3, 0}}));
    EXPECT_TRUE(s.showHand);
    EXPECT_FLOAT_EQ(s.handPosition.x, 2);
    EXPECT_TRUE(s.showArrow);
    EXPECT_FLOAT_EQ(s.arrowPosition.x, 0.6f);
    EXPECT_FLOAT_EQ(s.arrowRotation, 45);
}

TEST(TutorialInfoTest, KeysOfTheWrongTypeKeepTheirDefaultsAndAreLogged) {
    engine::testing::LogRecorder log;
    const TutorialInfo info = TutorialInfo::FromJson(Parse(R"({"id":"3","steps":[{
        "type":2,"description":5,"windowPosition":[1,2],"items":{"x":1},"showHand":"yes",
        "handPosition":{"x":"a","y":2},"arrowRotation":null}]})"));
    EXPECT_EQ(info.id, 0);
    ASSERT_EQ(info.steps.size(), 1u);
    const auto& s = info.steps[0];
    EXPECT_EQ(s.type, TutorialType::ShowGoal);
    EXPECT_EQ(s.description, "");
    EXPECT_FLOAT_EQ(s.windowPosition.x, 0);
    EXPECT_FALSE(s.items);
    EXPECT_FALSE(s.showHand);
    EXPECT_FLOAT_EQ(s.handPosition.x, 0);
    EXPECT_FLOAT_EQ(s.handPosition.y, 2);
    EXPECT_FLOAT_EQ(s.arrowRotation, 0) << "null reads as missing";
    // Six values have the wrong type: id, description, windowPosition, items, showHand and
    // handPosition.x. The null arrowRotation is not among them.
    EXPECT_GE(log.Warnings("wrong type"), 6);
}

TEST(TutorialInfoTest, StepsThatNoActionCouldFinishAreLeftOut) {
    engine::testing::LogRecorder log;
    const TutorialInfo info =
        TutorialInfo::FromJson(Parse(R"({"id":1,"steps":[{"type":2},7,{"type":0},{},{"type":9},{"type":3.5},{"type":6}]})"));
    ASSERT_EQ(info.steps.size(), 2u);
    EXPECT_EQ(info.steps[0].type, TutorialType::ShowGoal);
    EXPECT_EQ(info.steps[1].type, TutorialType::ClickOnDice);
    // Of seven entries only types 2 and 6 stay; 7, type 0, the empty object, type 9 and type 3.5
    // make the five.
    EXPECT_EQ(log.Errors("left out"), 5);
}

TEST(TutorialInfoTest, ARecordWithoutStepsOrNotAnObjectHasNoSteps) {
    for (const char* text : {R"({"id":4})", R"({"id":4,"steps":{}})", R"([1,2])", R"("tutorial")", "null"}) {
        const TutorialInfo info = TutorialInfo::FromJson(Parse(text));
        EXPECT_TRUE(info.steps.empty()) << text;
    }
}

}  // namespace
}  // namespace Quorvel
