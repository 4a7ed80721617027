// The top and bottom bars: hidden while a booster tool is in use, they stop taking the pointer at
// once and fade; shown again, they take it at once and fade back in.
#include "DisplayTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::testing {
namespace {

class MatchBarTest : public DisplayTest {
protected:
    MatchBarTest() {
        events = &world->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        Frame();
    }
    // A screen point on the bar's plate, away from anything else on it.
    engine::Vec2 PointOn(MatchBar& bar) {
        auto* rt = bar.GetComponent<engine::RectTransform>();
        rt->rootCanvas()->UpdateLayout();
        const engine::Rect r = rt->ScreenBounds();
        return {r.x + r.width - 8, r.y + r.height / 2};
    }
    engine::EventSystem* events = nullptr;
};

TEST_F(MatchBarTest, HidingStopsThePointerAtOnceAndFadesOutOverASecond) {
    for (MatchBar* bar : {static_cast<MatchBar*>(display.topBar.get()), static_cast<MatchBar*>(display.bottomBar.get())}) {
        SCOPED_TRACE(bar->gameObject().name());
        engine::CanvasGroup& group = *bar->canvasGroup;
        const engine::Vec2 at = PointOn(*bar);
        EXPECT_TRUE(events->IsPointerOverUI(at)) << "a shown bar covers what is under it";

        const double t0 = Now();
        bar->Show(false);
        EXPECT_FALSE(group.blocksRaycasts);
        EXPECT_FALSE(events->IsPointerOverUI(at)) << "the board under a hidden bar takes taps at once";
        EXPECT_FLOAT_EQ(group.alpha, 1.0f);
        Step(500);
        EXPECT_GT(group.alpha, 0.0f);
        EXPECT_LT(group.alpha, 1.0f);
        while (Now() < t0 + 1.0 + 1e-6) Frame();
        EXPECT_FLOAT_EQ(group.alpha, 0.0f);
        EXPECT_FALSE(bar->tween.IsActive());

        bar->Show(false);  // unchanged: nothing moves
        EXPECT_FLOAT_EQ(group.alpha, 0.0f);

        // Shown again halfway through a fade out: blocks at once, jumps to 0 and fades in.
        bar->Show(true);
        Step(300);
        bar->Show(false);
        Step(300);
        bar->Show(true);
        EXPECT_TRUE(group.blocksRaycasts);
        EXPECT_TRUE(events->IsPointerOverUI(at));
        EXPECT_FLOAT_EQ(group.alpha, 0.0f);
        Step(1100);
        EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    }
}

}  // namespace
}  // namespace Quorvel::testing
