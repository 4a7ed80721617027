/*
 * Plays the icon's earn animation and samples its scale during and after the punch, including
 * restarts before it has ended.
 */
#include "game/shell/ResourceValueDisplayer.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ResourceValueDisplayerTest = ShellUiTest;

TEST_F(ResourceValueDisplayerTest, TheIconPunchesAndSettlesAtItsSize) {
    engine::GameObject& go = world->CreateObject("Coins");
    auto& displayer = go.AddComponent<ResourceValueDisplayer>();
    engine::GameObject& icon = go.CreateChild("Icon");
    displayer.Icon = &icon.AddComponent<engine::Image>();

    displayer.PlayEarnAnimation();
    Step();
    // Now() less the frame already stepped is the moment the punch began, so this samples it 0.05
    // s in, where the scale has reached 1.2.
    StepTo(Now() - kFrame + 0.05);
    EXPECT_NEAR(icon.transform().localScale().x, 1.2f, 1e-4);
    displayer.PlayEarnAnimation();  // again, half-way up
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1) << "a new punch starts from rest";
    displayer.PlayEarnAnimation();
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(icon.transform().localScale().y, 1);
}

}  // namespace
}  // namespace Quorvel::testing
