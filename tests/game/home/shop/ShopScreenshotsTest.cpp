// Headless frames of the home's shop page and of a purchase waiting for its payment behind the
// busy overlay, with the SDK stand-in's billing answering, saved as PNG for a person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/home/shop/ShopItem.h"
#include "game/shell/ResourceManager.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/scenes/SceneCaptureFixture.h"

namespace Quorvel {
namespace {

class ShopScreenshotsTest : public testing::SceneCaptureFixture {
protected:
    // The store takes the payment but leaves it pending until the test completes it.
    ShopScreenshotsTest()
        : SceneCaptureFixture(std::string(
              R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},"billing":{"outcome":"pending","pendingDelayMs":-1}})")) {
        engine::Input::Reset();
    }
    ~ShopScreenshotsTest() override { engine::Input::Reset(); }

    // The shop page is laid out lazily: its tiles have no place until the canvas lays them out.
    engine::Rect Bounds(engine::GameObject& go) override {
        auto* rt = go.GetComponent<engine::RectTransform>();
        rt->rootCanvas()->UpdateLayout();
        return rt->ScreenBounds();
    }
    void BootToShop() {
        BootToHome();
        if (HasFatalFailure()) return;
        engine::GameObject* tab = world->Find("ShopTab");
        ASSERT_NE(tab, nullptr);
        Tap(*tab);
        Frames(60);
    }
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
    std::ifstream orders(sdk->dataDir() / "accounts" / "player-1" / "orders.json");
    for (const auto& o : nlohmann::json::parse(orders))
        if (o.value("state", "") == "pending") orderNo = o.value("orderNo", "");
    ASSERT_FALSE(orderNo.empty());
    const int32_t before = ResourceManager::Instance()->GetResourceValue(ResourceType::Coin);
    ASSERT_TRUE(sdk->standin()->CompletePendingPayment(orderNo));
    for (int i = 0; i < 40 && DremblePaymentOverlay::IsVisible(); ++i) Frame();
    EXPECT_FALSE(DremblePaymentOverlay::IsVisible());
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(ResourceType::Coin), before + 1000);
    for (int i = 0; i < 20; ++i) Frame();
    auto flying = Capture("shop_coins_flying.png");
    ASSERT_TRUE(flying);
}

}  // namespace
}  // namespace Quorvel
