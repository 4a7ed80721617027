/*
 * Packs and unpacks raw deflate streams, then feeds the inflater damaged, overlong and oversized
 * input. A stream written by another zlib user shows that the format is shared and not merely
 * consistent with itself. Failures come back as an empty optional plus a fixed error text, which
 * the tests compare word for word.
 */
#include "engine/codec/Deflate.h"

#include <gtest/gtest.h>

#include <random>

namespace engine::codec {
namespace {

// The same seed gives the same bytes on each run. Random bytes hardly compress, which makes them
// the opposite of the long runs used elsewhere.
std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// What another zlib user (Python's zlib.compressobj(9, zlib.DEFLATED, -15)) wrote for this text.
constexpr char kKnownText[] =
    "Tiles fall, tiles blast.\nThree of a kind clear the row; five make a rocket.\n"
    "Tiles fall, tiles blast, tiles fall, tiles blast!\n";
constexpr unsigned char kKnownStream[] = {
    0x0b, 0xc9, 0xcc, 0x49, 0x2d, 0x56, 0x48, 0x4b, 0xcc, 0xc9, 0xd1, 0x51, 0x28, 0x01, 0xb3, 0x93,
    0x72, 0x12, 0x8b, 0x4b, 0xf4, 0xb8, 0x42, 0x32, 0x8a, 0x52, 0x53, 0x15, 0xf2, 0xd3, 0x14, 0x12,
    0x15, 0xb2, 0x33, 0xf3, 0x52, 0x14, 0x92, 0x73, 0x52, 0x13, 0x8b, 0x14, 0x4a, 0x32, 0x52, 0x15,
    0x8a, 0xf2, 0xcb, 0xad, 0x15, 0xd2, 0x32, 0xcb, 0x52, 0x15, 0x72, 0x13, 0xb3, 0x53, 0x81, 0xf2,
    0x45, 0xf9, 0xc9, 0xd9, 0xa9, 0x20, 0x2d, 0xd8, 0xcd, 0x82, 0x71, 0x30, 0x24, 0x14, 0xb9, 0x00};
// The length is taken from the array, so zero bytes inside the stream do not end the view. The
// view only points at the array, which lives as long as the program.
const std::string_view kKnown(reinterpret_cast<const char*>(kKnownStream), sizeof kKnownStream);

TEST(Deflate, RoundTrips) {
    // The range runs from nothing at all, through data that will not shrink, to one byte repeated
    // 200000 times; the fourth case has bytes above 0x7F.
    const std::string cases[] = {
        "",
        "x",
        RandomBytes(1 << 20, 7),
        "Dalga \xC3\xA7\xC3\xB6z\xC3\xBCld\xC3\xBC \xE2\x80\x94 \xF0\x9F\x8E\x89 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        std::string(200000, 'a'),
    };
    for (const std::string& data : cases) {
        std::string packed = DeflateRaw(data);
        auto unpacked = InflateRaw(packed);
        ASSERT_TRUE(unpacked.has_value()) << "size " << data.size();
        EXPECT_EQ(*unpacked, data) << "size " << data.size();
    }
}

TEST(Deflate, IsRawAndCompresses) {
    std::string text(100000, 'q');
    std::string packed = DeflateRaw(text);
    EXPECT_LT(packed.size(), 1000u);
    // A zlib header would start 0x78; a raw stream's first byte is a block header.
    EXPECT_NE(static_cast<unsigned char>(packed[0]), 0x78);
}

TEST(Deflate, ReadsAStreamWrittenElsewhere) {
    auto text = InflateRaw(kKnown);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, kKnownText);
}

TEST(Deflate, RejectsEveryTruncation) {
    // Takes in the empty input and stops one byte short of the whole stream, so a cut at any point
    // must be noticed instead of returning the part read so far.
    for (size_t n = 0; n < kKnown.size(); ++n) {
        std::string error;
        EXPECT_FALSE(InflateRaw(kKnown.substr(0, n), 1 << 20, &error).has_value()) << "prefix " << n;
        EXPECT_EQ(error, "truncated stream") << "prefix " << n;
    }
    // Cuts a much longer stream in half, this time with the default limit and no error string.
    std::string big = DeflateRaw(RandomBytes(300000, 3));
    EXPECT_FALSE(InflateRaw(std::string_view(big).substr(0, big.size() / 2)).has_value());
}

TEST(Deflate, RejectsCorruptAndTrailingData) {
    struct Case {
        const char* name;
        std::string data;
        const char* error;
    };
    // In the first case the low three bits of 0x07 mark a final block of type 3, which deflate
    // reserves. In the second a stored block gives its length as 5, but the check field that
    // should be the complement, 0xFFFA, is 5 too. Explicit lengths are needed because the data
    // contains zero bytes.
    const Case cases[] = {
        {"reserved block type", std::string("\x07\x00", 2), "corrupt stream"},
        {"stored length check fails", std::string("\x01\x05\x00\x05\x00hello", 10), "corrupt stream"},
        {"trailing byte", std::string(kKnown) + "x", "trailing data after the end of the stream"},
        {"two streams", std::string(kKnown) + std::string(kKnown), "trailing data after the end of the stream"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InflateRaw(c.data, 1 << 20, &error).has_value()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(Deflate, CapsTheInflatedSize) {
    // 16 MB of one byte packs into a few kilobytes: the classic bomb.
    const size_t size = 16u << 20;
    std::string bomb = DeflateRaw(std::string(size, '\0'));
    // Makes sure the input itself is small, so that the refusal below can only come from the size
    // of the output.
    ASSERT_LT(bomb.size(), 64u << 10);
    std::string error;
    EXPECT_FALSE(InflateRaw(bomb, 1u << 20, &error).has_value());
    EXPECT_EQ(error, "inflated data is larger than the limit");
    // The limit is inclusive.
    EXPECT_FALSE(InflateRaw(bomb, size - 1).has_value());
    // 16777216 bytes pass with a limit of exactly that size, while a limit one lower fails above.
    auto exact = InflateRaw(bomb, size);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->size(), size);
}

}  // namespace
}  // namespace engine::codec
