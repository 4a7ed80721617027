/*
 * Checks how PurchaseResult::Parse() fills its record from a JSON payload and what missing fields
 * hold.
 */
#include "sdk/PurchaseResult.h"

#include <gtest/gtest.h>

namespace YaravoSDK {
namespace {

TEST(PurchaseResultTest, EmptyOrInvalidPayloadGivesTheDefaults) {
    // The text [1] is valid JSON but not an object, and counts as empty. Source falls back to
    // "purchase" and three fields to empty text, while the reward, grant and projection stay
    // absent.
    for (const char* text : {"{}", "not json", "", "[1]"}) {
        PurchaseResult r = PurchaseResult::Parse(text);
        EXPECT_EQ(r.Source, "purchase") << text;
        EXPECT_EQ(r.TransactionKey, "") << text;
        EXPECT_EQ(r.AuthorityMode, "") << text;
        EXPECT_EQ(r.ProductId, "") << text;
        EXPECT_EQ(r.RewardJson, std::nullopt) << text;
        EXPECT_EQ(r.GrantId, std::nullopt) << text;
        EXPECT_EQ(r.ProjectionJson, std::nullopt) << text;
    }
    EXPECT_EQ(PurchaseResult().Source, std::nullopt) << "a record made without Parse holds nothing";
}

TEST(PurchaseResultTest, RewardAndProjectionArriveAsJsonText) {
    struct Case {
        const char* payload;
        std::optional<std::string> reward, projection;
    } cases[] = {
        {R"({"rewardJson":{"coin":5}})", R"({"coin":5})", std::nullopt},
        {R"({"rewardJson":"{\"coin\":5}"})", R"({"coin":5})", std::nullopt},
        {R"({"rewardJson":null})", "null", std::nullopt},
        {R"({"projection":"x"})", std::nullopt, "\"x\""},
        {R"({"projection":{"coin":10}})", std::nullopt, R"({"coin":10})"},
    };
    for (const auto& c : cases) {
        // An object becomes its JSON text in both fields. A string differs: in rewardJson it is
        // taken as finished JSON and loses its quotes, in projection it keeps them. A null reward
        // gives the text null, not an absent value.
        PurchaseResult r = PurchaseResult::Parse(c.payload);
        EXPECT_EQ(r.RewardJson, c.reward) << c.payload;
        EXPECT_EQ(r.ProjectionJson, c.projection) << c.payload;
    }
}

TEST(PurchaseResultTest, FullPayloadFillsEveryProperty) {
    PurchaseResult r = PurchaseResult::Parse(
        R"({"transactionKey":"txn-1","source":"recovery","authorityMode":"server","productId":"coins_1","grantId":"g-1"})");
    EXPECT_EQ(r.TransactionKey, "txn-1");
    // A source in the payload replaces the default "purchase".
    EXPECT_EQ(r.Source, "recovery");
    EXPECT_EQ(r.AuthorityMode, "server");
    EXPECT_EQ(r.ProductId, "coins_1");
    EXPECT_EQ(r.GrantId, "g-1");
}

}  // namespace
}  // namespace YaravoSDK
