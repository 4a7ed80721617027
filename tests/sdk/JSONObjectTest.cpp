/*
 * Pins down how JSONObject reads text and answers questions about it. Bad input becomes an empty
 * object, lookups answer an optional that is empty for a missing key or index, and str(), b() and
 * n() give a value even when the JSON is of another kind. Numbers must read the same under a
 * locale with decimal commas.
 */
#include "sdk/JSONObject.h"

#include <gtest/gtest.h>

#include "tests/sdk/SdkTestSupport.h"

namespace YaravoSDK {
namespace {

TEST(JSONObjectTest, BadOrBlankTextIsAnEmptyObject) {
    for (const char* text : {"", "   \n", "{", "not json", "{\"a\":}", "\xff\xfe"}) {
        JSONObject o(text);
        EXPECT_TRUE(o.isObject()) << text;
        EXPECT_EQ(o.count(), 0) << text;
        EXPECT_EQ(o.ToString(), "{}") << text;
    }
    EXPECT_TRUE(JSONObject(static_cast<const char*>(nullptr)).isObject());
}

TEST(JSONObjectTest, ArrayRootAnswersNoKeysButItsElements) {
    JSONObject o("[1,\"two\"]");
    // A key asked of an array is absent, as is an index of 2 or -1 in an array of two.
    EXPECT_FALSE(o["a"].has_value());
    EXPECT_TRUE(o.isArray());
    EXPECT_EQ(o.count(), 2);
    ASSERT_TRUE(o[1].has_value());
    EXPECT_EQ(o[1]->str(), "two");
    EXPECT_FALSE(o[2].has_value());
    EXPECT_FALSE(o[-1].has_value());
    std::vector<std::string> seen;
    for (JSONObject e : o) seen.push_back(e.str());
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "two"}));
    EXPECT_EQ(o.list().size(), 2u);
}

TEST(JSONObjectTest, StrBAndNFollowTheValueKind) {
    // b() is true only for a JSON true, not for the text "true", and n() is 0 for what is not a
    // number. str() gives strings without quotes, objects as JSON text, and 1e3 as 1000.
    JSONObject o(R"({"t":true,"f":false,"s":"true","i":7,"x":1.5,"nul":null,"obj":{"b":[1,2]},"big":1e3})");
    struct Case {
        const char* key;
        std::string str;
        bool b;
        float n;
    } cases[] = {
        {"t", "True", true, 0},       {"f", "False", false, 0},      {"s", "true", false, 0},
        {"i", "7", false, 7},         {"x", "1.5", false, 1.5f},     {"nul", "null", false, 0},
        {"obj", R"({"b":[1,2]})", false, 0}, {"big", "1000", false, 1000},
    };
    for (const auto& c : cases) {
        auto v = o[c.key];
        ASSERT_TRUE(v.has_value()) << c.key << ": a JSON null is wrapped, not absent";
        EXPECT_EQ(v->str(), c.str) << c.key;
        EXPECT_EQ(v->b(), c.b) << c.key;
        EXPECT_EQ(v->n(), c.n) << c.key;
    }
    // The keys keep the order of the text and are not sorted.
    EXPECT_EQ(o.keys(), (std::vector<std::string>{"t", "f", "s", "i", "x", "nul", "obj", "big"}));
    EXPECT_TRUE(o.HasField("nul"));
    EXPECT_FALSE(o.HasField("missing"));
}

TEST(JSONObjectTest, NumbersReadAsTextIgnoreTheLocale) {
    testing::CommaLocale comma;
    EXPECT_EQ(JSONObject(R"({"x":1.5})")["x"]->str(), "1.5");
    EXPECT_EQ(JSONObject(R"({"x":1.5})").ToString(), R"({"x":1.5})");
}

}  // namespace
}  // namespace YaravoSDK
