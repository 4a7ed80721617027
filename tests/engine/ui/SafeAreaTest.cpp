#include "engine/ui/SafeArea.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class SafeAreaTest : public UiFixture {};

TEST_F(SafeAreaTest, FitsTheSafeAreaAndFollowsScreenChanges) {
    GameObject& go = CreateUiObject(*canvasObject, "Safe");
    SafeArea& safe = go.AddComponent<SafeArea>();
    auto* rt = go.GetComponent<RectTransform>();
    Step();
    EXPECT_EQ(rt->ScreenBounds(), (Rect{0, 0, 540, 960}));

    // A notch of 60 px at the top and a bar of 30 px at the bottom (safe area is from the bottom).
    engine::Screen::SetSafeArea({0, 30, 540, 870});
    Step();
    Rect b = rt->ScreenBounds();  // screen bounds are from the top
    EXPECT_NEAR(b.y, 60, 1e-3f);
    EXPECT_NEAR(b.height, 870, 1e-3f);
    int applied = safe.applyCount();
    Step(3);
    EXPECT_EQ(safe.applyCount(), applied);  // nothing changed, nothing done

    engine::Screen::SetSize(1080, 1920);
    engine::Screen::SetSafeArea({20, 0, 1040, 1800});
    Step();
    b = rt->ScreenBounds();
    EXPECT_NEAR(b.x, 20, 1e-2f);
    EXPECT_NEAR(b.y, 120, 1e-2f);
    EXPECT_NEAR(b.width, 1040, 1e-2f);
    EXPECT_EQ(safe.applyCount(), applied + 1);
}

}  // namespace
}  // namespace engine
