/*
 * Checks the conversions between screen pixels, canvas units and game world positions, and the
 * order in which canvases draw. Screen points start at the top left with y down; canvas points
 * start at the centre with y up, and the canvas stays 1920 units tall whatever the screen. The
 * camera tests add a view 16 world units tall, which fixes 120 canvas units to one world unit.
 * Results are read straight after the screen size changes, without stepping a frame.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

using testing::UiFixture;

class CanvasTest : public UiFixture {};

// A failure is reported at these lines and not at the caller's, so loops need a trace to show
// which case it was.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

struct ScreenCase {
    int width, height;
    float scale;          // pixels per unit
    float canvasWidth;    // units
    Vec2 screen, canvas;  // one point both ways
};

TEST_F(CanvasTest, ScreenAndCanvasPointsAndVectorsOnTwoScreens) {
    // The height sets the scale and the width follows from it: 960 / 1920 = 0.5 and 540 / 0.5 =
    // 1080 units, while 1600 / 1920 gives 1200 / 0.8333 = 1440 units.
    const ScreenCase cases[] = {
        {540, 960, 0.5f, 1080, {0, 0}, {-540, 960}},         // top-left corner
        {540, 960, 0.5f, 1080, {270, 480}, {0, 0}},          // centre
        {1200, 1600, 1600.0f / 1920, 1440, {600, 1600}, {0, -960}},  // wider screen: bottom middle
        {1200, 1600, 1600.0f / 1920, 1440, {1200, 0}, {720, 960}},   // its top-right corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " " << c.screen.x << "," << c.screen.y);
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(Canvas::scaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(Canvas::size().x, c.canvasWidth);
        EXPECT_FLOAT_EQ(Canvas::size().y, 1920);
        ExpectNear(canvas->ScreenToCanvasPoint(c.screen), c.canvas);
        ExpectNear(canvas->CanvasToScreenPoint(c.canvas), c.screen);
        // A vector keeps its length in units but turns y up.
        ExpectNear(Canvas::ScreenToCanvasVector({c.scale * 10, c.scale * 20}), {10, -20});
        // At scale 0.5 this is {10, -20} units to {5, 10} pixels. Vectors have no origin, so only
        // the scale and the flip of y apply.
        ExpectNear(Canvas::CanvasToScreenVector({10, -20}), {c.scale * 10, c.scale * 20});
    }
}

TEST_F(CanvasTest, ElementsFollowTheScreenSize) {
    GameObject& corner = CreateUiObject(*canvasObject, "TopRight");
    auto* rt = corner.GetComponent<RectTransform>();
    // With anchors and pivot all at the top right, the element's own corner sits on the canvas
    // corner, so its right and top edges must meet the screen's on both sizes.
    rt->setAnchors({1, 1}, {1, 1});
    rt->setPivot({1, 1});
    rt->setSizeDelta({100, 100});
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1200, 1600}}) {
        engine::Screen::SetSize(w, h);
        Rect b = rt->ScreenBounds();
        float s = h / 1920.0f;
        EXPECT_NEAR(b.x + b.width, w, 1e-3f);
        EXPECT_NEAR(b.y, 0, 1e-3f);
        // The size is given in units, so its pixels grow with the screen: 50 at a height of 960,
        // about 83.3 at 1600.
        EXPECT_NEAR(b.width, 100 * s, 1e-3f);
    }
}

class CameraCanvasTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& camObject = world.CreateObject("Main Camera");
        camObject.setTag(Camera::kMainTag);
        // Off the origin on purpose of the checks below: a conversion that ignored the camera's
        // position would be wrong by 3 and 4 units.
        camObject.transform().setPosition({3, 4, -10});
        camera = &camObject.AddComponent<Camera>();
        camera->orthographicSize = 8;  // 16 world units tall
    }
    Camera* camera = nullptr;
};

TEST_F(CameraCanvasTest, CameraSpaceElementsHaveGameWorldPositions) {
    canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    GameObject& go = Element(*canvasObject, "Marker", {0, 480}, {120, 120});  // a quarter up from the centre
    auto corners = go.GetComponent<RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
    Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    // 1920 units span 16 world units: 480 units are 4 world units above the camera's centre.
    EXPECT_NEAR(centre.x, 3, 1e-3f);
    EXPECT_NEAR(centre.y, 8, 1e-3f);
    // The element is 120 units wide, which is one world unit.
    EXPECT_NEAR(corners[2].x - corners[0].x, 1, 1e-3f);
    // The same point taken to the screen by two routes, through the camera and through the canvas,
    // must hit the same pixel.
    ExpectNear(camera->WorldToScreenPoint(centre), canvas->CanvasToScreenPoint({0, 480}));
}

TEST_F(CameraCanvasTest, GameWorldAndCanvasPointsConvertBothWays) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1200, 1600}}) {
        engine::Screen::SetSize(w, h);
        // The camera's centre is the canvas centre; its top edge is the canvas top.
        ExpectNear(canvas->GameWorldToCanvasPoint({3, 4, 0}), {0, 0});
        // The top edge of the view is at 4 + 8 = 12, half the view height above the camera.
        ExpectNear(canvas->GameWorldToCanvasPoint({3, 12, 0}), {0, 960});
        Vec3 back = canvas->CanvasToGameWorldPoint({240, -480});
        // 240 units are 2 world units to the right and 480 units are 4 down, counted from the
        // camera at {3, 4}.
        EXPECT_NEAR(back.x, 3 + 2, 1e-3f);
        EXPECT_NEAR(back.y, 4 - 4, 1e-3f);
        // 120 units per world unit, whatever the screen.
        ExpectNear(Canvas::GameWorldToCanvasVector({1, -2}), {120, -240});
        // World and canvas both have y up, so unlike screen vectors these keep their sign, and the
        // camera's position plays no part.
        ExpectNear(Canvas::CanvasToGameWorldVector({120, -240}), {1, -2});
    }
}

TEST_F(CanvasTest, LayersDrawBySortingOrderThenHierarchy) {
    GameObject& high = world.CreateObject("High");
    high.AddComponent<Canvas>().sortingOrder = 5;
    GameObject& low = world.CreateObject("Low");
    low.AddComponent<Canvas>().sortingOrder = -1;
    GameObject& nested = CreateUiObject(high, "Nested");
    // Left without overrideSorting, this canvas is not a layer of its own and takes the order 5
    // from High above it.
    Canvas& nestedCanvas = nested.AddComponent<Canvas>();
    GameObject& popup = CreateUiObject(*canvasObject, "Popup");
    Canvas& popupCanvas = popup.AddComponent<Canvas>();
    // Overriding makes the popup a separate layer although it sits inside another canvas. Without
    // this its order of 10 would not count.
    popupCanvas.overrideSorting = true;
    popupCanvas.sortingOrder = 10;

    auto layers = Canvas::LayersInDrawOrder();
    std::vector<std::string> names;
    for (Canvas* c : layers) names.push_back(c->gameObject().name());
    // The layers were not created in this order, so the list has to be sorted. Nested is absent,
    // and Popup comes last by its own order instead of following its parent.
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "Canvas", "High", "Popup"}));
    EXPECT_FALSE(nestedCanvas.isLayer());
    EXPECT_EQ(nestedCanvas.layerSortingOrder(), 5);
}

}  // namespace
}  // namespace engine
