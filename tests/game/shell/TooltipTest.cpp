/*
 * Drives tooltips through the fixture's manager, from ShowTooltip() until the object is gone. The
 * manager keeps the current tooltip in currentTooltip, and showing another one closes it first.
 * Closing takes time, so the tests hold an engine::Ref, step frames and watch when the reference
 * tests absent.
 */
#include "game/shell/Tooltip.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "game/shell/GameButton.h"

namespace Quorvel::testing {
namespace {

using TooltipTest = DialogTest;

TEST_F(TooltipTest, ShowsAtItsPointWithItsText) {
    Tooltip* tip = manager->ShowTooltip(120, 340, "Line one\nLine two");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform().position(), (engine::Vec3{120, 340, 0}));
    EXPECT_EQ(tip->TextLabel->text, "Line one\nLine two");
    EXPECT_EQ(tip->gameObject().parent(), dialogs) << "made under the manager's own object";
    EXPECT_EQ(manager->currentTooltip.get(), tip);
}

TEST_F(TooltipTest, ASecondTooltipClosesTheFirst) {
    engine::Ref<Tooltip> first(manager->ShowTooltip(0, 0, "first"));
    Tooltip* second = manager->ShowTooltip(10, 10, "second");
    EXPECT_TRUE(first->isClosing());
    // Until this frame runs, the first tooltip is closing but still exists.
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(manager->currentTooltip.get(), second);
    EXPECT_TRUE(manager->CloseTooltip());
    Step();
    EXPECT_FALSE(manager->CloseTooltip()) << "the manager's reference now tests absent";
}

TEST_F(TooltipTest, TheNextPressClosesItButNotThePressThatOpenedIt) {
    GameButton& button = ShellTemplates::BuildButton(*dialogs, "Info", {0, -600}, {200, 120}, "button_blue", "?");
    engine::Ref<Tooltip> tip;
    button.onPress.Connect([&] { tip = manager->ShowTooltip(0, 0, "hint"); }).Release();
    Step();
    const engine::Vec2 at = CentreOf(button.gameObject());
    Press(at);
    ASSERT_TRUE(tip);
    // Holding the finger down and then lifting it must both leave the tooltip open; it takes a new
    // press to close it.
    Step(5);  // the finger stays down
    Release(at);
    Step(5);
    EXPECT_TRUE(tip) << "the opening press does not close it";
    EXPECT_FALSE(tip->isClosing());

    Press({30, 30});  // anywhere
    EXPECT_FALSE(tip);
}

TEST_F(TooltipTest, CloseWaitsItsDelay) {
    Tooltip* tip = manager->ShowTooltip(0, 0, "slow");
    tip->closeDelay = 0.25f;
    engine::Ref<Tooltip> ref(tip);
    tip->Close();
    tip->Close();
    // The delay is 0.25 s: at 0.2 s the tooltip still exists, at 0.3 s it is gone. The second
    // Close() does not cut the wait short.
    StepSeconds(0.2);
    EXPECT_TRUE(ref);
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Quorvel::testing
