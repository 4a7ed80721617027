/*
 * Checks how a fitter moves its element or the element's children out of the screen parts outside
 * the safe area, in three modes. The tests set a screen size and area, let PlaceFitter build a
 * canvas with a fitted element and two children, then read anchors and positions back. Areas are
 * in pixels with y counted from the bottom, while children move in canvas units, so expected
 * shifts are divided by the canvas scale factor.
 */
#include "game/home/SafeAreaFitter.h"

#include <gtest/gtest.h>

#include "../shell/ShellUiTest.h"
#include "game/scenes/SceneUi.h"

namespace Quorvel::testing {
namespace {

class SafeAreaFitterTest : public ShellUiTest {
protected:
    // A fitter of the given anchors with two children at (0, -50) and (10, -150).
    SafeAreaFitter& PlaceFitter(SafeAreaFitter::Mode mode, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        SceneUi::MakeCanvas(canvas, 0);
        engine::GameObject& go = engine::CreateUiObject(canvas, "Fitted");
        // Held inactive until the anchors, children and mode are set, so that the fitter starts on
        // the finished setup when the object is switched on below.
        go.SetActive(false);
        auto* rt = go.GetComponent<engine::RectTransform>();
        rt->setAnchors(anchorMin, anchorMax);
        first = SceneUi::Child(go, "First", {100, 100}, {0, -50}).GetComponent<engine::RectTransform>();
        second = SceneUi::Child(go, "Second", {100, 100}, {10, -150}).GetComponent<engine::RectTransform>();
        auto& fitter = go.AddComponent<SafeAreaFitter>();
        fitter.mode = mode;
        go.SetActive(true);
        Step();
        return fitter;
    }
    engine::RectTransform* Rect(SafeAreaFitter& f) { return f.gameObject().GetComponent<engine::RectTransform>(); }

    // Both point at the children of the latest fitter; another PlaceFitter call replaces the pair.
    engine::RectTransform* first = nullptr;
    engine::RectTransform* second = nullptr;
};

TEST_F(SafeAreaFitterTest, ChildShiftMovesTopTargetsBelowTheNotchFromTheirBases) {
    struct Case {
        int w, h;
        float notch;  // pixels cut off at the top
    };
    for (const Case& c : {Case{1080, 2400, 80}, Case{2160, 3840, 160}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        engine::Screen::SetSafeArea({0, 0, static_cast<float>(c.w), c.h - c.notch});
        SafeAreaFitter& fitter = PlaceFitter(SafeAreaFitter::Mode::ChildShift, {0, 1}, {1, 1});
        // Read after PlaceFitter has made the canvas and run a frame. The notch is in pixels: at a
        // scale of 2, 160 pixels would be 80 units.
        const float units = c.notch / engine::Canvas::scaleFactor();
        EXPECT_NEAR(first->anchoredPosition().y, -50 - units, 1e-3);
        EXPECT_NEAR(second->anchoredPosition().x, 10, 1e-3);
        EXPECT_NEAR(second->anchoredPosition().y, -150 - units, 1e-3);

        fitter.Apply();
        fitter.Apply();
        EXPECT_NEAR(first->anchoredPosition().y, -50 - units, 1e-3) << "repeated fits do not add up";
        // The parent is the canvas, so the whole case goes before the next screen size is set.
        fitter.gameObject().parent()->Destroy();
        engine::Screen::ResetSafeArea();
        Step();
    }
}

TEST_F(SafeAreaFitterTest, ChildShiftUnderABottomFitterMovesUpAndFollowsChanges) {
    engine::Screen::SetSize(1080, 1920);
    PlaceFitter(SafeAreaFitter::Mode::ChildShift, {0, 0}, {1, 0});
    EXPECT_NEAR(first->anchoredPosition().y, -50, 1e-3) << "a full-screen area moves nothing";
    engine::Screen::SetSafeArea({0, 60, 1080, 1860});
    // One frame without a call to Apply is enough to follow the new area. It starts 60 pixels up,
    // and the shift is 60 units because the scale is 1 at this size.
    Step();
    EXPECT_NEAR(first->anchoredPosition().y, -50 + 60, 1e-3);
}

TEST_F(SafeAreaFitterTest, ATooSmallAreaIsNotRecordedAndTriedAgain) {
    engine::Screen::SetSize(1080, 2400);
    engine::Screen::SetSafeArea({0, 0, 1080, 10});  // under 1 % of the height
    PlaceFitter(SafeAreaFitter::Mode::ChildShift, {0, 1}, {1, 1});
    // 10 of 2400 pixels is about 0.4 %, so the child stays at its base, and the later 80-pixel cut
    // is measured from -50.
    EXPECT_NEAR(first->anchoredPosition().y, -50, 1e-3);
    engine::Screen::SetSafeArea({0, 0, 1080, 2320});
    Step();
    EXPECT_NEAR(first->anchoredPosition().y, -50 - 80 / engine::Canvas::scaleFactor(), 1e-3);
}

TEST_F(SafeAreaFitterTest, AnchorClampAndShiftKeepTheElementInsideTheArea) {
    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetSafeArea({50, 100, 900, 1800});  // x 0.05..0.95, y 0.05..0.95
    SafeAreaFitter& clamp = PlaceFitter(SafeAreaFitter::Mode::AnchorClamp, {0, 0}, {1, 1});
    EXPECT_NEAR(Rect(clamp)->anchorMin().x, 0.05f, 1e-5);
    EXPECT_NEAR(Rect(clamp)->anchorMin().y, 0.05f, 1e-5);
    EXPECT_NEAR(Rect(clamp)->anchorMax().x, 0.95f, 1e-5);
    EXPECT_NEAR(Rect(clamp)->anchorMax().y, 0.95f, 1e-5);

    // The anchors 0.9 and 1 both end at 0.95, the top edge of the area, while x from 0.2 to 0.8
    // already lies within 0.05..0.95 and stays.
    SafeAreaFitter& shift = PlaceFitter(SafeAreaFitter::Mode::Shift, {0.2f, 0.9f}, {0.8f, 1});
    EXPECT_NEAR(Rect(shift)->anchorMin().x, 0.2f, 1e-5);
    EXPECT_NEAR(Rect(shift)->anchorMin().y, 0.95f, 1e-5) << "a top element moves to the top edge";
    EXPECT_NEAR(Rect(shift)->anchorMax().y, 0.95f, 1e-5);
    EXPECT_NEAR(first->anchoredPosition().y, -50, 1e-3) << "its children keep their places";
}

}  // namespace
}  // namespace Quorvel::testing
