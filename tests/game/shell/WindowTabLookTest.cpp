/*
 * Checks that WindowTabLook switches its button between active and inactive on the matching
 * animation event, and tells by its return value whether it handled the event.
 */
#include "game/shell/WindowTabLook.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/Canvas.h"
#include "game/shell/GameButton.h"

namespace Quorvel::testing {
namespace {

using WindowTabLookTest = ShellUiTest;

TEST_F(WindowTabLookTest, FollowsTheStateEvents) {
    engine::GameObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameButton& button = ShellTemplates::BuildButton(canvas, "Tab", {0, 0}, {200, 120}, "button_blue", "");
    auto& look = button.gameObject().AddComponent<WindowTabLook>();
    look.button = &button;
    EXPECT_TRUE(look.OnAnimationEvent(WindowTabLook::kInactiveEvent));
    EXPECT_FALSE(button.active());
    EXPECT_TRUE(look.OnAnimationEvent(WindowTabLook::kActiveEvent));
    EXPECT_TRUE(button.active());
    // An unknown event is answered with false and leaves the button as the last known event set
    // it.
    EXPECT_FALSE(look.OnAnimationEvent("Other"));
    EXPECT_TRUE(button.active());
}

}  // namespace
}  // namespace Quorvel::testing
