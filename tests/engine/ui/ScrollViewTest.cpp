/*
 * Checks dragging, edge limits, coasting and click handling of a vertical list. SetUp() nests
 * content in a masked viewport under the scrolling root, then steps once so the view is laid out
 * before a test touches it. The tests send pointer input in screen pixels and read the list's
 * place back in canvas units, two per pixel, through ContentTop(). That value starts at 400 and
 * grows as the list scrolls down to its end.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

using testing::UiFixture;

// A 600 x 800 view over a 600 x 2000 list.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& root = Element(*canvasObject, "Scroll", {0, 0}, {600, 800});
        root.AddComponent<Image>();
        GameObject& vp = CreateUiObject(root, "Viewport");
        vp.GetComponent<RectTransform>()->SetInsets(0, 0, 0, 0);
        vp.AddComponent<RectMask>();
        GameObject& content = CreateUiObject(vp, "Content");
        auto* ct = content.GetComponent<RectTransform>();
        // Anchoring to the viewport's top edge with the pivot at the top makes the content's y the
        // place of its first row. The width follows the viewport, as sizeDelta.x is 0.
        ct->setAnchors({0, 1}, {1, 1});
        ct->setPivot({0.5f, 1});
        ct->setSizeDelta({0, 2000});
        view = &root.AddComponent<ScrollView>();
        view->viewport = vp.GetComponent<RectTransform>();
        view->content = ct;
        Step();
    }
    float ContentTop() { return view->content->transform().localPosition().y; }  // pivot at its top
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndDragsWithinTheEdges) {
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1);
    EXPECT_FLOAT_EQ(ContentTop(), 400);
    // Coasting would carry the list on after release and spoil the exact positions below.
    view->inertia = false;
    Vec2 p = ScreenAt({0, 0});
    Drag(p, p - Vec2{0, 100}, 5);  // finger up 100 px = 200 units: the list moves up
    EXPECT_NEAR(ContentTop(), 600, 0.01f);
    // The list can travel 2000 - 800 = 1200 units, and 1 is the top, so 200 units down reads about
    // 0.833.
    EXPECT_NEAR(view->normalizedPosition().y, 1 - 200.0f / 1200, 1e-4f);

    Drag(p, p + Vec2{0, 300}, 5);  // far down: stops at the top edge
    EXPECT_NEAR(ContentTop(), 400, 0.01f);
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1);

    view->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(ContentTop(), 400 + 1200, 0.01f);
    // Horizontal moves are ignored on a vertical list.
    Drag(p, p + Vec2{100, 0}, 5);
    EXPECT_FLOAT_EQ(view->content->transform().localPosition().x, 0);
}

TEST_F(ScrollViewTest, InertiaCoastsAndSlowsDown) {
    Vec2 p = ScreenAt({0, 0});
    Drag(p, p - Vec2{0, 60}, 3);
    float released = ContentTop();
    Step();
    float speed1 = ContentTop() - released;
    EXPECT_GT(speed1, 0);
    Step(10);
    float before = ContentTop();
    Step();
    float speed2 = ContentTop() - before;
    EXPECT_LT(speed2, speed1);
    Step(600);
    // The comparison is exact, so the velocity has to end at zero and not merely become small.
    EXPECT_EQ(view->velocity(), Vec2{});

    // A new press stops the coasting.
    view->SetNormalizedPosition({0, 1});
    Drag(p, p - Vec2{0, 60}, 3);
    ASSERT_NE(view->velocity(), Vec2{});
    Input::QueuePointerDown(p);
    Step();
    EXPECT_EQ(view->velocity(), Vec2{});
}

TEST_F(ScrollViewTest, ListButtonsClickOnTapButNotAfterAScroll) {
    GameObject& row = CreateUiObject(view->content->gameObject(), "Row");
    auto* rt = row.GetComponent<RectTransform>();
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    rt->setSizeDelta({600, 150});
    // The row lies 100 units below the content's top edge, so it is in view before any scrolling.
    rt->setAnchoredPosition({0, -100});
    row.AddComponent<Image>();
    Button& b = row.AddComponent<Button>();
    int clicks = 0;
    b.onClick.Connect(&b, [&] { ++clicks; });
    Step();
    Vec2 rowCentre = row.GetComponent<RectTransform>()->ScreenBounds().Center();
    Tap(rowCentre);
    EXPECT_EQ(clicks, 1);
    Drag(rowCentre, rowCentre - Vec2{0, 40}, 4);
    // The list moves with the finger, so the release can still be over the row; having scrolled is
    // what must cancel the click.
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ContentTop(), 400);
}

}  // namespace
}  // namespace engine
