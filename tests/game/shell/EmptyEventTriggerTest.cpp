/*
 * Checks a UI element that is invisible yet receives pointer events, along with the static queries
 * that tell whether the pointer is over UI. The fixture builds one 400 by 400 trigger on a canvas
 * and puts it on the UI layer. Tests move the pointer or change the trigger, then step a frame,
 * because the hits are cast once per frame and shared by later queries in that frame.
 */
#include "game/shell/EmptyEventTrigger.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/Canvas.h"

namespace Quorvel::testing {
namespace {

class EmptyEventTriggerTest : public ShellUiTest {
protected:
    EmptyEventTriggerTest() {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& go = engine::CreateUiObject(canvas, "Hit");
        go.GetComponent<engine::RectTransform>()->setSizeDelta({400, 400});
        go.setLayer(EmptyEventTrigger::UILayer);
        trigger = &go.AddComponent<EmptyEventTrigger>();
        Step();
    }
    // The move is only queued, so the Step is what makes the new position visible to the queries.
    void PointAt(engine::Vec2 screen) {
        engine::Input::QueuePointerMove(screen);
        Step();
    }
    EmptyEventTrigger* trigger = nullptr;
};

TEST_F(EmptyEventTriggerTest, DrawsNothingButTakesTaps) {
    EXPECT_EQ(trigger->color.a, 0);
    EXPECT_EQ(trigger->cachedRect.get(), trigger->gameObject().GetComponent<engine::RectTransform>());
    std::vector<std::string> log;
    trigger->onPress.Connect([&] { log.push_back("press"); }).Release();
    trigger->onRelease.Connect([&] { log.push_back("release"); }).Release();
    trigger->onClick.Connect([&] { log.push_back("click"); }).Release();
    Tap(trigger->gameObject());
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(EmptyEventTriggerTest, TellsWhatIsUnderThePointer) {
    PointAt(CentreOf(trigger->gameObject()));
    EXPECT_TRUE(trigger->IsPointerOver());
    EXPECT_TRUE(EmptyEventTrigger::IsPointerOverUIElement());

    trigger->gameObject().setLayer(0);
    // The queries above have already cast this frame's hits, so a new frame is needed for a fresh
    // answer.
    Step();
    // The element's own query ignores the layer, while the static one filters by it.
    EXPECT_TRUE(trigger->IsPointerOver());
    EXPECT_FALSE(EmptyEventTrigger::IsPointerOverUIElement()) << "only the UI layer counts";

    trigger->gameObject().setLayer(EmptyEventTrigger::UILayer);
    // A point close to the screen's corner, outside the trigger's rectangle.
    PointAt({2, 2});
    EXPECT_FALSE(trigger->IsPointerOver());
    EXPECT_FALSE(EmptyEventTrigger::IsPointerOverUIElement());
}

TEST_F(EmptyEventTriggerTest, TheHitsAreCastOncePerFrame) {
    PointAt(CentreOf(trigger->gameObject()));
    // This call fills the cache. Without it, the query after SetActive(false) would be the frame's
    // first and would cast against the hidden trigger.
    EXPECT_TRUE(EmptyEventTrigger::IsPointerOverUIElement());
    trigger->gameObject().SetActive(false);
    EXPECT_TRUE(EmptyEventTrigger::IsPointerOverUIElement()) << "the same frame reads the cache";
    Step();
    EXPECT_FALSE(EmptyEventTrigger::IsPointerOverUIElement());
    EXPECT_TRUE(EmptyEventTrigger::GetEventSystemRaycastResults(world->time().frameCount()).empty());
}

}  // namespace
}  // namespace Quorvel::testing
