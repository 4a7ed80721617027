/*
 * Checks which element answers pointer input, and when a press counts as a click. The tests place
 * elements on a canvas, queue pointer events at points converted by ScreenAt, and run frames with
 * Step or the Tap and Drag helpers. Counters connected to the buttons' signals then show what was
 * raised. Where the hit order itself matters, the tests ask RaycastAll directly, without a press.
 * The last tests add a camera and a collider, and check that a point reaches the world when the UI
 * does not claim it.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

using testing::UiFixture;

// Counts what a button raised.
struct ButtonLog {
    int down = 0, up = 0, clicks = 0;
    // The lambdas hold a pointer to this log, so it must stay in place for as long as the button
    // can still raise signals. Tests therefore declare the log first and pass it by reference.
    void Watch(Button& b) {
        b.onPointerDown.Connect(&b, [this] { ++down; });
        b.onPointerUp.Connect(&b, [this] { ++up; });
        b.onClick.Connect(&b, [this] { ++clicks; });
    }
};

class EventSystemTest : public UiFixture {
protected:
    // The Image gives the element a graphic that a raycast can hit; the Button on the same object
    // supplies the reactions. The log is connected before the button is returned, so no press is
    // missed.
    Button& MakeButton(GameObject& parent, std::string name, Vec2 pos, Vec2 size, ButtonLog& log) {
        GameObject& go = Element(parent, std::move(name), pos, size);
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        log.Watch(b);
        return b;
    }
};

TEST_F(EventSystemTest, TapClicksTheTopMostButtonOnly) {
    ButtonLog under, over;
    MakeButton(*canvasObject, "Under", {0, 0}, {400, 400}, under);
    MakeButton(*canvasObject, "Over", {0, 0}, {200, 200}, over);  // later sibling: drawn on top
    Tap(ScreenAt({0, 0}));
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(over.down, 1);
    EXPECT_EQ(over.up, 1);
    EXPECT_EQ(under.down + under.up + under.clicks, 0);

    // Under spans -200..200 and Over spans -100..100, so x = 150 lies inside the larger button
    // alone.
    Tap(ScreenAt({150, 0}));  // outside the small one
    EXPECT_EQ(under.clicks, 1);
    EXPECT_EQ(over.clicks, 1);
}

TEST_F(EventSystemTest, PressOnOneReleaseOnAnotherClicksNeither) {
    ButtonLog a, b;
    MakeButton(*canvasObject, "A", {-200, 0}, {150, 150}, a);
    MakeButton(*canvasObject, "B", {200, 0}, {150, 150}, b);
    // The pointer travels 400 canvas units between the two centres. With a normal threshold the
    // drag itself would cancel the click, and the test would pass even if the release target were
    // never compared with the pressed button.
    events->setDragThreshold(10000);  // only the release target matters here
    Input::QueuePointerDown(ScreenAt({-200, 0}));
    Step();
    Input::QueuePointerMove(ScreenAt({200, 0}));
    Step();
    Input::QueuePointerUp(ScreenAt({200, 0}));
    Step();
    EXPECT_EQ(a.down, 1);
    EXPECT_EQ(a.up, 1);  // the release still reaches the pressed button
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.down + b.up + b.clicks, 0);
}

TEST_F(EventSystemTest, DragPastTheThresholdCancelsTheClick) {
    ButtonLog log;
    MakeButton(*canvasObject, "Wide", {0, 0}, {800, 300}, log);
    events->setDragThreshold(10);
    Vec2 start = ScreenAt({0, 0});

    // 8 pixels of travel stay below the threshold of 10, so this gives the first click and the
    // first release.
    Drag(start, start + Vec2{8, 0}, 4);  // within the threshold: still a tap
    EXPECT_EQ(log.clicks, 1);

    Drag(start, start + Vec2{30, 0}, 3);  // past it: a drag, released over the same button
    EXPECT_EQ(log.clicks, 1);
    // The second gesture moves 30 pixels, which costs it the click but not the release signal: two
    // gestures give two releases and one click.
    EXPECT_EQ(log.up, 2);
    EXPECT_FALSE(events->isDragging());
}

TEST_F(EventSystemTest, DragThresholdScalesWithDpiUnlessFixed) {
    // 320 dpi is expected to give 20 pixels, a sixteenth of the dpi. A value set by hand then
    // replaces the derived one at once, without a frame in between.
    engine::Screen::SetDpi(320);
    events->useDpiDragThreshold();
    EXPECT_FLOAT_EQ(events->dragThreshold(), 20);
    events->setDragThreshold(7);
    EXPECT_FLOAT_EQ(events->dragThreshold(), 7);
}

// Both events are queued before a single Step. The press has to be handled before the release
// within that frame, or the release would find no pressed button and a quick tap would be lost.
TEST_F(EventSystemTest, ClickInTheSameFrameAsThePress) {
    ButtonLog log;
    MakeButton(*canvasObject, "Quick", {0, 0}, {200, 200}, log);
    Input::QueuePointerDown(ScreenAt({0, 0}));
    Input::QueuePointerUp(ScreenAt({0, 0}));
    Step();
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(EventSystemTest, RaycastHonoursTargetsGroupsMasksAndActiveState) {
    ButtonLog log;
    Button& button = MakeButton(*canvasObject, "Button", {0, 0}, {300, 300}, log);
    GameObject& cover = Element(*canvasObject, "Cover", {0, 0}, {300, 300});
    Image& coverImage = cover.AddComponent<Image>();
    CanvasGroup& group = cover.AddComponent<CanvasGroup>();
    Vec2 p = ScreenAt({0, 0});

    // Names the front-most hit at p. The dash stands for no hit, which gives a readable mismatch
    // and avoids calling front() on an empty list. The raycast runs again on every call, so it
    // sees the settings as they are at that moment.
    auto top = [&] {
        auto hits = events->RaycastAll(p);
        return hits.empty() ? std::string("-") : hits.front().gameObject->name();
    };
    EXPECT_EQ(top(), "Cover");
    EXPECT_EQ(events->RaycastAll(p).size(), 2u);
    // Group, raycast target and active state are tried in turn, and each is put back before the
    // next. A changed answer can then have one cause.
    group.blocksRaycasts = false;
    EXPECT_EQ(top(), "Button");
    group.blocksRaycasts = true;
    coverImage.raycastTarget = false;
    EXPECT_EQ(top(), "Button");
    coverImage.raycastTarget = true;
    cover.SetActive(false);
    EXPECT_EQ(top(), "Button");
    cover.SetActive(true);

    // A mask clips what lies outside it.
    GameObject& viewport = Element(*canvasObject, "Viewport", {0, 400}, {200, 200});
    viewport.AddComponent<RectMask>();
    // Content sits at -400 inside a viewport at +400, so it is centred on p, while the mask covers
    // y 300..500. As the last sibling it would come first and raise the count to three if the mask
    // were ignored.
    GameObject& inside = Element(viewport, "Content", {0, -400}, {300, 300});  // under the cover, outside the mask
    inside.AddComponent<Image>();
    EXPECT_EQ(top(), "Cover");
    EXPECT_EQ(events->RaycastAll(p).size(), 2u);

    // Disabled button still blocks (it is drawn) but does nothing.
    cover.SetActive(false);
    // With the cover inactive this button is the front-most hit, so the missing signals come from
    // its own flag and not from something lying above it.
    button.interactable = false;
    Tap(p);
    EXPECT_EQ(log.down + log.clicks, 0);
}

TEST_F(EventSystemTest, NonInteractableGroupStopsButtonsButNotHitAreas) {
    ButtonLog log;
    GameObject& dialog = Element(*canvasObject, "Dialog", {0, 0}, {600, 600});
    CanvasGroup& group = dialog.AddComponent<CanvasGroup>();
    MakeButton(dialog, "Ok", {0, -100}, {200, 100}, log);
    GameObject& areaObject = Element(dialog, "Area", {0, 150}, {200, 100});
    HitArea& area = areaObject.AddComponent<HitArea>();
    int areaClicks = 0;
    area.onClick.Connect(&area, [&](const PointerEventData&) { ++areaClicks; });

    // The flag does not take the group out of raycasts. Ok covers y -150..-50 and Area covers
    // 100..200, so the two taps cannot reach each other's target, and the HitArea still counts its
    // click inside the same group.
    group.interactable = false;
    Tap(ScreenAt({0, -100}));
    Tap(ScreenAt({0, 150}));
    EXPECT_EQ(log.clicks, 0);
    EXPECT_EQ(areaClicks, 1);
    group.interactable = true;
    Tap(ScreenAt({0, -100}));
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasAnswersFirst) {
    ButtonLog front, back;
    GameObject& popupObject = world.CreateObject("Popup");
    popupObject.AddComponent<Canvas>().sortingOrder = 10;
    // Created first in the hierarchy but sorted above the main canvas.
    MakeButton(popupObject, "Front", {0, 0}, {200, 200}, front);
    MakeButton(*canvasObject, "Back", {0, 0}, {200, 200}, back);
    // One raycast gathers hits from both canvases into a single list, highest sorting order first.
    // The size is asserted before indexing, because a shorter list would make the next reads
    // invalid.
    auto hits = events->RaycastAll(ScreenAt({0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].sortingOrder, 10);
    EXPECT_EQ(hits[1].sortingOrder, 0);
    Tap(ScreenAt({0, 0}));
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
}

TEST_F(EventSystemTest, OnlyOneEventSystemAdvancesInput) {
    ButtonLog log;
    MakeButton(*canvasObject, "B", {0, 0}, {200, 200}, log);
    // The newcomer must not take over while the first system is active, so current() still returns
    // the fixture's one.
    world.CreateObject("Second").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), events);
    // Two taps queued at once take two frames; a second system advancing Input would take the
    // second tap in the first frame.
    for (int i = 0; i < 2; ++i) {
        Input::QueuePointerDown(ScreenAt({0, 0}));
        Input::QueuePointerUp(ScreenAt({0, 0}));
    }
    Step();
    EXPECT_EQ(log.clicks, 1);
    Step();
    EXPECT_EQ(log.clicks, 2);
    // With the first system inactive, the second has to take its place. The third click proves
    // that it really processes input, beyond merely being returned by current().
    events->gameObject().SetActive(false);
    EXPECT_NE(EventSystem::current(), nullptr);
    Tap(ScreenAt({0, 0}));
    EXPECT_EQ(log.clicks, 3);
}

TEST_F(EventSystemTest, SelectionFollowsPresses) {
    ButtonLog log;
    Button& b = MakeButton(*canvasObject, "B", {0, 0}, {200, 200}, log);
    Tap(ScreenAt({0, 0}));
    // Selection refers to the GameObject, not to the Button component. The later tap at (400, 800)
    // is far outside the button's -100..100 and clears it.
    EXPECT_EQ(events->selected(), &b.gameObject());
    Tap(ScreenAt({400, 800}));  // empty space
    EXPECT_EQ(events->selected(), nullptr);
}

// The board's order of questions: the UI first, the world only when no UI element is hit.
class WorldAndUiTest : public EventSystemTest {
protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        GameObject& cam = world.CreateObject("Main Camera");
        cam.setTag(Camera::kMainTag);
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 5;
        piece = &world.CreateObject("Piece");
        piece->AddComponent<SpriteRenderer>();
        // The collider is what BoardTapTarget finds; the sprite alone would not answer Physics2D.
        piece->AddComponent<BoxCollider2D>();
    }
    // What a board would do with a press at this screen point.
    GameObject* BoardTapTarget(Vec2 screen) {
        if (events->IsPointerOverUI(screen)) return nullptr;
        // A null result has two meanings here: the UI claimed the point above, or no collider lies
        // under it.
        Collider2D* c = Physics2D::OverlapPoint(camera->ScreenToWorldPoint(screen).xy());
        return c ? &c->gameObject() : nullptr;
    }
    Camera* camera = nullptr;
    GameObject* piece = nullptr;
};

TEST_F(WorldAndUiTest, ButtonOverASpriteTakesTheTap) {
    Vec2 pieceOnScreen = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_EQ(BoardTapTarget(pieceOnScreen), piece);  // no UI yet

    ButtonLog log;
    // The sprite's screen point is converted back to canvas units, so the button lies over the
    // piece whatever the screen size.
    Button& b = MakeButton(*canvasObject, "Booster", canvas->ScreenToCanvasPoint(pieceOnScreen), {150, 150}, log);
    EXPECT_EQ(BoardTapTarget(pieceOnScreen), nullptr);
    Tap(pieceOnScreen);
    EXPECT_EQ(log.clicks, 1);

    // A group that lets raycasts through hands the point back to the world.
    b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(BoardTapTarget(pieceOnScreen), piece);
    Tap(pieceOnScreen);
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(WorldAndUiTest, IsPointerOverUiUsesThisFramesPointer) {
    ButtonLog log;
    MakeButton(*canvasObject, "B", {0, 0}, {200, 200}, log);
    Input::QueuePointerDown(ScreenAt({0, 0}));
    Step();
    // The call without arguments takes the pointer's current position, so the answer changes once
    // the queued move has been applied by a Step.
    EXPECT_TRUE(events->IsPointerOverUI());
    Input::QueuePointerMove(ScreenAt({400, 800}));
    Step();
    EXPECT_FALSE(events->IsPointerOverUI());
}

}  // namespace
}  // namespace engine
