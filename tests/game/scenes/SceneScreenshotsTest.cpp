// Headless frames of the splash cover and the home, saved as PNG for a person to look
// at, with the pixels that make them what they are checked.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScroller.h"
#include "game/home/GameManager.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameSceneLoader.h"
#include "game/scenes/SceneCaptureFixture.h"

namespace Quorvel {
namespace {

// Most sample points are fractions of an object's Bounds, and At reads the captured surface in
// those same screen coordinates, so the checks follow an object when the layout moves it.
class SceneScreenshotsTest : public testing::SceneCaptureFixture {
protected:
    // Each float channel is scaled to 0..255 and rounded before comparing, so 0.5 becomes 128 and
    // a pixel value from 122 to 134 passes with the default tolerance. All three channels must
    // pass; alpha is ignored.
    static bool Near(SDL_Color a, engine::Color b, int tolerance = 6) {
        auto c = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        return std::abs(a.r - c(b.r)) <= tolerance && std::abs(a.g - c(b.g)) <= tolerance &&
               std::abs(a.b - c(b.b)) <= tolerance;
    }
};

TEST_F(SceneScreenshotsTest, TheSplashCoverMidClimb) {
    world->scenes().LoadScene(FirstSceneName());
    GameLoaderTransition* splash = nullptr;
    // Stops on the first frame that has a loader transition and gives up after 1200 frames, 20
    // seconds of game time.
    for (int i = 0; i < 1200 && !splash; ++i) {
        Frame();
        splash = world->FindObjectOfType<GameLoaderTransition>();
    }
    ASSERT_NE(splash, nullptr);
    engine::Ref<AnimatedProgressBox> bar = splash->progressBox;
    // The Ref is tested again on each turn because the cover can go away with its bar while frames
    // run; the assertion below then ends the test before the bar is read.
    for (int i = 0; i < 1200 && bar && bar->currentValue() < 45; ++i) Frame();
    ASSERT_TRUE(bar);
    // Read before Capture, which steps one more frame, so the picture can be slightly ahead of
    // this number.
    const float shown = bar->currentValue();
    auto frame = Capture("splash_mid_climb.png");
    ASSERT_TRUE(frame);

    // The bar is filled on its left and empty on its right; the cover fills the screen.
    engine::Rect r = Bounds(bar->gameObject());
    const float y = r.y + r.height / 2;
    SDL_Color filled = At(*frame, {r.x + r.width * 0.1f, y});
    SDL_Color empty = At(*frame, {r.x + r.width * 0.9f, y});
    // Packs the three channels into one number so that a difference in any of them counts: (1, 2,
    // 3) gives 1 + 512 + 196608 = 197121.
    EXPECT_NE(filled.r + filled.g * 256 + filled.b * 65536, empty.r + empty.g * 256 + empty.b * 65536)
        << "at " << shown << " the bar should show a filled and an empty part";
    EXPECT_TRUE(Near(At(*frame, {8, 8}), SceneUi::kCoverColor)) << "the cover is opaque by now";
}

TEST_F(SceneScreenshotsTest, TheHome) {
    BootToHome();
    for (int i = 0; i < 90; ++i) Frame();  // the counters settle
    auto frame = Capture("home.png");
    ASSERT_TRUE(frame);

    engine::GameObject* play = world->Find("Play");
    ASSERT_NE(play, nullptr);
    engine::Rect r = Bounds(*play);
    SDL_Color button = At(*frame, {r.x + r.width * 0.15f, r.y + r.height * 0.5f});
    EXPECT_GT(button.g, button.r + 40) << "the Play button is green";
    engine::GameObject* arena = world->Find("Arena");
    ASSERT_NE(arena, nullptr);
    engine::Rect a = Bounds(*arena);
    // Any colour more than 6 away from the backdrop in at least one channel is enough; the
    // picture's content is not compared.
    EXPECT_FALSE(Near(At(*frame, {a.x + a.width * 0.5f, a.y + a.height * 0.3f}), SceneUi::kBackdrop))
        << "the arena picture shows";
    EXPECT_TRUE(Near(At(*frame, {8, kHeight / 2.0f}), SceneUi::kBackdrop)) << "no cover is left over the home";
}

TEST_F(SceneScreenshotsTest, TheHomeUnderANotchOnItsShopPage) {
    // A notch of 48 pixels: the top bar moves down by as much, the rest stays.
    engine::Screen::SetSafeArea({0, 0, kWidth, kHeight - 48});
    BootToHome();
    for (int i = 0; i < 30; ++i) Frame();
    engine::GameObject* coins = world->Find("Coins");
    engine::GameObject* play = world->Find("Play");
    ASSERT_TRUE(coins && play);
    // Bounds measure y downwards from the top edge, so a top bar moved clear of the notch starts
    // at 48 or more.
    EXPECT_GE(Bounds(*coins).y, 48) << "the coins sit under the notch";

    engine::GameObject* shopButton = world->Find("ShopTab");
    ASSERT_NE(shopButton, nullptr);
    shopButton->GetComponent<engine::RectTransform>()->rootCanvas()->UpdateLayout();  // the row places its buttons
    const engine::Rect b = Bounds(*shopButton);
    const engine::Vec2 at{b.x + b.width / 2, b.y + b.height / 2};
    // Press and release are queued with a frame between them, so the event system meets them in
    // separate frames. The 60 frames after the release give the page a second to scroll before its
    // position is read.
    engine::Input::QueuePointerDown(at);
    Frame();
    engine::Input::QueuePointerUp(at);
    for (int i = 0; i < 60; ++i) Frame();
    auto frame = Capture("home_notch_shop.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(world->FindObjectOfType<engine::SnapScroller>()->currentScreen(), 2);
    EXPECT_EQ(GameManager::Instance()->GameStatus(), GameManager::GameStatusEnum::InShop);
    // The right edge is tested, not the left, so no part of the button may remain on screen: x =
    // -300 with width 200 ends at -100 and passes.
    EXPECT_LT(Bounds(*play).x + Bounds(*play).width, 0) << "the main page has moved off to the left";
    engine::Screen::ResetSafeArea();
}

}  // namespace
}  // namespace Quorvel
