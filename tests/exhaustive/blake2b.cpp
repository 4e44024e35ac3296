/*
 * Hashes a byte stream in 128-byte blocks, folding each into the eight-word state h_. update
 * gathers input in block_ and passes a full block to compress only once more input arrives;
 * hex_digest zero-pads what is held, compresses it as the last block and prints the state. Both
 * add a block's bytes to count_ before calling compress, which mixes that total in. hex_digest
 * changes the state, so it can be called only once, after the last update.
 */
#include "blake2b.h"

#include <cstring>

namespace exhaustive {

namespace {

constexpr std::uint64_t initial[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                      0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                      0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

// The message words each round takes, in order; rounds 10 and 11 repeat 0 and 1.
// clang-format off
constexpr unsigned char sigma[10][16] = {
    { 0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15},
    {14, 10,  4,  8,  9, 15, 13,  6,  1, 12,  0,  2, 11,  7,  5,  3},
    {11,  8, 12,  0,  5,  2, 15, 13, 10, 14,  3,  6,  7,  1,  9,  4},
    { 7,  9,  3,  1, 13, 12, 11, 14,  2,  6,  5, 10,  4,  0, 15,  8},
    { 9,  0,  5,  7,  2,  4, 10, 15, 14,  1, 11, 12,  6,  8,  3, 13},
    { 2, 12,  6, 10,  0, 11,  8,  3,  4, 13,  7,  5, 15, 14,  1,  9},
    {12,  5,  1, 15, 14, 13,  4, 10,  0,  7,  6,  3,  9,  2,  8, 11},
    {13, 11,  7, 14, 12,  1,  3,  9,  5,  0, 15,  4,  8,  6,  2, 10},
    { 6, 15, 14,  9, 11,  3,  0,  8, 12,  2, 13,  7,  1,  4, 10,  5},
    {10,  2,  8,  4,  7,  6,  1,  5, 15, 11,  9, 14,  3, 12, 13,  0},
};
// clang-format on

std::uint64_t rotate_right(std::uint64_t x, int n)
{
    // n must lie between 1 and 63: with 0 the left shift would be by 64, which is undefined.
    return x >> n | x << (64 - n);
}

std::uint64_t load_little_endian(const unsigned char* p)
{
    std::uint64_t x = 0;
    // Built by shifts, so neither alignment nor the processor's byte order matters: bytes 01 02
    // and six zeros give 0x0201.
    for (int i = 0; i < 8; ++i)
        x |= std::uint64_t{p[i]} << (8 * i);
    return x;
}

inline void mix(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, std::uint64_t& d, std::uint64_t x,
                std::uint64_t y)
{
    a = a + b + x;
    d = rotate_right(d ^ a, 32);
    c = c + d;
    b = rotate_right(b ^ c, 24);
    a = a + b + y;
    d = rotate_right(d ^ a, 16);
    c = c + d;
    b = rotate_right(b ^ c, 63);
}

}  // namespace

blake2b::blake2b(std::size_t digest_size) : digest_size_(digest_size)
{
    std::memcpy(h_, initial, sizeof h_);
    // The digest size enters the starting state, 0x01010020 for 32 bytes, so a shorter digest is
    // not a prefix of a longer one.
    h_[0] ^= 0x01010000 ^ digest_size;  // no key; fanout and depth 1
}

void blake2b::compress(const unsigned char* block, bool last)
{
    std::uint64_t m[16], v[16];
    for (int i = 0; i < 16; ++i)
        m[i] = load_little_endian(block + 8 * i);
    for (int i = 0; i < 8; ++i) {
        v[i] = h_[i];
        v[i + 8] = initial[i];
    }
    // The count already includes this block, without padding.
    v[12] ^= count_[0];
    v[13] ^= count_[1];
    if (last)
        v[14] = ~v[14];
        // Unrolled, so that the message words are picked at compile time and
        // the state stays in registers.
#pragma GCC unroll 12
    for (int round = 0; round < 12; ++round) {
        const unsigned char* s = sigma[round % 10];
        mix(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
        mix(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
        mix(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
        mix(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
        // The four calls above mix the columns of v as a 4 by 4 matrix, these four its diagonals,
        // so that the columns affect one another.
        mix(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
        mix(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
        mix(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
        mix(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
    }
    for (int i = 0; i < 8; ++i)
        h_[i] ^= v[i] ^ v[i + 8];
}

void blake2b::update(const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    // The last block is compressed differently, so a full block is held
    // back until more bytes show that it is not the last.
    while (size > 0) {
        if (filled_ == sizeof block_) {
            count_[0] += sizeof block_;
            // Carry: an unsigned sum that wrapped is smaller than what was added.
            count_[1] += count_[0] < sizeof block_;
            compress(block_, false);
            filled_ = 0;
        }
        // At least 1, since a full block was emptied above. For 256 bytes at once, the first 128
        // are compressed here and the other 128 stay held.
        const std::size_t n = size < sizeof block_ - filled_ ? size : sizeof block_ - filled_;
        std::memcpy(block_ + filled_, p, n);
        filled_ += n;
        p += n;
        size -= n;
    }
}

std::string blake2b::hex_digest()
{
    // Only real bytes count, not the zeros added below; an empty message compresses one zero block
    // with count 0.
    count_[0] += filled_;
    count_[1] += count_[0] < filled_;
    std::memset(block_ + filled_, 0, sizeof block_ - filled_);
    compress(block_, true);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < digest_size_; ++i) {
        // Lowest byte of each word first: i = 9 takes bits 8 to 15 of h_[1]. A digest size above
        // 64 would read past h_.
        const unsigned byte = static_cast<unsigned>(h_[i / 8] >> (8 * (i % 8))) & 0xFF;
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace exhaustive
