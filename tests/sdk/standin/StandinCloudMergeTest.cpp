#include "sdk/standin/StandinCloudMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace YaravoSDK::Standin {
namespace {

using Json = StandinCloudMerge::Json;

// A malformed literal throws in parse, so a typo in a table fails the test instead of passing as
// an empty value.
Json J(const char* text) { return Json::parse(text); }

TEST(StandinCloudMergeTest, EachPartFollowsItsRule) {
    struct Case {
        const char* name;
        const char* local;
        const char* remote;
        const char* merged;  // without "savedAt"
    };
    // In the version-1 case the merged copy takes the remote's version 1, the larger level 7 of 2
    // and 7, and Coin 640 under resources, while the local wallet with 200 stays beside it. Lists
    // of transactions keep the local order and append what only the remote has, unlike pass
    // claims, which are sorted.
    const std::vector<Case> cases = {
        {"progress takes the larger amount per key",
         R"({"schemaVersion":2,"resources":{"CurrentLevel":9,"CurrentArena":1}})",
         R"({"schemaVersion":2,"resources":{"CurrentLevel":4,"CurrentArena":3,"InfiniteHeart":5}})",
         R"({"schemaVersion":2,"resources":{"CurrentLevel":9,"CurrentArena":3,"InfiniteHeart":5}})"},
        {"the newer wallet wins whole, zeros left out included",
         R"({"wallet":{"Coin":10,"Heart":5,"savedAt":200}})", R"({"wallet":{"Coin":900,"savedAt":100}})",
         R"({"wallet":{"Coin":10,"Heart":5,"savedAt":200}})"},
        {"a wallet tie goes to the remote copy", R"({"wallet":{"Coin":10,"savedAt":100}})",
         R"({"wallet":{"Coin":900,"savedAt":100}})", R"({"wallet":{"Coin":900,"savedAt":100}})"},
        {"a wallet without a stamp loses", R"({"wallet":{"Coin":10}})", R"({"wallet":{"Coin":1,"savedAt":1}})",
         R"({"wallet":{"Coin":1,"savedAt":1}})"},
        {"pass times take the later one and claims the sorted union",
         R"({"membership":{"golden":{"activeUntil":50},"special":{"activeUntil":0},"pass":{"claimed":["9:1.free","9:0.golden"]}}})",
         R"({"membership":{"golden":{"activeUntil":40},"special":{"activeUntil":70},"pass":{"claimed":["9:0.free","9:1.free"]}}})",
         R"({"membership":{"golden":{"activeUntil":50},"special":{"activeUntil":70},"pass":{"claimed":["9:0.free","9:0.golden","9:1.free"]}}})"},
        {"delivered purchases and codes are never forgotten",
         R"({"processedTransactions":["t2","t1"],"processedRedeems":[]})",
         R"({"processedTransactions":["t1","t9"],"processedRedeems":["r1"]})",
         R"({"processedTransactions":["t2","t1","t9"],"processedRedeems":["r1"]})"},
        {"a version-1 remote keeps its wallet under resources for the game to migrate",
         R"({"schemaVersion":2,"resources":{"CurrentLevel":2},"wallet":{"Coin":200,"savedAt":0}})",
         R"({"schemaVersion":1,"resources":{"CurrentLevel":7,"Coin":640}})",
         R"({"schemaVersion":1,"resources":{"CurrentLevel":7,"Coin":640},"wallet":{"Coin":200,"savedAt":0}})"},
        {"keys outside the schema are kept, the local value first", R"({"extra":1,"wallet":{"savedAt":1}})",
         R"({"extra":2,"other":3})", R"({"wallet":{"savedAt":1},"extra":1,"other":3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the merge time. It replaces the top-level stamp, whatever stamps
        // the two copies had.
        Json m = StandinCloudMerge::Merge(J(c.local), J(c.remote), 123);
        EXPECT_EQ(m["savedAt"], 123) << "stamped with the time of the merge";
        // Removed so the expected texts need not repeat it; the stamp inside the wallet stays and
        // is compared.
        m.erase("savedAt");
        EXPECT_EQ(m.dump(), J(c.merged).dump());
    }
}

TEST(StandinCloudMergeTest, MergedCopyKeepsTheSchemaOrder) {
    // The local keys come in reverse schema order and processedTransactions exists only in the
    // remote copy, so neither input could supply the expected order by itself.
    const Json m = StandinCloudMerge::Merge(
        J(R"({"savedAt":5,"processedRedeems":[],"membership":{},"wallet":{"savedAt":0},"resources":{},"schemaVersion":2})"),
        J(R"({"processedTransactions":[]})"), 9);
    std::vector<std::string> keys;
    for (auto& [k, v] : m.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "resources", "wallet", "membership", "processedTransactions",
                                              "processedRedeems", "savedAt"}));
}

TEST(StandinCloudMergeTest, ComparisonLeavesTheTopLevelStampAndKeyOrderAside) {
    EXPECT_TRUE(StandinCloudMerge::SameIgnoringSavedAt(J(R"({"a":1,"b":2,"savedAt":1})"), J(R"({"b":2,"a":1,"savedAt":2})")));
    EXPECT_FALSE(StandinCloudMerge::SameIgnoringSavedAt(J(R"({"wallet":{"savedAt":1}})"), J(R"({"wallet":{"savedAt":2}})")))
        << "the wallet's own stamp counts";
    // x and z each exist on one side and y on both with different values, and all three are
    // listed. wallet and savedAt belong to the schema and are not. With nothing to list, the
    // result is an empty string.
    EXPECT_EQ(StandinCloudMerge::UnmatchedFields(J(R"({"x":1,"wallet":{},"y":2})"), J(R"({"y":1,"z":0,"savedAt":1})")), "x,y,z");
    EXPECT_EQ(StandinCloudMerge::UnmatchedFields(J(R"({"wallet":{}})"), J("{}")), "");
}

}  // namespace
}  // namespace YaravoSDK::Standin
