/*
 * Feeds literal reward texts and item keys through two static lookups and compares the outcome
 * with tables of expected results. A reward text becomes a list of item id and count entries plus
 * a list of marks for whatever was refused, and it counts as valid exactly when there are no
 * marks. A refused part does not discard the accepted ones, so one text can yield both.
 */
#include "game/sdkhost/DrembleRewardAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sdkhost/DrembleRewardCatalog.h"

namespace Quorvel {
namespace {

using Entry = DrembleRewardAdapter::RewardEntry;
using Lines = std::vector<Entry>;
using Marks = std::vector<std::string>;

// One row: the raw text, the entries expected in order, and the marks expected in order.
struct ParseCase {
    const char* json;
    Lines lines;
    Marks marks;
};

TEST(DrembleRewardAdapterTest, ParsesEveryShapeStrictly) {
    // Names for the same item merge into one entry, so coins 100 and coin 50 give {1, 150}. A
    // count must be a whole number from 1 to 2147483647; 10.0 is refused even though its value is
    // whole. When a sum would pass that limit, the amount so far stays and the mark names the id,
    // as in "1:overflow". Blank text is valid and empty, unlike null or []. An "items" array wins
    // over "list", but an "items" object is passed over without a mark.
    const ParseCase cases[] = {
        {R"({"reward":{"rewards":{"coin":500,"2":3}}})", {{1, 500}, {2, 3}}, {}},
        {R"({"items":[{"id":"coin","count":500},{"itemId":2,"amount":"3"}]})", {{1, 500}, {2, 3}}, {}},
        {R"({"coins":100,"coin":50})", {{1, 150}}, {}},
        {R"({"coin":100,"vip":1})", {{1, 100}}, {"vip"}},
        {"null", {}, {"unexpected_shape"}},
        {"[]", {}, {"unexpected_shape"}},
        {"5", {}, {"unexpected_shape"}},
        {"", {}, {}},
        {"   ", {}, {}},
        {"{", {}, {"parse_error"}},
        {R"({"reward":{"rewards":5,"coin":10}})", {{1, 10}}, {"rewards"}},
        {R"({"rewards":{"hammer":2}})", {{70, 2}}, {}},
        {R"({"reward":{"dice":1}})", {{73, 1}}, {}},
        {R"({"items":[{"id":"coin","count":5,"note":"x"}]})", {{1, 5}}, {}},
        {R"({"coin":5,"note":"x"})", {{1, 5}}, {"note"}},
        {R"({"coin":10})", {{1, 10}}, {}},
        {R"({"coin":"10"})", {{1, 10}}, {}},
        {R"({"coin":" +10 "})", {{1, 10}}, {}},
        {R"({"coin":10.0})", {}, {"coin:bad_count"}},
        {R"({"coin":"10.5"})", {}, {"coin:bad_count"}},
        {R"({"coin":true})", {}, {"coin:bad_count"}},
        {R"({"coin":0})", {}, {"coin:bad_count"}},
        {R"({"coin":-1})", {}, {"coin:bad_count"}},
        {R"({"coin":2147483648})", {}, {"coin:bad_count"}},
        {R"({"coin":null})", {}, {"coin:bad_count"}},
        {R"({"COINS":1," coin ":1,"1":1})", {{1, 3}}, {}},
        {R"({"0":1,"100":1,"-1":1})", {}, {"0", "100", "-1"}},
        {R"({"coin":2147483647,"gold":1})", {{1, 2147483647}}, {"1:overflow"}},
        {R"({"items":[5,{"id":"coin","count":1}]})", {{1, 1}}, {"scalar_item"}},
        {R"({"items":[{"count":1}]})", {}, {"unnamed"}},
        {R"({"items":[{"id":"vip","count":1}]})", {}, {"vip"}},
        {R"({"items":[{"id":"coin"}]})", {}, {"coin:missing_count"}},
        {R"({"items":[{"type":"coin","quantity":"x"}]})", {}, {"coin:bad_count"}},
        {R"({"list":[{"item_id":1001,"value":3}]})", {{1001, 3}}, {}},
        {R"({"items":{"coin":1},"list":[{"id":"heart","count":2}]})", {{2, 2}}, {}},
        {R"({"items":[{"id":"heart","count":2}],"list":[{"id":"coin","count":1}]})", {{2, 2}}, {}},
    };
    for (const ParseCase& c : cases) {
        auto r = DrembleRewardAdapter::Parse(c.json);
        EXPECT_EQ(r.Entries, c.lines) << c.json;
        EXPECT_EQ(r.UnknownFields, c.marks) << c.json;
        EXPECT_EQ(r.IsValid(), c.marks.empty()) << c.json;
    }
}

TEST(DrembleRewardCatalogTest, ResolvesIdsAndAliasesButNeverANumberAsAnAlias) {
    struct KeyCase {
        const char* key;
        int32_t id;  // 0: does not resolve
    };
    // Outer blanks and letter case do not matter, so " Lives " gives 2, but an inner blank as in
    // "coin s" does. Digits resolve only to an id the catalogue holds: "73" does, "100" does not.
    for (const KeyCase& c : {KeyCase{"coin", 1}, KeyCase{" Lives ", 2}, KeyCase{"infinite_heart", 5}, KeyCase{"missle", 50},
                             KeyCase{"disco_ball", 52}, KeyCase{"glove", 71}, KeyCase{"golden_pass", 1001},
                             KeyCase{"special_membership", 1002}, KeyCase{"73", 73}, KeyCase{"1002", 1002},
                             KeyCase{"5000", 0}, KeyCase{"100", 0}, KeyCase{"", 0}, KeyCase{"  ", 0}, KeyCase{"vip", 0},
                             KeyCase{"coin s", 0}}) {
        // Starts at -1 so that a failed lookup has to write 0 itself; an id left untouched would
        // fail the second check.
        int32_t id = -1;
        EXPECT_EQ(DrembleRewardCatalog::TryResolveKey(c.key, id), c.id != 0) << c.key;
        EXPECT_EQ(id, c.id) << c.key;
    }
}

}  // namespace
}  // namespace Quorvel
