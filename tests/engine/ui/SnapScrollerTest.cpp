/*
 * Checks a pager that moves one page per swipe and reports the page it settles on. SetUp() builds
 * three pages under a masked viewport, starts on the middle one and records each onScreenChanged
 * value in changes. Tests then move the pager by call or by pointer, step frames until it rests,
 * and compare that record with the current screen. An animated move reports only on arrival, so
 * the steps between the move and the check matter.
 */
#include "engine/ui/SnapScroller.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

using testing::UiFixture;

class SnapScrollerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& root = Element(*canvasObject, "Pages", {0, 0}, {1080, 1200});
        root.AddComponent<Image>().color = Color{0, 0, 0, 0.1f};  // drags on empty space land here
        GameObject& viewport = CreateUiObject(root, "Viewport");
        viewport.GetComponent<RectTransform>()->SetInsets(0, 0, 0, 0);
        viewport.AddComponent<RectMask>();
        GameObject& content = CreateUiObject(viewport, "Content");
        // Pages are made without size or position; the scroller lays them out side by side, one
        // viewport width apart.
        for (int i = 0; i < 3; ++i) CreateUiObject(content, "Page" + std::to_string(i));
        scroller = &root.AddComponent<SnapScroller>();
        scroller->viewport = viewport.GetComponent<RectTransform>();
        scroller->content = content.GetComponent<RectTransform>();
        // Set before the first step, which is when the start page takes effect.
        scroller->startingScreen = 1;
        scroller->onScreenChanged.Connect(scroller, [this](int s) { changes.push_back(s); });
        Step();
    }
    // Where page i's centre is on the canvas.
    float PageCentreX(int i) {
        auto* page = scroller->content->gameObject().child(i)->GetComponent<RectTransform>();
        // Opposite corners average to the centre. The canvas origin is mid-screen, so pixel x 270
        // gives 0 and 810 gives 1080.
        auto c = page->GetScreenCorners();
        return canvas->ScreenToCanvasPoint((c[0] + c[2]) * 0.5f).x;
    }
    SnapScroller* scroller = nullptr;
    std::vector<int> changes;
};

TEST_F(SnapScrollerTest, StartsOnTheStartingScreenWithoutAnEvent) {
    EXPECT_EQ(scroller->screenCount(), 3);
    EXPECT_EQ(scroller->currentScreen(), 1);
    EXPECT_NEAR(PageCentreX(1), 0, 0.01f);
    EXPECT_NEAR(PageCentreX(2), 1080, 0.01f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SnapScrollerTest, AnimatedGoToRaisesOnceWhenItArrives) {
    ASSERT_TRUE(scroller->GoToScreen(2, true));
    EXPECT_EQ(scroller->targetScreen(), 2);
    // The current screen changes on arrival, not when the move is requested; until then only the
    // target tells where it is heading.
    EXPECT_EQ(scroller->currentScreen(), 1);
    Step(3);
    EXPECT_TRUE(changes.empty());
    // Position counts in pages and takes fractions during a move, so here it lies between pages 1
    // and 2.
    EXPECT_GT(scroller->position(), 1);
    EXPECT_LT(scroller->position(), 2);
    Step(60);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(scroller->currentScreen(), 2);
    EXPECT_NEAR(PageCentreX(2), 0, 0.01f);

    // Going to where it already is changes nothing.
    scroller->GoToScreen(2, true);
    Step(30);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SnapScrollerTest, JumpRaisesAtOnceAndBadScreensAreRefused) {
    EXPECT_TRUE(scroller->GoToScreen(0, false));
    // No frame is stepped in between: a jump raises its event inside the call. Valid screens are 0
    // to 2, and a refused call raises nothing.
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_FALSE(scroller->GoToScreen(3));
    EXPECT_FALSE(scroller->GoToScreen(-1));
    EXPECT_EQ(scroller->currentScreen(), 0);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SnapScrollerTest, RedirectedBeforeArrivingRaisesOnlyForTheFinalScreen) {
    scroller->GoToScreen(2, true);
    Step(3);
    scroller->GoToScreen(0, true);
    Step(60);
    // The way back from beyond page 1 to page 0 passes page 1, which must not be reported either.
    EXPECT_EQ(changes, std::vector<int>{0});
}

TEST_F(SnapScrollerTest, SwipeTurnsOnePageAndSlowDragSnapsToTheNearest) {
    Vec2 centre = ScreenAt({0, 0});
    // Quick swipe left by a fifth of the page: the next page.
    Drag(centre, centre - Vec2{108, 0}, 3);
    Step(60);
    EXPECT_EQ(changes, std::vector<int>{2});

    // Slow drag right by a third of a page: back where it was, no event.
    float third = 540.0f / 3;
    Drag(centre, centre + Vec2{third, 0}, 120);
    // A third of a page back from 2 leaves about 1.67, which is nearest to 2. The longer drag
    // below covers 400 / 540, about 0.74, leaving 1.26, which is nearest to 1.
    EXPECT_LT(scroller->position(), 2);
    Step(60);
    EXPECT_EQ(scroller->currentScreen(), 2);
    EXPECT_EQ(changes.size(), 1u);

    // Slow drag right by most of a page: the previous one.
    Drag(centre, centre + Vec2{400, 0}, 120);
    Step(60);
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

TEST_F(SnapScrollerTest, AButtonOnAPageClicksOnTapButNotOnSwipe) {
    GameObject& page = *scroller->content->gameObject().child(1);
    GameObject& go = Element(page, "Play", {0, 0}, {300, 150});
    go.AddComponent<Image>();
    Button& b = go.AddComponent<Button>();
    int clicks = 0;
    b.onClick.Connect(&b, [&] { ++clicks; });
    // Page 1 is the starting page, so its button lies at the canvas centre.
    Vec2 p = ScreenAt({0, 0});
    Tap(p);
    EXPECT_EQ(clicks, 1);
    Drag(p, p - Vec2{200, 0}, 4);
    Step(60);
    EXPECT_EQ(clicks, 1);
    // The swipe that began on the button still has to reach the scroller and turn the page.
    EXPECT_EQ(scroller->currentScreen(), 2);
}

}  // namespace
}  // namespace engine
