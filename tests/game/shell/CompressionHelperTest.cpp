/*
 * Checks the text and byte compression helpers against the encoders and decoders of the test
 * support, because a round trip alone would miss an error made the same way in both directions.
 * Strings travel as Base64 over a raw deflate stream, and the decoders return a result that tests
 * false for bad input.
 */
#include "game/shell/CompressionHelper.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"

namespace Quorvel::testing {
namespace {

TEST(CompressionHelperTest, CompressStringIsBase64OfARawLevel9Stream) {
    const std::string text = "{\n  \"Name\": \"Zoë 名前\"\n}";
    const std::string compressed = CompressionHelper::CompressString(text);
    EXPECT_EQ(DecodeSaved(compressed), text);
    // Level 9 with default settings is deterministic, so an independent encoder agrees byte for byte.
    EXPECT_EQ(compressed, EncodeSaved(text, 9));
    EXPECT_EQ(CompressionHelper::DecompressString(compressed), text);
    EXPECT_EQ(CompressionHelper::DecompressString(CompressionHelper::CompressString("")), "");
}

TEST(CompressionHelperTest, DecodersAcceptAnyLevelAndRefuseWhatIsNotTheFormat) {
    EXPECT_EQ(CompressionHelper::DecompressString(EncodeSaved("level one", 1)), "level one");
    EXPECT_EQ(CompressionHelper::DecompressString(EncodeSaved("stored", 0)), "stored");

    // Each input fails at a later layer: @ is not in the Base64 alphabet, the next is valid Base64
    // over bytes that are no deflate stream, and the third inflates to a 0xFF byte, which UTF-8
    // never contains.
    EXPECT_FALSE(CompressionHelper::DecompressString("@@@@"));
    EXPECT_FALSE(CompressionHelper::DecompressString(Base64Of("not deflate at all")));
    EXPECT_FALSE(CompressionHelper::DecompressString(EncodeSaved("bad \xff utf-8")));
    const std::string full = RawDeflate("a longer text that gets cut short", 9);
    EXPECT_FALSE(CompressionHelper::UnZipStr(full.substr(0, full.size() / 2)));
}

TEST(CompressionHelperTest, ByteArrayHelpersRoundTrip) {
    // The length is given because the first byte is zero, which would end a plain C string at
    // once.
    const std::string bytes("\x00\xff\x10 binary \x80", 12);
    // The byte helpers put the Base64 inside the stream, the reverse of CompressString.
    EXPECT_EQ(RawInflate(CompressionHelper::Compress(bytes)), Base64Of(bytes));
    EXPECT_EQ(CompressionHelper::Decompress(CompressionHelper::Compress(bytes)), bytes);
    EXPECT_EQ(RawInflate(CompressionHelper::ZipStr("text")), "text");
    EXPECT_EQ(CompressionHelper::UnZipStr(CompressionHelper::ZipStr("text")), "text");
    EXPECT_FALSE(CompressionHelper::UnZipStr(RawDeflate(bytes, 9))) << "not UTF-8 text";
}

}  // namespace
}  // namespace Quorvel::testing
