// Delivery of one purchase, row by row of what it grants and how it answers the SDK, then the
// ways one order can reach the game more than once: it must be granted exactly once.
#include "game/sdkhost/DremblePaymentAdapter.h"

#include <gtest/gtest.h>

#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "game/shell/Game_Config.h"
#include "sdk/PurchaseResult.h"
#include "sdk/SdkEvents.h"
#include "tests/game/sdkhost/PaymentFixture.h"

namespace Quorvel {
namespace {

using testing::kCoins1000;
using testing::kToolBox;
using Adapter = DremblePaymentAdapter;
using Intent = MembershipPassPurchaseIntent;
using Ack = std::pair<std::string, bool>;
using AckList = std::vector<Ack>;

const std::string kGolden = Game_Config::GoldenMembershipPassProductId;

class DremblePaymentAdapterTest : public testing::PaymentTest {
protected:
    // Runs the stand-in's answers to what the game sent.
    void Settle() { Frames(4); }
};

TEST_F(DremblePaymentAdapterTest, EachDeliveryDecisionGrantsAndAnswersAsItShould) {
    Boot();
    const std::string journal = std::string(DrembleRewardTransaction::PendingPrefix) + "txn-old";
    const int32_t start = Coins();
    struct Row {
        const char* what;
        std::function<void()> setUp;
        std::string key, product, reward;
        int32_t coins;              // granted
        std::optional<bool> ack;    // none: nothing acknowledged
        int saveNows;
        const char* logged;         // an error (or, for the duplicate, an info) that says why
    };
    std::vector<Row> rows = {
        {"empty transaction key", {}, "", kCoins1000, "", 0, std::nullopt, 0, "交易结果缺少 transactionKey"},
        {"already processed",
         [&] {
             DrembleSnapshotProvider::MarkTransactionProcessed("txn-old");
             PlayerPrefsHelper::SetString(journal, "{}");
         },
         "txn-old", kCoins1000, "", 0, true, 0, "重复交易（忽略）: txn-old"},
        {"reward description invalid", {}, "txn-bad", kCoins1000, R"({"gold_bars":3})", 0, false, 0, "gold_bars"},
        {"pass product missing from the shop catalogue",
         [&] {
             Intent::Set(MembershipPassKind::Golden);
             Shop().ShopInfo.Items.clear();  // the pass entries live in Items
         },
         "txn-pass", kGolden, "", 0, false, 0, "通行证档位商品不在商城目录"},
        {"other product missing from the shop catalogue", {}, "txn-none", "com.fennowick.unknown", "", 0, false, 0,
         "商品不在商城目录，保留交易待恢复: com.fennowick.unknown"},
        {"grant refused (a pass away from home)",
         [&] {
             Shop().ShopInfo = CShopInfo{};
             ShopManager& shop = Shop();
             std::vector<std::string> errors;
             shop.ShopInfo = CShopInfo::Parse(shop.ShopJson, errors);
             Intent::Set(MembershipPassKind::Golden);
             hooks.atHome = false;
         },
         "txn-away", kGolden, "", 0, false, 0, "奖励事务失败"},
        {"grant succeeded", [&] { hooks.atHome = true; }, "txn-ok", kCoins1000, R"({"coin":100})", 1100, true, 1, nullptr},
    };
    int32_t coins = start;
    for (const Row& row : rows) {
        if (row.setUp) row.setUp();
        const size_t acksBefore = Acks().size();
        const int savesBefore = SaveNows("purchase_result");
        const int errorsBefore = row.logged ? logs.Errors(row.logged) + logs.Infos(row.logged) : 0;
        Adapter::ProcessPurchase(row.key, row.product, row.reward);
        Settle();
        coins += row.coins;
        EXPECT_EQ(Coins(), coins) << row.what;
        AckList acks = Acks();
        if (row.ack) {
            ASSERT_EQ(acks.size(), acksBefore + 1) << row.what;
            EXPECT_EQ(acks.back(), Ack(row.key, *row.ack)) << row.what;
        } else {
            EXPECT_EQ(acks.size(), acksBefore) << row.what;
        }
        EXPECT_EQ(SaveNows("purchase_result") - savesBefore, row.saveNows) << row.what;
        if (row.logged) {
            EXPECT_EQ(logs.Errors(row.logged) + logs.Infos(row.logged) - errorsBefore, 1) << row.what;
        }
    }
    EXPECT_FALSE(PlayerPrefsHelper::HasKey(journal)) << "the processed order's leftover journal is dropped";
    EXPECT_EQ(hooks.golden, 0);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::Golden) << "a refusal leaves the pending pass purchase";
    EXPECT_EQ(Processed("txn-ok"), 1);
    EXPECT_EQ(Processed("txn-away"), 0);
    EXPECT_EQ(logs.Errors("txn-"), 0) << "transaction keys are never logged";
}

TEST_F(DremblePaymentAdapterTest, WhatAPurchaseGrantsBesideTheCatalogueLines) {
    Boot();
    const int32_t start = Coins();
    // Catalogue and server both name coins: two lines, both granted.
    Adapter::ProcessPurchase("txn-c", kCoins1000, R"({"coin":1000})");
    EXPECT_EQ(Coins(), start + 2000);

    // A golden pass bought through the dialog whose server reward already names the pass: one
    // period. The order's delivery ends the pending pass purchase.
    Intent::Set(MembershipPassKind::Golden);
    Adapter::ProcessPurchase("txn-g1", kGolden, R"({"1001":1})");
    EXPECT_EQ(hooks.golden, 1);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None);
    EXPECT_EQ(Coins(), start + 2000) << "the pass entry's own lines are not granted on top";

    // The same product with no pass purchase pending (data cleared, another device) is an ordinary
    // product: its catalogue entry grants the pass item, so the pass is not lost.
    Adapter::ProcessPurchase("txn-g2", kGolden, "");
    EXPECT_EQ(hooks.golden, 2);

    // An unrelated order recovered while a pass purchase is on its way leaves that purchase pending.
    Intent::Set(MembershipPassKind::Special);
    Adapter::ProcessPurchase("txn-c2", kCoins1000, "");
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::Special);
    Adapter::ProcessPurchase("txn-s", Game_Config::SpecialMembershipPassProductId, "");
    EXPECT_EQ(hooks.special, 1);
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None);
    Settle();
    for (const Ack& a : Acks()) EXPECT_TRUE(a.second) << a.first;
}

TEST_F(DremblePaymentAdapterTest, TheServersEchoOfAnOrderGrantsNothingMore) {
    Boot(R"("serverGrantEcho":true,"products":{"com.fennowick.coins1000":{"reward":{"coin":100}}})");
    const int32_t start = Coins();
    Shop().Purchase(kCoins1000);
    ASSERT_TRUE(StepUntil([&] { return Acks().size() == 2; }));
    Settle();
    EXPECT_EQ(Coins(), start + 1100);
    const AckList acks = Acks();
    EXPECT_EQ(acks[0].first, acks[1].first);
    EXPECT_TRUE(acks[0].second && acks[1].second) << "the echo is acknowledged handled too";
    EXPECT_EQ(SaveNows("purchase_result"), 1) << "the duplicate sends no cloud save";
    EXPECT_EQ(Processed(acks[0].first), 1);
    EXPECT_TRUE(Standin()->PendingOrders().empty());
}

TEST_F(DremblePaymentAdapterTest, OnlyTheServersVerificationGrants) {
    Boot();
    const int32_t start = Coins();
    Standin()->InjectEvent(YaravoSDK::SdkEvents::PurchaseVerified,
                           R"({"transactionKey":"txn-client","authorityMode":"client","productId":"com.fennowick.coins1000"})");
    Standin()->InjectEvent(YaravoSDK::SdkEvents::PurchaseVerified,
                           R"({"transactionKey":"txn-plain","productId":"com.fennowick.coins1000"})");
    Settle();
    EXPECT_EQ(Coins(), start + 1000) << "a payload naming no authority is taken as it comes";
    EXPECT_EQ(Acks(), (AckList{{"txn-client", false}, {"txn-plain", true}}));
    EXPECT_EQ(logs.Errors("refused a purchase not verified by the server: client"), 1);
}

TEST_F(DremblePaymentAdapterTest, ARefusedPassIsDeliveredOnceWhenTheSdkOffersItAgain) {
    Boot();
    hooks.atHome = false;  // in a match: a pass cannot be granted
    Shop().PurchaseMembershipPass(MembershipPassKind::Golden);
    ASSERT_TRUE(StepUntil([&] { return !Acks().empty(); }));
    EXPECT_EQ(Acks().back().second, false);
    Settle();
    EXPECT_EQ(hooks.golden, 0);
    ASSERT_EQ(Standin()->PendingOrders().size(), 1u) << "the SDK keeps the order";
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::Golden);

    // Still away at the first retry; home at the second.
    Standin()->TriggerRecovery();
    Settle();
    EXPECT_EQ(hooks.golden, 0);
    hooks.atHome = true;
    Standin()->TriggerRecovery();
    ASSERT_TRUE(StepUntil([&] { return Acks().back().second; }));
    Settle();
    EXPECT_EQ(hooks.golden, 1);
    EXPECT_TRUE(Standin()->PendingOrders().empty());
    EXPECT_EQ(Intent::Peek(), MembershipPassKind::None);
    Standin()->TriggerRecovery();
    Settle();
    EXPECT_EQ(hooks.golden, 1) << "a consumed order is not offered again";
}

TEST_F(DremblePaymentAdapterTest, OrdersLeftByTheLastProcessAreGrantedOnceAtTheNextStart) {
    Boot();
    const int32_t start = Coins();
    const int32_t hammers = Wallet().GetResourceValue(ResourceType::Hammer);
    // Delivered and acknowledged, but the process ends before the SDK hears the acknowledgement.
    Shop().Purchase(kCoins1000);
    ASSERT_TRUE(StepUntil([&] { return !Acks().empty(); }));
    const std::string delivered = Acks().back().first;
    ASSERT_EQ(Standin()->PendingOrders(), std::vector<std::string>{delivered});
    NextProcess();
    ASSERT_TRUE(StepUntil([&] { return Standin()->PendingOrders().empty(); }));
    EXPECT_EQ(Coins(), start + 1000) << "offered again at start-up, granted once";
    EXPECT_EQ(Processed(delivered), 1);
    ASSERT_FALSE(Acks().empty());
    EXPECT_EQ(Acks().back(), Ack(delivered, true));

    // Verified by the store while its event still waited in the bridge's queue when the process
    // ended: the game never saw it.
    Shop().Purchase(kToolBox);
    Standin()->Pump();
    ASSERT_EQ(Standin()->PendingOrders().size(), 1u);
    NextProcess();
    ASSERT_TRUE(StepUntil([&] { return Standin()->PendingOrders().empty(); }));
    Frames(4);
    EXPECT_EQ(Coins(), start + 1000 + 1500);
    EXPECT_EQ(Wallet().GetResourceValue(ResourceType::Hammer), hammers + 3);
    for (const Ack& a : Acks()) EXPECT_TRUE(a.second);
}

}  // namespace
}  // namespace Quorvel
