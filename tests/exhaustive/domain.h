// The two domains of the exhaustive runs, 2^32 inputs each, and their
// shards of 2^24 consecutive inputs: an input is a function of its domain
// and index alone, the same bits on every build.
#pragma once

#include <cstdint>

namespace exhaustive {

enum class domain { binary32, binary64 };

constexpr int shard_bits = 24;
constexpr std::uint32_t shard_size = std::uint32_t{1} << shard_bits;
constexpr int shards_per_domain = 1 << (32 - shard_bits);

// The binary32 pattern `bits` as the binary64 value of the same number,
// its bits moved by hand: a processor's float-to-double conversion would
// quiet a signalling NaN, and every build must see the same input.
std::uint64_t widened_binary32(std::uint32_t bits);

// Domain binary64, input `index`: its upper 32 bits are the index itself
// and its lower 32 bits come from a counter-based generator with a fixed
// seed. Every sign, exponent and leading fraction pattern is thus taken
// the same number of times, and shard s of 2^24 holds the exponents whose
// top bits are s: shard 0 the subnormals and the smallest normals, shard
// 127 the largest finite values, infinity and the NaNs, 128 and 255 the
// same with the sign set.
std::uint64_t generated_binary64(std::uint32_t index);

inline std::uint64_t input_bits(domain d, std::uint32_t index)
{
    return d == domain::binary32 ? widened_binary32(index) : generated_binary64(index);
}

inline const char* name_of(domain d)
{
    return d == domain::binary32 ? "binary32" : "binary64";
}

// The domain named "binary32" or "binary64"; false for any other name.
bool parse_domain(const char* name, domain& d);

// A decimal number of at most `limit`; false for anything else.
bool parse_number(const char* text, unsigned long long limit, unsigned long long& n);

}  // namespace exhaustive
