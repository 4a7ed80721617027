/*
 * Checks Base64 in both directions: known pairs, round trips over binary data, and a list of texts
 * the decoder must refuse. The decoder reports failure as an empty optional, which keeps it apart
 * from the valid empty result for empty input.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <random>

namespace engine::codec {
namespace {

TEST(Base64, MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, plain);
    }
}

TEST(Base64, RoundTripsEveryByteAndLargeInput) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // 256 bytes are 85 groups of three and one byte over, so this output also ends in padding.
    EXPECT_EQ(Base64Encode(all).find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::string big(1 << 20, '\0');
    for (auto& c : big) c = static_cast<char>(rng());
    for (const std::string* data : {&all, &big}) {
        auto back = Base64Decode(Base64Encode(*data));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, *data);
    }
}

TEST(Base64, DecodeIsStrict) {
    // On the pad bits: in "Zg==" the g supplies two bits of the byte and four spare zeros. In
    // "Zh==" the last spare bit is 1. Accepting it would give the same byte two spellings, so it
    // is refused.
    const char* rejects[] = {
        "Zg",        // padding missing
        "Zg=",       // length not a multiple of four
        "Zm9v\n",    // line break
        "Zm 9v",     // space
        "Zm9-",      // URL-safe alphabet
        "Zm9_",
        "Zg==Zg==",  // padding before the end
        "Zm=v",
        "=Zm9",
        "Z===",      // too much padding
        "====",
        "Zh==",      // pad bits not zero
        "Zm9=",
        "Zm9v\xC3\xA9",
    };
    for (const char* text : rejects) EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

}  // namespace
}  // namespace engine::codec
