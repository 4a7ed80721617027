// Headless frames of the home's shop page and of a purchase waiting for its payment behind the
// busy overlay, with the SDK stand-in's billing answering, saved as PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/home/shop/ShopItem.h"
#include "game/shell/ResourceManager.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/shell/GameLoaderTransition.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

class ShopScreenshotsTest : public testing::ShellTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    ShopScreenshotsTest() {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
        engine::Input::Reset();
        device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
        engine::Screen::SetSize(kWidth, kHeight);
        RegisterGameScenes(*world);
        std::filesystem::create_directories(outDir);
    }
    ~ShopScreenshotsTest() override {
        pipeline.Uninstall();
        engine::Screen::Reset();
        engine::Input::Reset();
    }
    void Frame() {
        sdk.Pump(*world);
        world->Step(1.0 / 60);
    }
    std::shared_ptr<SDL_Surface> Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        pipeline.Install(*world, *device);
        pipeline.CaptureNextFrame(path);
        Frame();
        pipeline.Uninstall();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return device->ReadPixels();
    }
    static SDL_Color At(const SDL_Surface& s, engine::Vec2 p) {
        const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(p.y) * s.pitch;
        const uint8_t* px = row + static_cast<int>(p.x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    engine::Rect Bounds(engine::GameObject& go) {
        auto* rt = go.GetComponent<engine::RectTransform>();
        rt->rootCanvas()->UpdateLayout();
        return rt->ScreenBounds();
    }
    void Tap(engine::GameObject& go) {
        const engine::Rect b = Bounds(go);
        const engine::Vec2 at{b.x + b.width / 2, b.y + b.height / 2};
        engine::Input::QueuePointerDown(at);
        Frame();
        engine::Input::QueuePointerUp(at);
        Frame();
    }
    void BootToShop() {
        world->scenes().LoadScene(FirstSceneName());
        for (int i = 0; i < 1200; ++i) {
            Frame();
            if (testing::LoadedScenes(*world) == std::vector<std::string>{"Main"} &&
                world->FindObjectsOfType<GameLoaderTransition>(true).empty())
                break;
        }
        ASSERT_EQ(testing::LoadedScenes(*world), std::vector<std::string>{"Main"});
        engine::GameObject* tab = world->Find("ShopTab");
        ASSERT_NE(tab, nullptr);
        Tap(*tab);
        for (int i = 0; i < 60; ++i) Frame();
    }

    // The store takes the payment but leaves it pending until the test completes it.
    testing::StandinSdk sdk{std::string(
        R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},"billing":{"outcome":"pending","pendingDelayMs":-1}})")};
    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";
};

TEST_F(ShopScreenshotsTest, TheShopPageAndAPendingPaymentBehindTheBusyOverlay) {
    BootToShop();
    auto tiles = world->FindObjectsOfType<ShopItem>();
    ASSERT_EQ(tiles.size(), 4u) << "the shipped catalogue's coin packs and tool box";
    EXPECT_EQ(tiles[0]->PriceText->text, "$0.99");
    auto shop = Capture("shop_page.png");
    ASSERT_TRUE(shop);
    engine::GameObject* buy = tiles[0]->gameObject().FindChild("Buy");
    const engine::Rect b = Bounds(*buy);
    const SDL_Color green = At(*shop, {b.x + b.width * 0.15f, b.y + b.height * 0.5f});
    EXPECT_GT(green.g, green.r + 40) << "the buy button is green";

    Tap(*buy);
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(DremblePaymentOverlay::IsVisible()) << "a pending payment keeps the overlay up";
    auto busy = Capture("shop_busy_overlay.png");
    ASSERT_TRUE(busy);
    const SDL_Color dimmed = At(*busy, {b.x + b.width * 0.15f, b.y + b.height * 0.5f});
    EXPECT_LT(dimmed.g, green.g - 40) << "the screen under the overlay is dimmed";
    const SDL_Color panel = At(*busy, {kWidth / 2.0f, kHeight / 2.0f - 30});
    EXPECT_LT(panel.r, 40);
    EXPECT_LT(panel.g, 50);
    EXPECT_GT(panel.b, panel.r) << "the dark blue panel in the middle";

    // Paid at last: delivered, the overlay goes with the SDK's answer and the coins fly in.
    std::string orderNo;
    std::ifstream orders(sdk.dataDir() / "accounts" / "player-1" / "orders.json");
    for (const auto& o : nlohmann::json::parse(orders))
        if (o.value("state", "") == "pending") orderNo = o.value("orderNo", "");
    ASSERT_FALSE(orderNo.empty());
    const int32_t before = ResourceManager::Instance()->GetResourceValue(ResourceType::Coin);
    ASSERT_TRUE(sdk.standin()->CompletePendingPayment(orderNo));
    for (int i = 0; i < 40 && DremblePaymentOverlay::IsVisible(); ++i) Frame();
    EXPECT_FALSE(DremblePaymentOverlay::IsVisible());
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(ResourceType::Coin), before + 1000);
    for (int i = 0; i < 20; ++i) Frame();
    auto flying = Capture("shop_coins_flying.png");
    ASSERT_TRUE(flying);
}

}  // namespace
}  // namespace Quorvel
