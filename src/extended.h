// The one extended-precision type of the program.
//
// Every computation that must round to a 64-bit significand goes through
// `extended`, so that a software implementation can take the place of the
// native type on processors without the x87 80-bit format.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "ftoc's results are fixed to the bit: build it without -ffast-math or -ffinite-math-only"
#endif

#if !(defined(__x86_64__) || defined(__i386__))
#error "ftoc needs the x87 80-bit extended format for long double: this processor has another, and no software implementation of the format is built in yet"
#endif

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format (64-bit significand)");

namespace ftoc {

using extended = long double;

inline const extended extended_max = std::numeric_limits<long double>::max();

// The 80-bit layout: sign and 15-bit biased exponent, then the significand
// with its explicit integer bit.
inline extended extended_from_bits(std::uint16_t sign_exponent, std::uint64_t significand)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &sign_exponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

inline std::uint16_t sign_exponent_of(extended x)
{
    std::uint16_t se;
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return se;
}

inline std::uint64_t significand_of(extended x)
{
    std::uint64_t m;
    std::memcpy(&m, &x, 8);
    return m;
}

}  // namespace ftoc
