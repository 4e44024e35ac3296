// The one extended-precision type of the program.
//
// Every computation that must round to a 64-bit significand goes through
// `extended`: the native long double where that is the x87 80-bit format,
// otherwise (or when the build asks for it with FTOC_SOFT_EXTENDED) a
// software implementation that gives the same bits on any processor.
#pragma once

#include <cstdint>
#include <limits>

#include "extended/bit_copy.h"
#include "extended/extended_layout.h"

#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "ftoc's results are fixed to the bit: build it without -ffast-math or -ffinite-math-only"
#endif
// Every double must round as binary64 where the code rounds it; evaluating
// doubles at extended precision (x87 code on 32-bit x86) would skip roundings.
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0 && __FLT_EVAL_METHOD__ != 1
#error "ftoc's doubles must round as binary64: on 32-bit x86 build it with -msse2 -mfpmath=sse"
#endif

#if defined(FTOC_LONG_DOUBLE_IS_X87) && !defined(FTOC_SOFT_EXTENDED)
#define FTOC_NATIVE_EXTENDED 1
#else
#include "extended/soft_extended.h"
#endif

namespace ftoc {

// Whether long double holds every extended value (the x87 format itself,
// or binary128), so that to_long_double is exact.
constexpr bool long_double_holds_extended =
    (std::numeric_limits<long double>::digits >= layout::significand_bits) &&
    (std::numeric_limits<long double>::max_exponent > layout::max_exponent) &&
    (std::numeric_limits<long double>::min_exponent - std::numeric_limits<long double>::digits <=
     layout::min_subnormal_exponent);

#ifdef FTOC_NATIVE_EXTENDED

using extended = long double;

inline extended extended_from_bits(std::uint16_t sign_exponent, std::uint64_t significand)
{
    return x87_from_fields(sign_exponent, significand);
}

inline std::uint16_t sign_exponent_of(extended x)
{
    return x87_sign_exponent(x);
}
inline std::uint64_t significand_of(extended x)
{
    return x87_significand(x);
}

inline long double to_long_double(extended x)
{
    return x;
}
inline extended from_long_double(long double x)
{
    return x;
}

#else

using extended = soft_extended;

inline extended extended_from_bits(std::uint16_t sign_exponent, std::uint64_t significand)
{
    return soft_extended::from_bits(sign_exponent, significand);
}

inline std::uint16_t sign_exponent_of(extended x)
{
    return x.sign_exponent();
}
inline std::uint64_t significand_of(extended x)
{
    return x.significand();
}

// For the streams' long double extraction and insertion. What each way does
// depends on what long double is here; roundings are to nearest-even:
// - the x87 format itself: the same 80 bits, a copy both ways;
// - binary128: to_long_double exact; from_long_double exact for every value
//   that came from the extended format, and rounding once to 64 bits (and
//   to its range) for the others;
// - binary64: to_long_double narrows and rounds once; from_long_double
//   widens, exactly;
// - a pair of doubles: to_long_double exact but at the bottom of the range,
//   where it rounds once to the pair's grid; from_long_double rounds the
//   pair's sum, up to 106 bits, once to 64.
// Where long double is another format, an encoding the x87 unit does not
// support becomes a negative quiet NaN, as the unit stores its default NaN,
// and a pseudo-denormal the value it stands for.
long double to_long_double(extended x);
extended from_long_double(long double x);

#endif

}  // namespace ftoc
