/*
 * Checks the content position that brings a child into view, on a small hierarchy built by hand:
 * canvas, scroll view, viewport, content, item. The viewport is itself offset, so its share in the
 * result can be seen.
 */
#include "game/shell/ScrollRectExtensions.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/Canvas.h"

namespace Quorvel::testing {
namespace {

using ScrollRectExtensionsTest = ShellUiTest;

TEST_F(ScrollRectExtensionsTest, GivesTheContentPositionThatShowsTheChild) {
    engine::GameObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& view = engine::CreateUiObject(canvas, "Scroll");
    auto& scroll = view.AddComponent<engine::ScrollView>();
    engine::GameObject& viewport = engine::CreateUiObject(view, "Viewport");
    viewport.GetComponent<engine::RectTransform>()->setAnchoredPosition({0, 40});
    engine::GameObject& content = engine::CreateUiObject(viewport, "Content");
    engine::GameObject& child = engine::CreateUiObject(content, "Item");
    child.GetComponent<engine::RectTransform>()->setAnchoredPosition({300, -900});
    scroll.viewport = viewport.GetComponent<engine::RectTransform>();
    scroll.content = content.GetComponent<engine::RectTransform>();
    const engine::Vec2 p =
        ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(scroll, *child.GetComponent<engine::RectTransform>());
    // The result is the negated sum of the viewport's and the child's anchored positions: x is -(0
    // + 300) = -300 and y is -(40 - 900) = 860. Ignoring the viewport would give 900.
    EXPECT_FLOAT_EQ(p.x, -300);
    EXPECT_FLOAT_EQ(p.y, 860);
}

}  // namespace
}  // namespace Quorvel::testing
