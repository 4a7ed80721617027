/*
 * Checks that a TooltipViewer shows its text through the manager at its target's position plus its
 * offset, and does nothing once the manager's object is gone.
 */
#include "game/shell/TooltipViewer.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "game/shell/Tooltip.h"

namespace Quorvel::testing {
namespace {

using TooltipViewerTest = DialogTest;

TEST_F(TooltipViewerTest, ShowsTheTextNextToItsTargetWithLineBreaks) {
    engine::GameObject& anchor = world->CreateObject("Anchor");
    anchor.transform().setPosition({200, 300, 0});
    auto& viewer = world->CreateObject("Viewer").AddComponent<TooltipViewer>();
    viewer.target = &anchor;
    viewer.offset = {10, -20};
    // Each backslash followed by n becomes a line break. The last part holds two backslashes and
    // an n, so one backslash stays in front of the break.
    viewer.textKey = "Tap to play\\nthree stars\\\\n";  // as scene data writes it
    viewer.ShowTooltip();
    Tooltip* tip = manager->currentTooltip.get();
    ASSERT_NE(tip, nullptr);
    // 200 + 10 gives 210 and 300 - 20 gives 280.
    EXPECT_EQ(tip->transform().position(), (engine::Vec3{210, 280, 0}));
    EXPECT_EQ(tip->TextLabel->text, "Tap to play\nthree stars\\\n");
}

TEST_F(TooltipViewerTest, DoesNothingWithoutAManager) {
    dialogs->Destroy();
    Step();
    auto& viewer = world->CreateObject("Viewer").AddComponent<TooltipViewer>();
    viewer.textKey = "x";
    viewer.ShowTooltip();
    EXPECT_TRUE(world->FindObjectsOfType<Tooltip>().empty());
}

}  // namespace
}  // namespace Quorvel::testing
