// BLAKE2b-256 against digests from another implementation (Python's
// hashlib): the empty message, one short block, a message of exactly two
// blocks, and one of several blocks fed in pieces that straddle the
// block boundaries, since the last block is compressed differently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blake2b.h"

namespace {

std::vector<unsigned char> pattern(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

std::string digest_in_pieces(const std::vector<unsigned char>& bytes, std::size_t piece)
{
    exhaustive::blake2b hash;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        hash.update(bytes.data() + at, std::min(piece, bytes.size() - at));
    return hash.hex_digest();
}

}  // namespace

TEST(Blake2b, KnownDigests)
{
    exhaustive::blake2b empty;
    EXPECT_EQ(empty.hex_digest(), "0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8");
    exhaustive::blake2b abc;
    abc.update("abc", 3);
    EXPECT_EQ(abc.hex_digest(), "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
    exhaustive::blake2b abc_512(64);
    abc_512.update("abc", 3);
    EXPECT_EQ(abc_512.hex_digest(), "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
                                    "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
}

TEST(Blake2b, MessagesOfManyBlocksInPieces)
{
    const auto two_blocks = pattern(256);
    const auto many = pattern(1000);
    for (const std::size_t piece : {1, 7, 127, 128, 129, 1000}) {
        EXPECT_EQ(digest_in_pieces(two_blocks, piece),
                  "582f782226018ec33076bd8d1c42413530ac7e1126260ffc0f306ba3befc3f24")
            << "pieces of " << piece;
        EXPECT_EQ(digest_in_pieces(many, piece),
                  "b372d0608f720c8c3dd41e9c8eecb10143b41abe520b616607e754bf79c08331")
            << "pieces of " << piece;
    }
}
