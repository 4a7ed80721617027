/*
 * Checks where a flying sprite ends up: at a given world point, or at the world point where the
 * camera sees an overlay icon. The caller sets the flight time, and a callback reports the
 * arrival. For the icon, the end point is compared both in the world and back on the screen.
 */
#include "game/shell/EarnEffectObject.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Quorvel::testing {
namespace {

class EarnEffectObjectTest : public ShellUiTest {
protected:
    EarnEffectObjectTest() {
        engine::GameObject& cam = world->CreateObject("Camera");
        // GameWorldPositionOf takes no camera, so this one carries the main tag.
        cam.setTag(engine::Camera::kMainTag);
        camera = &cam.AddComponent<engine::Camera>();
        sprite = &world->CreateObject("Coin").AddComponent<EarnEffectObject>();
    }
    engine::Camera* camera = nullptr;
    EarnEffectObject* sprite = nullptr;
};

TEST_F(EarnEffectObjectTest, MovesToAWorldPointOrWhereAnOverlayIconIsSeen) {
    bool arrived = false;
    sprite->MoveTo({2, -1, 7}, 1, [&] { arrived = true; });
    StepSeconds(0.5);
    EXPECT_FALSE(arrived);
    // Makes 1.1 s in all, just past the 1 s flight.
    StepSeconds(0.6);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(sprite->transform().position(), (engine::Vec3{2, -1, 0})) << "at depth 0";

    engine::GameObject& bar = world->CreateObject("TopBar");
    bar.AddComponent<engine::Canvas>();
    engine::GameObject& icon = engine::CreateUiObject(bar, "Icon");
    icon.GetComponent<engine::RectTransform>()->setAnchoredPosition({-300, 800});
    const engine::Vec2 screen = CentreOf(icon);
    // An overlay canvas is laid out on the screen and not in the world, so the expected point is
    // the icon's screen centre taken through the camera.
    const engine::Vec3 expected = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(EarnEffectObject::GameWorldPositionOf(icon).x, expected.x, 1e-4);
    // Without the reset, the first flight's arrival would pass for the second's.
    arrived = false;
    sprite->MoveToObject(icon, 1, [&] { arrived = true; });
    StepSeconds(1.1);
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(sprite->transform().position().x, expected.x, 1e-4);
    EXPECT_NEAR(sprite->transform().position().y, expected.y, 1e-4);
    const engine::Vec2 seen = camera->WorldToScreenPoint(sprite->transform().position());
    EXPECT_NEAR(seen.x, screen.x, 0.01f);
    EXPECT_NEAR(seen.y, screen.y, 0.01f);

    engine::GameObject& marker = world->CreateObject("Marker");
    marker.transform().setPosition({-3, 4, 0});
    EXPECT_EQ(EarnEffectObject::GameWorldPositionOf(marker), (engine::Vec3{-3, 4, 0})) << "world objects as they are";
}

}  // namespace
}  // namespace Quorvel::testing
