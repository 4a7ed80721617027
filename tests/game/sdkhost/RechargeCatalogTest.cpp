/*
 * Checks how a JSON product catalogue is loaded and queried, and how a pending membership pass
 * purchase is kept in the preference store. Both halves work on process-wide state: the catalogue
 * tests reset it around each test, and the intent tests install an in-memory store of their own.
 * The catalogue tests pass JSON text to the loader, then read back the load flags and the
 * products. The intent tests look at the stored key directly as well as through the intent's
 * functions, so they fix the stored form too.
 */
#include "game/sdkhost/RechargeCatalog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ShellTestSupport.h"

namespace Quorvel {
namespace {

// The catalogue is static, so it is reset on both sides of a test: before it, against whatever ran
// earlier, and after it, so that no product or failed state reaches the next test.
class RechargeCatalogTest : public ::testing::Test {
protected:
    RechargeCatalogTest() { RechargeCatalog::ResetForTests(); }
    ~RechargeCatalogTest() override { RechargeCatalog::ResetForTests(); }
    testing::LogRecorder logs;
};

struct CatalogCase {
    const char* name;
    const char* json;
    bool loads;
    const char* productId;   // looked up after the load ("" for none)
    int present;             // -1 absent, 0 disabled, 1 enabled
};

TEST_F(RechargeCatalogTest, LoadsReadEveryProductByTheRulesAndFailWhole) {
    // A present of 0 differs from -1: the product must be found and yet not be enabled. In the
    // first row the id "a" comes twice, disabled and then enabled, and the lookup must still give
    // the disabled one. 2147483648 is one more than an int32 can hold, and that single field makes
    // the whole load fail.
    const CatalogCase cases[] = {
        {"duplicate keeps the first", R"({"products":[{"productId":"a","enabled":false},{"productId":"a","enabled":true}]})", true, "a", 0},
        {"missing enabled is enabled", R"({"products":[{"productId":"a"}]})", true, "a", 1},
        {"text true converts", R"({"products":[{"productId":"a","enabled":"true"}]})", true, "a", 1},
        {"text yes fails the load", R"({"products":[{"productId":"a","enabled":"yes"}]})", false, "a", -1},
        {"null id is skipped", R"({"products":[{"productId":null},{"key":"k"},{"productId":"b"}]})", true, "b", 1},
        {"non-object elements are skipped", R"({"products":[5,"x",{"productId":"b"}]})", true, "b", 1},
        {"empty object fails", "{}", false, "a", -1},
        {"no products loads empty", R"({"products":[]})", true, "a", -1},
        {"invalid JSON fails", R"({"products":[)", false, "a", -1},
        {"empty text fails", "  ", false, "a", -1},
        {"sortOrder past int32 fails", R"({"products":[{"productId":"a","sortOrder":2147483648}]})", false, "a", -1},
        {"lookup is case-sensitive", R"({"products":[{"productId":"a"}]})", true, "A", -1},
    };
    for (const CatalogCase& c : cases) {
        // A failed load leaves earlier products readable, so without this reset the "a" of one row
        // would still be found in a later row that expects it to be absent.
        RechargeCatalog::ResetForTests();
        RechargeCatalog::Load(c.json);
        EXPECT_EQ(RechargeCatalog::IsLoaded(), c.loads) << c.name;
        EXPECT_EQ(RechargeCatalog::LoadFailed(), !c.loads) << c.name;
        const auto* p = RechargeCatalog::GetProduct(c.productId);
        if (c.present < 0) {
            EXPECT_EQ(p, nullptr) << c.name;
        } else {
            // An assertion rather than an expectation, because the next line dereferences p.
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(p->Enabled, c.present == 1) << c.name;
            EXPECT_EQ(RechargeCatalog::IsEnabled(c.productId), c.present == 1) << c.name;
        }
    }
    EXPECT_EQ(RechargeCatalog::GetProduct(""), nullptr);
}

TEST_F(RechargeCatalogTest, AProductKeepsItsDefaultsAndExtra) {
    RechargeCatalog::Load(R"({"products":[{"productId":"a","key":"k","sortOrder":"7","extra":{"x":1}},{"productId":"b","extra":3,"productKind":null}]})");
    ASSERT_TRUE(RechargeCatalog::IsLoaded());
    const auto* a = RechargeCatalog::GetProduct("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Key, "k");
    EXPECT_EQ(a->ProductKind, "consumable");
    // The JSON gives the order as the text "7"; it is converted to a number.
    EXPECT_EQ(a->SortOrder, 7);
    ASSERT_TRUE(a->Extra);
    EXPECT_EQ((*a->Extra)["x"], 1);
    const auto* b = RechargeCatalog::GetProduct("b");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->Extra) << "an extra that is not an object counts as none";
    EXPECT_EQ(b->ProductKind, "") << "a JSON null reads as an empty text";
}

TEST_F(RechargeCatalogTest, AFailedLoadAfterASuccessKeepsTheEarlierProductsReadable) {
    RechargeCatalog::Load(R"({"products":[{"productId":"a"}]})");
    ASSERT_TRUE(RechargeCatalog::IsLoaded());
    RechargeCatalog::Load("{");
    EXPECT_FALSE(RechargeCatalog::IsLoaded());
    EXPECT_NE(RechargeCatalog::GetProduct("a"), nullptr);
    EXPECT_FALSE(RechargeCatalog::IsEnabled("a")) << "not sellable while the last load failed";
    EXPECT_EQ(logs.Warnings("[RechargeCatalog] 目录解析失败："), 1);
}

TEST_F(RechargeCatalogTest, TheShippedCatalogueSellsBothPasses) {
    // Reads the catalogue file itself, so a pass id changed in only one of the file and
    // Game_Config fails here.
    auto file = engine::AssetFolder::ReadText(RechargeCatalog::kCatalogPath);
    ASSERT_TRUE(file.ok) << file.error;
    RechargeCatalog::Load(file.text);
    ASSERT_TRUE(RechargeCatalog::IsLoaded());
    EXPECT_TRUE(RechargeCatalog::IsEnabled(Game_Config::GoldenMembershipPassProductId));
    EXPECT_TRUE(RechargeCatalog::IsEnabled(Game_Config::SpecialMembershipPassProductId));
}

class MembershipPassPurchaseIntentTest : public ::testing::Test {
protected:
    MembershipPassPurchaseIntentTest() {
        auto s = std::make_unique<engine::MemoryPreferenceStore>();
        // The pointer is taken before the move gives the store away; use it only while this store
        // is the current one.
        store = s.get();
        engine::PreferenceStore::SetCurrent(std::move(s));
    }
    ~MembershipPassPurchaseIntentTest() override {
        // Leaves an empty store behind, so that a purchase still pending at the end of a test is
        // not seen by the next one.
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }
    engine::MemoryPreferenceStore* store = nullptr;
};

TEST_F(MembershipPassPurchaseIntentTest, StoresTheKindAndResolvesOnlyItsOwnProduct) {
    using K = MembershipPassKind;
    using I = MembershipPassPurchaseIntent;
    EXPECT_EQ(I::Peek(), K::None);
    I::Set(K::Golden);
    EXPECT_EQ(store->GetInt(I::Key), 1);
    EXPECT_EQ(I::Peek(), K::Golden);
    // The pending kind is given only for its own product id; another pass's id or an empty one
    // resolves to None even while Golden is pending.
    EXPECT_EQ(I::Resolve(Game_Config::GoldenMembershipPassProductId), K::Golden);
    EXPECT_EQ(I::Resolve(Game_Config::SpecialMembershipPassProductId), K::None);
    EXPECT_EQ(I::Resolve(""), K::None);
    I::Set(K::None);
    // Setting None removes the key instead of storing a number for it.
    EXPECT_FALSE(store->HasKey(I::Key));
    // A stored number that belongs to no kind must read as None.
    store->SetInt(I::Key, 3);
    EXPECT_EQ(I::Peek(), K::None);
    store->SetString(I::Key, "2");
    EXPECT_EQ(I::Peek(), K::None) << "a value of another type is no pending purchase";
    EXPECT_EQ(I::GetRewardItemId(K::Golden), 1001);
    EXPECT_EQ(I::GetRewardItemId(K::Special), 1002);
    EXPECT_EQ(I::GetRewardItemId(K::None), 0);
    EXPECT_EQ(I::GetProductId(K::None), "");
}

TEST_F(MembershipPassPurchaseIntentTest, ClearWritesNothingWhenNothingIsPending) {
    auto fresh = std::make_unique<engine::MemoryPreferenceStore>();
    engine::MemoryPreferenceStore* s = fresh.get();
    engine::PreferenceStore::SetCurrent(std::move(fresh));
    // Later counts are compared with this one, so the test does not depend on whether installing
    // the store flushes.
    const int flushes = s->successfulFlushes();
    MembershipPassPurchaseIntent::Clear();
    EXPECT_EQ(s->successfulFlushes(), flushes);
    MembershipPassPurchaseIntent::Set(MembershipPassKind::Special);
    EXPECT_GT(s->successfulFlushes(), flushes) << "set is flushed to the device";
    MembershipPassPurchaseIntent::Clear();
    EXPECT_FALSE(s->HasKey(MembershipPassPurchaseIntent::Key));
}

}  // namespace
}  // namespace Quorvel
