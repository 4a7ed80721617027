/*
 * Runs a one-second animation whose events name methods of the component under test, and logs
 * which callbacks they raise. The animator delivers the events by name as time passes, and the
 * component turns a known name into the matching callback.
 */
#include "game/shell/FunctionCallAnimationInterface.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using FunctionCallAnimationInterfaceTest = ShellUiTest;

TEST_F(FunctionCallAnimationInterfaceTest, AnimationEventsRaiseTheMatchingCallbacks) {
    auto controller = std::make_shared<engine::AnimatorController>();
    // Call_2 fires before Call_1, so the log proves that names, not order, choose the callback.
    controller->AddState({"Open", 1.0f, false, {{0.25f, "Call_2"}, {0.5f, "Call_1"}, {0.75f, "Other"}}});
    engine::GameObject& go = world->CreateObject("Chest");
    go.AddComponent<engine::Animator>(controller);
    auto& hooks = go.AddComponent<FunctionCallAnimationInterface>();
    std::vector<std::string> log;
    hooks.callBack1.Connect([&] { log.push_back("1@" + std::to_string(Now())); }).Release();
    hooks.callBack2.Connect([&] { log.push_back("2"); }).Release();
    hooks.callBack3.Connect([&] { log.push_back("3"); }).Release();
    StepSeconds(0.3);
    EXPECT_EQ(log, std::vector<std::string>{"2"});
    StepSeconds(0.8);
    // The unknown event at 0.75 s has passed by now and added nothing.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].substr(0, 2), "1@");
    EXPECT_FALSE(hooks.OnAnimationEvent("Other"));
    hooks.Call_3();
    EXPECT_EQ(log.back(), "3");
}

}  // namespace
}  // namespace Quorvel::testing
