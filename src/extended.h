// The one extended-precision type of the program.
//
// Every computation that must round to a 64-bit significand goes through
// `extended`: the native long double where that is the x87 80-bit format,
// otherwise (or when the build asks for it with FTOC_SOFT_EXTENDED) a
// software implementation that gives the same bits on any processor.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "ftoc's results are fixed to the bit: build it without -ffast-math or -ffinite-math-only"
#endif
// Every double must round as binary64 where the code rounds it; evaluating
// doubles at extended precision (x87 code on 32-bit x86) would skip roundings.
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0 && __FLT_EVAL_METHOD__ != 1
#error "ftoc's doubles must round as binary64: on 32-bit x86 build it with -msse2 -mfpmath=sse"
#endif

#if __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define FTOC_LONG_DOUBLE_IS_X87 1
#endif

#if defined(FTOC_LONG_DOUBLE_IS_X87) && !defined(FTOC_SOFT_EXTENDED)
#define FTOC_NATIVE_EXTENDED 1
#else
#include "soft_extended.h"
#endif

namespace ftoc {

#ifdef FTOC_NATIVE_EXTENDED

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

inline long double to_long_double(extended x) { return x; }
inline extended from_long_double(long double x) { return x; }

#else

using extended = soft_extended;

inline const extended extended_max = soft_extended::max();

inline extended extended_from_bits(std::uint16_t sign_exponent, std::uint64_t significand)
{
    return soft_extended::from_bits(sign_exponent, significand);
}

inline std::uint16_t sign_exponent_of(extended x) { return x.sign_exponent(); }
inline std::uint64_t significand_of(extended x) { return x.significand(); }

// For the streams' long double extraction and insertion: exact towards
// long double (every extended value has a long double of the same value on
// the targets served), rounded to nearest-even the other way.
long double to_long_double(extended x);
extended from_long_double(long double x);

#endif

}  // namespace ftoc
