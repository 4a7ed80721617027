// The shop page over the SDK stand-in: which tiles it lists, what a tile shows, timed offers that
// count down and leave, and taps on tiles while a purchase is on screen.
#include "game/home/shop/Shop.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/home/HomeHooks.h"
#include "game/home/NotEnoughCoinWindow.h"
#include "game/home/shop/ShopWindow.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"
#include "game/home/shop/ShopItem.h"
#include "game/home/shop/ShopResourceItem.h"
#include "game/home/shop/ShopTemplates.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/sdkhost/RechargeCatalog.h"
#include "tests/game/sdkhost/PaymentFixture.h"

namespace Quorvel {
namespace {

using V = std::vector<std::string>;

// "yyyy-MM-dd HH:mm:ss" of a UTC millisecond instant in the device's zone.
std::string LocalText(int64_t ms) {
    // The division drops the milliseconds, so an instant of 30'999 reads as second 30. A tile
    // rounds the time left down as well, so the countdown test gets its exact "0:0:0:30" only from
    // a `now` that is a whole second.
    const std::time_t t = ms / 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

class ShopTest : public testing::PaymentTest {
protected:
    // Screen size and input queue are global, so both are set before any canvas is built and put
    // back in the destructor. Templates are registered before the scene builder, which uses them
    // when Open loads "ShopPage".
    ShopTest() {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        ShellTemplates::Register(world->templates());
        ShopTemplates::Register(world->templates());
        world->scenes().Register("ShopPage", [](engine::Scene& s) {
            testing::BuildPurchaseScene(s);
            // The threshold is far larger than the 540 x 960 screen, whose diagonal is about 1100,
            // so no press in these tests can turn into a drag and lose its click.
            s.CreateObject("EventSystem").AddComponent<engine::EventSystem>().setDragThreshold(10000);
            // The page hangs under the fifth root of the scene. Adding or reordering roots in
            // BuildPurchaseScene moves the page to another parent.
            engine::GameObject& page = SceneUi::FullScreenChild(*s.GetRootGameObjects()[4], "ShopPage");
            ShopTemplates::BuildShopPage(page);
            // This pairs the window name with the dialog template, which is what lets the dialog
            // test open the shop through WindowManager by name.
            ShellTemplates::BuildDialogLayer(s.CreateObject("WindowManager"),
                                             {{NotEnoughCoinWindow::kShopWindow, ShopTemplates::kShopDialog}},
                                             SceneUi::kDialogSortingOrder);
        });
    }
    ~ShopTest() override {
        engine::Screen::Reset();
        engine::Input::Reset();
    }

    // The page, with this shop catalogue (and, when given, this store catalogue), listed once the
    // SDK is ready.
    void Open(const std::string& catalog, const std::string& store = {}) {
        // The order matters. The page loads first, while the SDK is still starting, so the error
        // state can be seen. The catalogues are swapped in once the SDK is ready but before the
        // notify call, so that the listing it sets off reads the test's entries. A failed ASSERT
        // in here returns from Open only and does not stop the calling test by itself.
        sdk = std::make_unique<testing::StandinSdk>(testing::BillingScenario());
        hooks.Install();
        world->scenes().LoadScene("ShopPage");
        Frame();
        page = world->FindObjectOfType<Quorvel::Shop>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->errorContainer->activeSelf()) << "no payments before the SDK is ready";
        EXPECT_EQ(Tiles().size(), 0u);
        ASSERT_TRUE(StepUntil([] { return DrembleSdkBootstrap::Instance()->IsReady(); }));
        std::vector<std::string> errors;
        Shop().ShopInfo = CShopInfo::Parse(catalog, errors);
        // Without a store argument the store catalogue stays as it was. A test that wants nothing
        // for sale has to pass {"products":[]}, since an empty string means no change.
        if (!store.empty()) RechargeCatalog::Load(store);
        ASSERT_TRUE(HomeShopHooks::WaitForSdkReadyAndNotify);
        HomeShopHooks::WaitForSdkReadyAndNotify();  // what the home does as it starts
        Frames(2);
    }
    // The tiles shown (active), by title, in order.
    V Tiles() {
        // The search leaves out inactive objects, so an ended or unreadable offer is missing here
        // although its tile exists. The title comes from the label, which checks what the player
        // would read.
        V out;
        for (ShopItem* t : world->FindObjectsOfType<ShopItem>()) out.push_back(t->TitleText->text);
        return out;
    }
    // Shown or hidden.
    ShopItem* Tile(const std::string& title) {
        // Passing true includes inactive tiles, which the offer tests need to look at a tile after
        // it was hidden. The match is on the entry's own title, the first one wins, and null means
        // there is no such tile.
        for (ShopItem* t : world->FindObjectsOfType<ShopItem>(true))
            if (t->itemInfo().Title == title) return t;
        return nullptr;
    }
    // Real seconds on the wall clock and game time together.
    void Pass(double seconds) {
        // The clock is worked out from the start for each frame instead of being added up, so
        // rounding to whole milliseconds cannot pile up. The 1e-9 keeps the last frame when i *
        // kDt lands on the requested length: with a step of 0.02, Pass(10) would run 500 frames.
        const int64_t start = now;
        for (int i = 1; i * kDt < seconds + 1e-9; ++i) {
            now = start + static_cast<int64_t>(i * kDt * 1000 + 0.5);
            Frame();
        }
    }
    void Tap(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        engine::GameObject& go = *target;
        auto* rt = go.GetComponent<engine::RectTransform>();
        // Tile positions are valid only after a layout pass, so it is forced before the bounds are
        // read. Press and release then get a frame each, so they are handled as two separate
        // events at the same point.
        rt->rootCanvas()->UpdateLayout();
        const engine::Rect r = rt->ScreenBounds();
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::QueuePointerDown(at);
        Frame();
        engine::Input::QueuePointerUp(at);
        Frame();
    }

    Quorvel::Shop* page = nullptr;
};

// `lines` and `extra` are raw JSON fragments placed inside Description, and `extra` brings no
// comma of its own. Entry("a", "A", R"("i":2)") gives
// {"Id":"a","Title":"A","Price":"$1","Description":{"it":[{"t":"Coin","c":500}],"i":2}}.
std::string Entry(const std::string& id, const std::string& title, const std::string& extra = "",
                  const std::string& lines = R"("it":[{"t":"Coin","c":500}])") {
    return R"({"Id":")" + id + R"(","Title":")" + title + R"(","Price":"$1","Description":{)" + lines +
           (extra.empty() ? "" : "," + extra) + "}}";
}

TEST_F(ShopTest, ItListsWhatCanBeBoughtInCatalogueOrder) {
    Open(R"({"Items":[)" + Entry("com.fennowick.bundle_starter", "Large") + R"(],"SmallItems":[)" +
         Entry("com.fennowick.coins5000", "Second") + "," + Entry("com.fennowick.unsold", "Not in the store") + "," +
         Entry("com.fennowick.coins1000", "First") + "," + Entry("com.fennowick.coins12000", "Past", R"("e":"2001-01-01 00:00:00")") +
         "]}");
    // "Second" comes before "First" only because it is written first; sorting by id or by title
    // would swap them.
    EXPECT_EQ(Tiles(), (V{"Second", "First"})) << "only SmallItems that are for sale; an ended offer is hidden";
    EXPECT_TRUE(page->contentContainer->activeSelf());
    EXPECT_FALSE(page->errorContainer->activeSelf());
    EXPECT_TRUE(page->smallItemsRobban->activeSelf());
    EXPECT_EQ(logs.Infos("Shop Load : True"), 1);

    // Nothing for sale: no tiles and no ribbon.
    RechargeCatalog::Load(R"({"products":[]})");
    // The page is listed again by hand, so that it reads the store catalogue just replaced.
    page->Load();
    Frame();
    EXPECT_TRUE(Tiles().empty());
    EXPECT_FALSE(page->smallItemsRobban->activeSelf());
}

TEST_F(ShopTest, ATileShowsItsEntry) {
    Open(R"({"SmallItems":[)" +
         Entry("com.fennowick.coins1000", "Pack", R"("i":2)",
               R"("it":[{"t":"Coin","c":500},{"t":"InfiniteHeart","c":7200000}],"sit":[{"t":"Bomb","c":3},{"t":"Star","c":4}])") +
         "," + Entry("com.fennowick.coins5000", "Beyond", R"("i":9)") + "]}");
    ShopItem* tile = Tile("Pack");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->PriceText->text, "$1");
    EXPECT_EQ(tile->IconImage->sprite, tile->Icons.at(2));
    EXPECT_FALSE(tile->OffTag->activeSelf()) << "no discount: no tag";
    EXPECT_FALSE(tile->RemainingTimeContainer->activeSelf());
    V amounts;
    for (ShopResourceItem* r : tile->gameObject().GetComponentsInChildren<ShopResourceItem>()) amounts.push_back(r->TextObject->text);
    // The "it" entries come before the "sit" ones. 7200000 is in milliseconds, and divided by
    // 3600000 it gives "2h".
    EXPECT_EQ(amounts, (V{"500", "2h", "x3", "4"}));
    EXPECT_EQ(Tile("Beyond")->IconImage->sprite, nullptr) << "an icon index past the list shows no picture";
}

TEST_F(ShopTest, AmountAndCountdownTexts) {
    struct {
        ResourceType type;
        int32_t count;
        const char* text;
    } amounts[] = {{ResourceType::InfiniteHeart, 7'200'000, "2h"}, {ResourceType::InfiniteHeart, 5'400'000, "1h"},
                   {ResourceType::Bomb, 3, "x3"},      {ResourceType::Dice, 1, "x1"},
                   {ResourceType::Coin, 500, "500"},   {ResourceType::Star, 7, "7"}};
    // Hours are cut, not rounded: 5'400'000 ms is an hour and a half and shows as "1h".
    for (const auto& a : amounts) EXPECT_EQ(ShopResourceItem::AmountText(a.type, a.count), a.text);
    constexpr int64_t s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
    struct {
        int64_t ms;
        const char* text;
    } spans[] = {{d + 2 * h + 3 * m + 4 * s, "1:2:3:4"}, {5 * h + 9 * s, "0:5:0:9"}, {25 * h, "1:1:0:0"}, {999, "0:0:0:0"}};
    // The parts are days, hours, minutes and seconds without padding. 25 hours roll over to
    // "1:1:0:0", and 999 ms is less than a second, so it shows zeros.
    for (const auto& sp : spans) EXPECT_EQ(ShopItem::GetRemainingTimeText(sp.ms), sp.text);
    // Each text breaks one rule: no time part, a day February does not have, a T as separator,
    // hour 24, and a full-width first digit.
    for (const char* bad : {"2030-01-01", "2030-02-30 00:00:00", "2030-01-01T00:00:00", "2030-01-01 24:00:00", "２030-01-01 00:00:00"})
        EXPECT_FALSE(ShopItem::ParseLocalTime(bad)) << bad;
}

TEST_F(ShopTest, ATimedOfferCountsDownAndLeavesAtItsEnd) {
    Open(R"({"SmallItems":[)" + Entry("com.fennowick.coins1000", "Soon over", R"("e":")" + LocalText(now + 30'000) + R"(")") +
         "," + Entry("com.fennowick.coins5000", "Garbled", R"("e":"tomorrow")") + "," +
         Entry("com.fennowick.coins12000", "Stays") + "]}");
    ShopItem* tile = Tile("Soon over");
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(Tile("Garbled"), nullptr);
    EXPECT_FALSE(Tile("Garbled")->gameObject().activeSelf()) << "an end nobody can read is not offered";
    EXPECT_EQ(logs.Errors("the offer end \"tomorrow\""), 1);
    EXPECT_TRUE(tile->RemainingTimeContainer->activeSelf());
    EXPECT_EQ(tile->RemainingTimeText->text, "0:0:0:30");
    Pass(10);
    EXPECT_EQ(tile->RemainingTimeText->text, "0:0:0:20");
    EXPECT_TRUE(tile->gameObject().activeSelf());
    // Together with the first 10 seconds this makes 30.5, half a second beyond the offer's end.
    Pass(20.5);
    EXPECT_FALSE(tile->gameObject().activeSelf()) << "gone at its end";
    EXPECT_TRUE(Tile("Stays")->gameObject().activeSelf());
}

TEST_F(ShopTest, TappingATileBuysItOneAtATime) {
    Open(R"({"SmallItems":[)" + Entry("com.fennowick.coins1000", "Pack") + "," +
         Entry("com.fennowick.coins5000", "Other") + "]}");
    const int32_t start = Coins();
    Tap(Tile("Pack")->gameObject().FindChild("Buy"));
    EXPECT_EQ(StartPurchases("com.fennowick.coins1000"), 1);
    // The tap lands while the overlay is up and the store has not answered yet: it reaches nothing.
    EXPECT_TRUE(DremblePaymentOverlay::IsVisible());
    Tap(Tile("Other")->gameObject().FindChild("Buy"));
    EXPECT_EQ(StartPurchases("com.fennowick.coins5000"), 0);
    ASSERT_TRUE(StepUntil([&] { return !DremblePaymentOverlay::IsVisible(); }));
    // The 500 is the Coin line that Entry writes by default, so the reward follows the shop entry
    // and not the number in the product id.
    EXPECT_EQ(Coins(), start + 500);
    EXPECT_EQ(Toasts().back(), "Purchase complete. Rewards delivered");
    Tap(Tile("Other")->gameObject().FindChild("Buy"));
    EXPECT_EQ(StartPurchases("com.fennowick.coins5000"), 1);
}

TEST_F(ShopTest, TheShopDialogSlidesInWithItsTilesAndClosesOnceSlidOut) {
    Open(R"({"SmallItems":[)" + Entry("com.fennowick.coins1000", "Pack") + "]}");
    WindowManager::Instance()->CreateWindow(NotEnoughCoinWindow::kShopWindow);
    Frame();
    ShopWindow* panel = ShopWindow::Instance();
    ASSERT_NE(panel, nullptr);
    // The flags read the other way round from what one expects: `closing` is set while the panel
    // slides into view, and `opening` while it slides out.
    EXPECT_TRUE(panel->closing) << "it slides in as the dialog opens";
    Pass(0.6);
    EXPECT_FLOAT_EQ(panel->rectTransform->anchoredPosition().y, panel->windowTop);
    int tilesInDialog = 0;
    // Only tiles below the panel are searched, because the page behind the dialog lists a "Pack"
    // tile too.
    for (ShopItem* t : panel->gameObject().GetComponentsInChildren<ShopItem>()) tilesInDialog += t->itemInfo().Title == "Pack";
    EXPECT_EQ(tilesInDialog, 1);

    Tap(panel->gameObject().FindChild("Panel/CloseButton"));
    EXPECT_TRUE(panel->opening);
    Pass(1.0);
    EXPECT_EQ(ShopWindow::Instance(), nullptr) << "the dialog went once the panel was out";
    EXPECT_FALSE(WindowManager::Instance()->isAnyWindowShown());
}

}  // namespace
}  // namespace Quorvel
