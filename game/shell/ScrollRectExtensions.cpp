/*
 * Computes the scroll offset from local positions: a viewport at (0, -10) and a child at (50,
 * -200) give (-50, 210).
 */
#include "game/shell/ScrollRectExtensions.h"

#include "engine/ui/Canvas.h"

namespace Quorvel {

engine::Vec2 ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(engine::ScrollView& scrollView,
                                                                          engine::RectTransform& child) {
    // Positions are read only after this update, since pending layout changes could still move the
    // child.
    if (engine::Canvas* canvas = child.canvas()) canvas->rootCanvas()->UpdateLayout();
    engine::Vec2 viewport = scrollView.viewport ? scrollView.viewport->transform().localPosition().xy() : engine::Vec2{};
    return -(viewport + child.transform().localPosition().xy());
}

}  // namespace Quorvel
