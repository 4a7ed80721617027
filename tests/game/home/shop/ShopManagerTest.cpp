// The shop catalogue and the start of a purchase, against the SDK stand-in: what can be bought,
// what a product grants, and how every start ends on screen.
#include "game/home/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/AssetFolder.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/sdkhost/DrembleRewardCatalog.h"
#include "game/sdkhost/RechargeCatalog.h"
#include "game/shell/Game_Config.h"
#include "tests/game/sdkhost/PaymentFixture.h"

namespace Quorvel {
namespace {

using testing::kCoins1000;
using Intent = MembershipPassPurchaseIntent;
using Lines = std::vector<DrembleRewardAdapter::RewardEntry>;
using V = std::vector<std::string>;

// Each entry serves one case: "dup" stands in two sections to show which is searched first, "mix"
// names its items both by word and by number and spreads them over "it" and "sit", "huge" has two
// counts that fit alone but not added up, and "bare" has nothing to grant.
const char* kCatalog = R"({
  "Items": [{"Id": "dup", "Title": "from Items", "Description": {"it": [{"t": 1, "c": 1}]}}],
  "SmallItems": [
    {"Id": "dup", "Title": "from SmallItems"},
    {"Id": "mix", "Title": "Mix", "Description": {"it": [{"t": "Coin", "c": 100}, {"t": 1, "c": 50}, {"t": "Hammer", "c": 0}],
                                                 "sit": [{"t": "Coin", "c": 25}, {"t": 70, "c": 2}]}},
    {"Id": "huge", "Title": "Huge", "Description": {"it": [{"t": "Coin", "c": 2147483000}], "sit": [{"t": "Coin", "c": 1000}]}},
    {"Id": "bare", "Title": "No description"}
  ],
  "SpecialOffers": []
})";

class ShopManagerTest : public testing::PaymentTest {
protected:
    void UseCatalog(const char* text) {
        std::vector<std::string> errors;
        Shop().ShopInfo = CShopInfo::Parse(text, errors);
        // A failed assertion returns from this helper only, not from the test that called it. The
        // message is built only on failure, so front() is not reached on an empty list.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

TEST_F(ShopManagerTest, FindingAnEntryAndBuildingItsLines) {
    Boot();
    UseCatalog(kCatalog);
    ASSERT_NE(Shop().FindItem("dup"), nullptr);
    // Items is searched before SmallItems, so the first of two entries with the same id wins.
    EXPECT_EQ(Shop().FindItem("dup")->Title, "from Items");
    EXPECT_EQ(Shop().FindItem("DUP"), nullptr) << "exact case";
    EXPECT_EQ(Shop().FindItem(""), nullptr);

    // The list starts with one of item 70, and "sit" adds two, giving 3. "Coin" and 1 are the same
    // item, so 100 + 50 + 25 gives a single line of 175. The line already there keeps its place at
    // the front, and new items follow.
    Lines lines{{70, 1}};
    ASSERT_TRUE(Shop().TryBuildProductRewards("mix", &lines));
    EXPECT_EQ(lines, (Lines{{70, 3}, {1, 175}})) << "merged by item with what was there; a count of 0 adds nothing";
    Lines untouched{{1, 5}};
    // 2147483000 + 1000 is 2147484000, above the limit of 2147483647. The first line alone would
    // have fitted, yet the caller's list is unchanged: a build succeeds as a whole or adds
    // nothing.
    EXPECT_FALSE(Shop().TryBuildProductRewards("huge", &untouched)) << "past 2^31-1";
    EXPECT_EQ(untouched, (Lines{{1, 5}}));
    EXPECT_FALSE(Shop().TryBuildProductRewards("bare", &untouched));
    EXPECT_FALSE(Shop().TryBuildProductRewards("absent", &untouched));
    EXPECT_FALSE(Shop().TryBuildProductRewards("mix", nullptr));
}

TEST_F(ShopManagerTest, AProductIsForSaleOnlyInBothCataloguesWhilePaymentsWork) {
    Boot();
    UseCatalog(R"({"SmallItems": [{"Id": "a"}, {"Id": "b"}, {"Id": "c"}]})");
    // Product "a" has no "enabled" field and still counts as enabled; only an explicit false, as
    // on "b", takes a product off sale.
    RechargeCatalog::Load(R"({"products": [{"productId": "a"}, {"productId": "b", "enabled": false}, {"productId": "x"}]})");
    EXPECT_TRUE(Shop().IsAvailableToPurchase("a"));
    EXPECT_FALSE(Shop().IsAvailableToPurchase("b")) << "disabled in the store catalogue";
    EXPECT_FALSE(Shop().IsAvailableToPurchase("c")) << "not in the store catalogue";
    EXPECT_FALSE(Shop().IsAvailableToPurchase("x")) << "not in the shop catalogue";
    EXPECT_TRUE(Shop().IsInited());
}

TEST_F(ShopManagerTest, WithPaymentsOffNothingIsForSale) {
    Boot(R"("enabled":false)");
    EXPECT_FALSE(ShopManager::IsPaymentAvailable());
    EXPECT_FALSE(Shop().IsInited());
    EXPECT_FALSE(Shop().IsAvailableToPurchase(kCoins1000));
}

TEST_F(ShopManagerTest, EveryWayAPurchaseStartEnds) {
    Boot();
    // Empty id: nothing happens at all.
    Shop().Purchase("");
    EXPECT_EQ(logs.Errors("BuyProductID FAIL. ProductId is empty."), 1);
    EXPECT_FALSE(DremblePaymentOverlay::IsVisible());

    // Free: the overlay goes up and the SDK is asked.
    Intent::Set(MembershipPassKind::Golden);
    // The golden intent set just before gives Purchase something to clear. Left in place, it would
    // mark this coin purchase as a pass.
    Shop().Purchase(kCoins1000);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None) << "a shop tile is never a pass";
    EXPECT_TRUE(Flow().IsPaymentActive());
    EXPECT_EQ(DremblePaymentOverlay::Instance()->message(), DremblePaymentOverlay::DefaultMessage);
    EXPECT_EQ(StartPurchases(kCoins1000), 1);

    // Busy: a second start (a pass from the dialog) is refused and its intent dropped.
    Shop().PurchaseMembershipPass(MembershipPassKind::Golden);
    EXPECT_EQ(StartPurchases(Game_Config::GoldenMembershipPassProductId), 0);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None);
    EXPECT_EQ(Toasts(), V{"A payment is already in progress"});

    // Unavailable while the overlay is up: refused, and the overlay comes down.
    Shop().Purchase("com.fennowick.nothing");
    EXPECT_FALSE(DremblePaymentOverlay::IsVisible());
    // The coin purchase started above was still active, so this refusal ends the running flow as
    // well as taking down its overlay.
    EXPECT_FALSE(Flow().IsPaymentActive());
    EXPECT_EQ(logs.Warnings("Purchase blocked for 'com.fennowick.nothing': not available/purchasable."), 1);
    EXPECT_EQ(Toasts().back(), "Unable to purchase. Please try again later");

    // A pass whose product is not in the shop catalogue is refused the same way.
    Shop().ShopInfo.Items.clear();
    // Availability is looked up at each start, so emptying Items now is enough to have the pass
    // refused.
    Shop().PurchaseMembershipPass(MembershipPassKind::Golden);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None);
    EXPECT_EQ(Toasts().back(), "Unable to purchase. Please try again later");

    // None names no pass: an error, and a pending pass purchase stays.
    Intent::Set(MembershipPassKind::Special);
    // The special intent is set first to show that this call returns without touching it, unlike
    // the refusals above, which reset it to None.
    Shop().PurchaseMembershipPass(MembershipPassKind::None);
    EXPECT_EQ(logs.Errors("PurchaseMembershipPass FAIL. Unknown pass kind: None"), 1);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::Special);
}

TEST_F(ShopManagerTest, AnSdkExceptionAtTheStartNeverLeavesTheOverlayUp) {
    // With no stage delay and the terms accepted automatically, startup needs no help from the
    // test. The one injected failure is then the exception thrown when the purchase starts.
    sdk = std::make_unique<testing::StandinSdk>(
        R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},"failures":{"startPurchaseThrows":true}})");
    Enter();
    Shop().PurchaseMembershipPass(MembershipPassKind::Golden);
    EXPECT_FALSE(DremblePaymentOverlay::IsVisible());
    EXPECT_FALSE(Flow().IsPaymentActive());
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None);
    EXPECT_EQ(Toasts(), V{"Unable to start payment. Please try again"});
    EXPECT_EQ(logs.Errors("startPurchase failure injected"), 1);
    EXPECT_TRUE(Flow().BeginFlow()) << "the flow is free for the next purchase";
}

TEST_F(ShopManagerTest, OnInitedWaitsForTheSdkAndIsRaisedOnce) {
    // A host still starting up: the shop waits for it.
    sdk = std::make_unique<testing::StandinSdk>(R"({"bootstrap":{"stageDelayMs":500},"terms":{"autoAccept":true}})");
    // The scene is loaded by hand and given a single frame, so the test gets control while the
    // host is still starting.
    hooks.Install();
    world->scenes().LoadScene("Purchase");
    Frame();
    int raised = 0;
    // The handler is connected before InitShop, because the event can be raised inside that call,
    // as the end of this test shows. Adding ok counts only the raises that report true.
    Shop().OnInited.Connect(&Shop(), [&](bool ok) { raised += ok; });
    Shop().InitShop();
    // Five frames are meant to end well within the 500 ms stage delay, so nothing may have been
    // raised yet.
    Frames(5);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(Shop().IsInited());
    ASSERT_TRUE(StepUntil([&] { return raised > 0; }, 1200));
    EXPECT_TRUE(DrembleSdkBootstrap::Instance()->IsReady());
    // Further frames after the first raise would reveal a wait that goes on raising the event.
    Frames(10);
    EXPECT_EQ(raised, 1);
    // Once ready, the next wait ends at once.
    Shop().InitShop();
    // The count is read with no frame in between, so the event must have come from within InitShop
    // itself.
    EXPECT_EQ(raised, 2);
}

TEST(ShopManagerNoHostTest, WithoutAnSdkHostTheShopIsInitedAtOnce) {
    engine::World world;
    auto& shop = world.CreateObject("ShopManager").AddComponent<ShopManager>();
    int raised = 0;
    shop.OnInited.Connect(&shop, [&](bool ok) { raised += ok; });
    shop.InitShop();
    // The event reports true although IsInited stays false: it says that the waiting is over, not
    // that purchases are possible.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(shop.IsInited()) << "no SDK: no payments";
}

// The shipped catalogues: everything the shop sells can be delivered.
TEST(ShopCatalogDataTest, EverySellableEntryIsDeliverable) {
    const auto shopText = engine::AssetFolder::ReadText(ShopManager::kCatalogPath);
    const auto storeText = engine::AssetFolder::ReadText(RechargeCatalog::kCatalogPath);
    // Both files must be readable, since each check below compares one with the other.
    ASSERT_TRUE(shopText.ok && storeText.ok);
    std::vector<std::string> errors;
    const CShopInfo shop = CShopInfo::Parse(shopText.text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The store catalogue is shared by the whole program, so what an earlier test loaded is
    // dropped first. It is reset again at the end for the tests that follow.
    RechargeCatalog::ResetForTests();
    RechargeCatalog::Load(storeText.text);
    ASSERT_TRUE(RechargeCatalog::IsLoaded());
    // An empty section would let the loops below pass without checking a single entry.
    ASSERT_FALSE(shop.SmallItems.empty());
    for (const auto* section : {&shop.Items, &shop.SmallItems, &shop.SpecialOffers})
        for (const ShopItemInfo& e : *section) {
            // This one has to stop the test, because the description is dereferenced just below.
            ASSERT_TRUE(e.Description) << e.Id;
            EXPECT_NE(RechargeCatalog::GetProduct(e.Id), nullptr) << e.Id << " is not a store product";
            // The main list must grant something. The small list may be empty, but the lines it
            // does have are checked in the same way.
            EXPECT_FALSE(e.Description->Items.empty()) << e.Id;
            for (const auto* lines : {&e.Description->Items, &e.Description->SmallItems})
                for (const ResourceItemDetail& l : *lines) {
                    EXPECT_GT(l.Count, 0) << e.Id;
                    EXPECT_TRUE(DrembleRewardCatalog::IsKnownItemId(static_cast<int32_t>(l.Type))) << e.Id;
                }
        }
    // A pass is sold by the pass dialog only: a tile would sell it as whatever a local flag says.
    for (const ShopItemInfo& e : shop.SmallItems) {
        EXPECT_NE(e.Id, Game_Config::GoldenMembershipPassProductId);
        EXPECT_NE(e.Id, Game_Config::SpecialMembershipPassProductId);
    }
    RechargeCatalog::ResetForTests();
}

TEST(ShopCatalogParseTest, AnEntryThatCannotBeReadIsLeftOutWithItsReason) {
    std::vector<std::string> errors;
    // Of the five entries only "ok" is kept. The others have an unknown item name, a count of
    // 3000000000 that is above 2147483647, an id that is not text, and an entry that is not an
    // object. Each adds one error, and the first names "bad-type", the first bad entry in the
    // list.
    const CShopInfo info = CShopInfo::Parse(R"({"SmallItems": [
        {"Id": "ok", "Description": {"it": [{"t": "Coin", "c": 5}], "e": "2030-01-01 00:00:00"}},
        {"Id": "bad-type", "Description": {"it": [{"t": "Gold", "c": 5}]}},
        {"Id": "bad-count", "Description": {"it": [{"t": 1, "c": 3000000000}]}},
        {"Id": 7},
        "text"
    ]})", errors);
    ASSERT_EQ(info.SmallItems.size(), 1u);
    EXPECT_EQ(info.SmallItems[0].Description->ExpireTime, "2030-01-01 00:00:00");
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_NE(errors.at(0).find("bad-type"), std::string::npos) << errors.at(0);
    errors.clear();
    // A root that is not an object, and below it a section that is not an array, each give one
    // error and an empty catalogue. Empty text gives the same catalogue with no error.
    EXPECT_TRUE(CShopInfo::Parse("[1]", errors).SmallItems.empty());
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
    EXPECT_TRUE(CShopInfo::Parse(R"({"SmallItems": {}})", errors).SmallItems.empty());
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
    EXPECT_TRUE(CShopInfo::Parse("", errors).SmallItems.empty());
    EXPECT_TRUE(errors.empty()) << "no catalogue is an empty one";
}

}  // namespace
}  // namespace Quorvel
