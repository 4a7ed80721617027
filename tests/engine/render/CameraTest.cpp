/*
 * Checks how a camera converts between world units and screen pixels, and which camera counts as
 * the main one. The conversion tests set a screen size, an orthographic size and a camera
 * position, then compare mapped points with hand-worked values or map them back again. Screen size
 * is global state, so the fixture resets it after each test.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes().Register("Main", [](Scene&) {});
        world.scenes().LoadScene("Main");
    }
    void TearDown() override { Screen::Reset(); }
    Camera& MakeCamera(const char* name = "Camera") { return world.CreateObject(name).AddComponent<Camera>(); }
    World world;
};

struct ViewCase {
    const char* what;
    int width, height;
    float orthoSize;
    Vec3 cameraPosition;
};

const ViewCase kViews[] = {
    {"default view", 540, 960, 5, {0, 0, 0}},
    {"small ortho size, moved camera", 540, 960, 2.5f, {3, -4, -10}},
    {"landscape screen, large size", 1280, 720, 12, {-7.5f, 2.25f, 0}},
};

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    // One camera serves all the cases, so a conversion that kept values from an earlier size or
    // position would fail here.
    Camera& cam = MakeCamera();
    for (const ViewCase& v : kViews) {
        Screen::SetSize(v.width, v.height);
        cam.orthographicSize = v.orthoSize;
        cam.transform().setPosition(v.cameraPosition);
        // Points off screen, such as x = -40, must round trip too: the mapping does not clamp to
        // the view.
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -2.25f, 0}, Vec3{-40, 17, 0}}) {
            Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f) << v.what;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << v.what;
        }
        for (Vec2 s : {Vec2{0, 0}, Vec2{17, 903}, Vec2{v.width * 1.0f, v.height * 0.5f}}) {
            Vec2 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s));
            EXPECT_NEAR(back.x, s.x, 1e-2f) << v.what;
            EXPECT_NEAR(back.y, s.y, 1e-2f) << v.what;
        }
        // Vectors are displacements, so the camera's position must not enter the result.
        Vec2 wv = cam.ScreenToWorldVector(cam.WorldToScreenVector({2, -3}));
        EXPECT_NEAR(wv.x, 2, 1e-4f) << v.what;
        EXPECT_NEAR(wv.y, -3, 1e-4f) << v.what;
    }
}

TEST_F(CameraTest, MapsTheViewOntoTheScreenWithYDown) {
    Screen::SetSize(540, 960);
    Camera& cam = MakeCamera();
    cam.orthographicSize = 4;  // 8 units tall: 120 pixels per unit
    cam.transform().setPosition({10, 20, -10});
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 120);
    Vec2 centre = cam.WorldToScreenPoint({10, 20, 0});
    EXPECT_FLOAT_EQ(centre.x, 270);
    EXPECT_FLOAT_EQ(centre.y, 480);
    Vec2 topOfView = cam.WorldToScreenPoint({10, 24, 0});
    EXPECT_NEAR(topOfView.y, 0, 1e-3f);
    // One unit right and one down from the centre: 270 + 120 and 480 + 120.
    Vec2 rightDown = cam.WorldToScreenPoint({11, 19, 0});
    EXPECT_FLOAT_EQ(rightDown.x, 390);
    EXPECT_FLOAT_EQ(rightDown.y, 600);
    Vec2 up = cam.WorldToScreenVector({0, 1});
    EXPECT_FLOAT_EQ(up.x, 0);
    EXPECT_FLOAT_EQ(up.y, -120);
    // The camera stands at z = -10, yet the result lies on the z = 0 plane.
    EXPECT_EQ(cam.ScreenToWorldPoint({0, 0}).z, 0);

    // The height is twice the orthographic size; the width follows from the screen, 540 / 120 =
    // 4.5 units.
    Rect view = cam.viewRect();
    EXPECT_FLOAT_EQ(view.height, 8);
    EXPECT_FLOAT_EQ(view.width, 4.5f);
    EXPECT_FLOAT_EQ(view.Center().x, 10);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = MakeCamera("a");
    Camera& b = MakeCamera("b");
    EXPECT_EQ(Camera::main(), &a);
    b.gameObject().setTag(Camera::kMainTag);
    EXPECT_EQ(Camera::main(), &b);
    // A tagged camera counts only while enabled, so the choice falls back to a.
    b.setEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b.setEnabled(true);
    EXPECT_EQ(Camera::main(), &b);
    b.gameObject().Destroy();
    // Destroy is followed by a frame before the check, so the test does not require the camera to
    // vanish at once.
    world.StepFrames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
