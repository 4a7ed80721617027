#include "engine/codec/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::codec {
namespace {

// Published test vectors (FIPS 180-2 examples and the empty message).
TEST(Sha256Test, MatchesPublishedVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // An embedded NUL: the length comes from the view, not from a terminator.
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.hex) << c.input.substr(0, 20);
}

TEST(Sha256Test, PrefixIsTheDigestsLeadingBytes) {
    const Sha256Digest d = Sha256("{}");
    EXPECT_EQ(HexPrefix(d, 4), Sha256Hex("{}").substr(0, 8));
    EXPECT_EQ(HexPrefix(d, 4), "44136fa3");
    EXPECT_EQ(HexPrefix(d, 99).size(), 64u) << "never past the digest";
}

}  // namespace
}  // namespace engine::codec
