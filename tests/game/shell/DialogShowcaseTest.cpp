// A headless picture sequence of the dialog framework at work over a home-like screen: two stacked
// dialogs over the dim background, a toast, and a burst of coins flying into the coin counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShellUiTest.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/GameButton.h"
#include "game/shell/TabWindow.h"
#include "game/shell/Window.h"

namespace Quorvel::testing {
namespace {

// One picture point with channels from 0 to 255. Luma weighs them 3:6:1 and stays in the same
// range: (200, 100, 50) gives 125.
struct Pixel {
    int r, g, b;
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// Draws the shell's world without a window into a 540 by 960 picture. BuildHome and its helpers
// lay out the screen, Capture renders a frame and keeps its pixels, and At and CountCoinGold read
// them. Layout sizes are in units, two to a pixel, while the reading helpers work in pixels.
class DialogShowcaseTest : public ShellUiTest {
protected:
    DialogShowcaseTest() {
        device = engine::RenderDevice::CreateHeadless(540, 960);
        pipeline.Install(*world, *device);
    }
    // This body runs before the members and the base class are destroyed, so the pipeline lets go
    // of the world and the device while both still exist.
    ~DialogShowcaseTest() override { pipeline.Uninstall(); }

    engine::Image& AddImage(engine::GameObject& parent, const std::string& name, const char* sprite, engine::Vec2 anchor,
                            engine::Vec2 pos, engine::Vec2 size) {
        engine::GameObject& go = engine::CreateUiObject(parent, name);
        auto* rt = go.GetComponent<engine::RectTransform>();
        // With both anchors at one point, the size delta is the size itself.
        rt->setAnchors(anchor, anchor);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        auto& image = go.AddComponent<engine::Image>();
        image.sprite = engine::SpriteAtlas::Get(sprite);
        image.preserveAspect = true;
        return image;
    }
    ResourceValueDisplayer& AddCounter(engine::GameObject& bar, const std::string& name, const char* icon, float x, int value) {
        // Holds back the wake until the icon and the number box are wired to the displayer.
        world->BeginBuild();
        engine::GameObject& go = engine::CreateUiObject(bar, name);
        auto* rt = go.GetComponent<engine::RectTransform>();
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->setSizeDelta({320, 110});
        rt->setAnchoredPosition({x, 0});
        auto& pill = go.AddComponent<engine::Image>();
        pill.sprite = engine::SpriteAtlas::Get("bar_bg");
        pill.type = engine::ImageType::Sliced;
        auto& displayer = go.AddComponent<ResourceValueDisplayer>();
        displayer.Icon = &AddImage(go, "Icon", icon, {0, 0.5f}, {20, 0}, {120, 120});
        engine::GameObject& text = engine::CreateUiObject(go, "Value");
        text.GetComponent<engine::RectTransform>()->SetInsets(110, 0, 20, 0);
        auto& label = text.AddComponent<engine::Label>();
        label.fontSize = 60;
        label.bold = true;
        auto& number = text.AddComponent<AnimatedNumberBox>();
        number.Label = &label;
        number.showNumberSeparator = true;
        displayer.Value = &number;
        world->EndBuild();
        // Set through currentValue, so the counter starts on this number and does not count up to
        // it.
        number.currentValue(value);
        return displayer;
    }
    // The home screen under the dialogs: a top bar with two counters, a board and a play button.
    ResourceValueDisplayer& BuildHome() {
        engine::GameObject& cam = world->CreateObject("Camera");
        cam.setTag(engine::Camera::kMainTag);
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::RGBA8(38, 70, 120);

        engine::GameObject& home = world->CreateObject("Home");
        home.AddComponent<engine::Canvas>();
        engine::GameObject& bar = engine::CreateUiObject(home, "TopBar");
        auto* barRect = bar.GetComponent<engine::RectTransform>();
        // Anchored along the whole top edge with the pivot on it: full width, and 170 units, or 85
        // pixels, deep.
        barRect->setAnchors({0, 1}, {1, 1});
        barRect->setPivot({0.5f, 1});
        barRect->setSizeDelta({0, 170});
        auto& strip = bar.AddComponent<engine::Image>();
        strip.sprite = engine::SpriteAtlas::Get("panel");
        strip.type = engine::ImageType::Sliced;
        ResourceValueDisplayer& coins = AddCounter(bar, "Coins", "coin", -300, 1250);
        AddCounter(bar, "Hearts", "heart", 300, 5);

        const char* colours[] = {"block_blue", "block_red", "block_green", "block_yellow", "block_purple", "block_orange"};
        // Seven by seven blocks, 130 units apart and 124 wide, so 6 units show between them. The
        // index mixes column and row to scatter the colours: x = 2, y = 1 gives 15 % 6 = 3,
        // block_yellow.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                AddImage(home, "Block", colours[(x * 5 + y * 3 + x * y) % 6], {0.5f, 0.5f},
                         {(x - 3) * 130.0f, (y - 3) * 130.0f + 60}, {124, 124});
        GameButton& play = ShellTemplates::BuildButton(home, "Play", {0, -760}, {520, 180}, "button_green", "Level 12");
        play.label->fontSize = 70;
        return coins;
    }

    // Saves the next frame as a numbered picture, keeps its pixels in frame for the checks and
    // returns the file's path. The step is what renders the picture, so each capture also moves
    // the world on by one frame, which counts in the timing of the test.
    std::string Capture(int index) {
        const std::string path = std::string(QUORVEL_TEST_BINARY_DIR) + "/dialog_showcase_" + std::to_string(index) + ".png";
        // An old picture of the same name would otherwise satisfy the exists check at the end of
        // the test.
        std::filesystem::remove(path);
        pipeline.CaptureNextFrame(path);
        Step();
        frame = device->ReadPixels();
        return path;
    }
    // Needs an earlier Capture, which fills frame, and a point inside the picture.
    Pixel At(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than four times the width.
        const auto* row = static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Counts points of a strong yellow-orange over the full width, from row fromY up to but not
    // including toY. (230, 180, 40) counts, while white has too much blue and pure red too little
    // green. The test starts at row 100 to leave out the top bar, which ends at row 85.
    int CountCoinGold(int fromY, int toY) const {
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < frame->w; ++x) {
                Pixel p = At(x, y);
                if (p.r > 200 && p.g > 130 && p.g < 235 && p.b < 90) ++n;
            }
        return n;
    }

    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    std::shared_ptr<SDL_Surface> frame;
};

TEST_F(DialogShowcaseTest, TwoStackedDialogsAToastAndACoinFlyIn) {
    ASSERT_NE(device, nullptr);
    ResourceValueDisplayer& coins = BuildHome();
    WindowManager& manager = ShellTemplates::BuildDialogLayer(
        world->CreateObject("Dialogs"), {{"TabWindow", ShellTemplates::kTabWindow}, {"ErrorWindow", ShellTemplates::kErrorWindow}},
        10);
    engine::GameObject& flyLayer = world->CreateObject("FlyLayer");
    auto& flyCanvas = flyLayer.AddComponent<engine::Canvas>();
    flyCanvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    flyCanvas.sortingOrder = 20;  // coins fly over the dialogs
    // Keeps the effect from waking before its counter and prefab are set.
    world->BeginBuild();
    auto& effect = engine::CreateUiObject(flyLayer, "CoinEarnEffect").AddComponent<EarnEffect>();
    effect.valueDisplayer = &coins;
    effect.earnEffectObjectPrefab = ShellTemplates::kEarnCoin;
    world->EndBuild();
    FloatingTextManager::Bootstrap();
    Step(2);

    // The cast gives null when no window was made as well as when it is of another type, so one
    // check covers both.
    auto* shop = dynamic_cast<TabWindow*>(manager.CreateWindow("TabWindow"));
    ASSERT_NE(shop, nullptr);
    shop->BuildingTitleLabel->text = "Shop";
    shop->AddTab("coins", engine::SpriteAtlas::Get("coin"), 2);
    shop->AddTab("hearts", engine::SpriteAtlas::Get("heart"), 0);
    shop->AddTab("boosters", engine::SpriteAtlas::Get("hammer"), 5);
    shop->ActiveTab("coins");
    // What a shop body would put there.
    for (int i = 0; i < 2; ++i) {
        GameButton& deal = ShellTemplates::BuildButton(shop->gameObject(), "Deal", {0, -20.0f - 220 * i}, {600, 180},
                                                       i == 0 ? "button_green" : "button_blue",
                                                       i == 0 ? "   100 coins" : "   500 coins");
        deal.label->fontSize = 58;
        AddImage(*deal.content, "Coin", "coin", {0, 0.5f}, {90, 4}, {110, 110});
    }
    StepSeconds(0.1);
    Capture(0);  // popping open

    StepSeconds(0.2);
    Capture(1);  // the shop at rest, its coin tab active
    Window* error = manager.ShowErrorBox("Could not reach the store. Check your connection.", "Oops", "Retry", nullptr,
                                         nullptr);
    ASSERT_NE(error, nullptr);
    StepSeconds(0.2);
    // Locked first, so the counter stays on 1250 when the true amount becomes 1350. The 100 coins
    // then fly as 20 sprites worth 5 each.
    effect.LockValue();
    coins.Value->value(1350);
    effect.Earn(100, 0);
    StepSeconds(0.1);
    const std::string stacked = Capture(2);
    // The error box joins the shop on the stack and does not replace it.
    EXPECT_EQ(manager.WindowStack.size(), 2u);

    StepSeconds(0.7);
    FloatingTextManager::Show("Purchase complete. Rewards delivered");
    StepSeconds(0.2);
    Capture(3);  // the coins have scattered; the toast fades in

    StepSeconds(0.4);
    const std::string midFlight = Capture(4);  // the picture the sequence is for
    // The toast: a near-black box 120 units below the top.
    engine::GameObject* toast = FloatingTextManager::Instance()->gameObject().FindChild("FloatingText");
    ASSERT_NE(toast, nullptr);
    const engine::Rect box = toast->GetComponent<engine::RectTransform>()->ScreenBounds();
    // The toast starts 120 units down and has drifted about 0.8 of a further 24; at half a pixel
    // per unit that is 69.6.
    EXPECT_NEAR(box.y, (120 + 24 * 0.8) * 0.5, 6) << "drifting down from 60 px";
    // Close to the left edge, to hit the box and not its text.
    const Pixel inBox = At(static_cast<int>(box.x + 5), static_cast<int>(box.y + box.height / 2));
    EXPECT_LT(inBox.Luma(), 40);
    // The lower dialog lies under the dim background; the top one is bright.
    const Pixel lower = At(270, 685), upper = At(270, 645);  // below the top dialog; its own panel
    EXPECT_LT(lower.Luma() * 2, upper.Luma()) << lower.Luma() << " vs " << upper.Luma();
    // Coins in the air, below the top bar and over the dialogs.
    EXPECT_GT(CountCoinGold(100, 880), 600);
    // About 1.4 s have passed since Earn, and the first landing comes at 2 s.
    EXPECT_EQ(coins.Value->value(), 1250) << "none has landed yet";

    // Brings the time since Earn to a little over 2 s. The coins are made over a span of up to 0.2
    // s and land over a like span, so some are in and others still fly.
    StepSeconds(0.62);
    Capture(5);  // landing: the counter steps up as each coin comes in
    EXPECT_GT(coins.Value->value(), 1250);
    EXPECT_LT(coins.Value->value(), 1350);
    StepSeconds(1.5);
    Capture(6);  // all in, the counter at the true amount
    // currentValue is the number on show, so this also proves that the last count has finished.
    EXPECT_EQ(coins.Value->currentValue(), 1350);
    EXPECT_EQ(pipeline.failedCaptures(), 0);
    for (const std::string& path : {stacked, midFlight}) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        // A blank picture of this size would compress to far less.
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }
}

}  // namespace
}  // namespace Quorvel::testing
