// SHA-256 and base64 against published values: the page's policy names its
// style sheet by this digest, and a wrong one would leave the page unstyled.
#include <gtest/gtest.h>

#include <string>

#include "wmlhost/html/sha256.h"

namespace {

std::string Hex(const std::array<uint8_t, 32>& d) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding takes a second block.
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, Base64AndTheCspSource) {
    const uint8_t bytes[] = {'f', 'o', 'o', 'b', 'a', 'r'};
    EXPECT_EQ(Base64(bytes, 0), "");
    EXPECT_EQ(Base64(bytes, 1), "Zg==");
    EXPECT_EQ(Base64(bytes, 2), "Zm8=");
    EXPECT_EQ(Base64(bytes, 6), "Zm9vYmFy");
    EXPECT_EQ(CspHashSource(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

} // namespace
