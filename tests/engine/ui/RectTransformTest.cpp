/*
 * Checks how anchors, pivot, size and position combine into a rectangle, and how that rectangle
 * maps to the parent, the overlay world and the screen. The tests build elements under the
 * fixture's canvas, change them through one set of properties and read the result through another,
 * so the different views of the same rectangle have to agree. Canvas and world y run up while
 * screen y runs down, which matters when comparing corners.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class RectTransformTest : public UiFixture {};

// A child of a 400 x 200 panel at the canvas centre.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;         // local, origin at the pivot
    Vec2 expectedLocalPosition;  // pivot in the panel's space (origin at its centre)
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangle) {
    GameObject& panel = Element(*canvasObject, "Panel", {0, 0}, {400, 200});
    // Size is the anchor span plus sizeDelta, and the position is counted from the pivot's place
    // within that span. For the bottom strip the span is 400 x 0, so the size is 400 x 40, and the
    // pivot sits at -100 + 10 = -90. For the top-left case the anchor is (-200, 100), and adding
    // (5, -5) gives (-195, 95).
    const AnchorCase cases[] = {
        {"centred fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {0, -50, 100, 50}, {-195, 95}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretch with 20 less", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}, {0, 0}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}, {-200, 0, 400, 40}, {0, -90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = CreateUiObject(panel, c.name);
        auto* rt = go.GetComponent<RectTransform>();
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt->rect(), c.expectedRect);
        EXPECT_EQ(go.transform().localPosition().xy(), c.expectedLocalPosition);
    }
}

TEST_F(RectTransformTest, InsetsAndOffsetsDescribeTheSameCorners) {
    GameObject& panel = Element(*canvasObject, "Panel", {0, 0}, {400, 200});
    auto* rt = CreateUiObject(panel, "Inset").GetComponent<RectTransform>();
    rt->SetInsets(10, 20, 30, 40);  // left, top, right, bottom
    // 400 - 10 - 30 across and 200 - 20 - 40 up. The upper-right offsets are negative because they
    // point inwards from the parent's corner.
    EXPECT_EQ(rt->size(), Vec2(360, 140));
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 40));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -20));
    // Lower-left corner in the panel's space: (-200 + 10, -100 + 40).
    EXPECT_EQ(rt->transform().localPosition().xy() + Vec2(rt->rect().x, rt->rect().y), Vec2(-190, -60));

    rt->setOffsetMax({0, 0});
    // Moving one corner must leave the other in place, so only the size grows: 400 - 10 and 200 -
    // 40.
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 40));
    EXPECT_EQ(rt->size(), Vec2(390, 160));
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    GameObject& panel = Element(*canvasObject, "Panel", {0, 0}, {400, 200});
    auto* child = CreateUiObject(panel, "Fill").GetComponent<RectTransform>();
    child->SetInsets(0, 0, 0, 0);
    // The child is not touched after this; its size has to be worked out from the parent's new
    // one.
    panel.GetComponent<RectTransform>()->setSizeDelta({600, 300});
    EXPECT_EQ(child->size(), Vec2(600, 300));
}

TEST_F(RectTransformTest, OutsideMoveOfTheTransformIsKeptAsTheAnchoredPosition) {
    GameObject& go = Element(*canvasObject, "Moved", {0, 0}, {100, 100});
    auto* rt = go.GetComponent<RectTransform>();
    go.transform().setLocalPosition({30, -40, 0});  // what a move tween does
    EXPECT_EQ(rt->anchoredPosition(), Vec2(30, -40));
    // A layout pass must not put back the position from before the move.
    canvas->UpdateLayout();
    EXPECT_EQ(go.transform().localPosition().xy(), Vec2(30, -40));
    rt->setSizeDelta({50, 50});  // a later setter keeps the move
    EXPECT_EQ(go.transform().localPosition().xy(), Vec2(30, -40));
}

TEST_F(RectTransformTest, WorldAndScreenCornersOnTheOverlay) {
    GameObject& go = Element(*canvasObject, "Box", {0, 0}, {200, 100});
    auto* rt = go.GetComponent<RectTransform>();
    auto screen = rt->GetScreenCorners();  // 540 x 960: half a pixel per unit
    // The canvas centre is pixel (270, 480) and the box is 100 x 50 pixels. The lower edge has the
    // larger y on screen, 480 + 25.
    EXPECT_EQ(screen[0], Vec2(220, 505));  // lower-left
    EXPECT_EQ(screen[2], Vec2(320, 455));  // upper-right
    auto world = rt->GetWorldCorners();    // overlay world: pixels, y up
    EXPECT_EQ(world[0], Vec3(220, 455, 0));
    // Bounds start at the upper-left corner of the screen box, hence y 455 and not 505.
    EXPECT_EQ(rt->ScreenBounds(), (Rect{220, 455, 100, 50}));
    EXPECT_TRUE(rt->ContainsScreenPoint({230, 460}));
    EXPECT_FALSE(rt->ContainsScreenPoint({219, 460}));

    go.transform().setLocalScale({2, 2, 1});  // scale grows it about the pivot
    EXPECT_EQ(rt->ScreenBounds(), (Rect{170, 430, 200, 100}));
}

}  // namespace
}  // namespace engine
