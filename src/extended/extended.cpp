#include "extended/extended.h"

#ifndef FTOC_NATIVE_EXTENDED

#include <cmath>
#include <limits>

#include "extended/wide_integer.h"

namespace ftoc {

using layout::exponent_mask;
using layout::integer_bit;
using layout::sign_bit;

#ifdef FTOC_LONG_DOUBLE_IS_X87

// The software type chosen on purpose where long double is the x87 format
// itself: the same 80 bits, so both ways are a copy.
long double to_long_double(extended x)
{
    return x87_from_fields(x.sign_exponent(), x.significand());
}

extended from_long_double(long double v)
{
    return extended::from_bits(x87_sign_exponent(v), x87_significand(v));
}

#elif defined(FTOC_LONG_DOUBLE_IS_BINARY64)

// Narrowing is the software type's own rounding to binary64: once, to
// nearest-even, subnormals included, and beyond the range infinity
// without a floating-point exception. Widening is exact.
long double to_long_double(extended x)
{
    return static_cast<double>(x);
}

extended from_long_double(long double v)
{
    return extended(static_cast<double>(v));
}

#elif defined(FTOC_LONG_DOUBLE_IS_DOUBLE_DOUBLE)

// A pair of doubles, the high one first in memory on either byte order:
// the value is their sum, and the high one is that sum rounded to binary64.
struct double_pair {
    double high, low;
};
static_assert(sizeof(double_pair) == sizeof(long double), "long double is two doubles");

// Sixty-four bits always fit in a pair, so narrowing is exact but at the
// bottom of the range, where both parts are multiples of binary64's
// smallest subnormal: there it rounds x once, to nearest-even, to such a
// multiple. Where the high part overflows (from the largest double plus
// half its last unit) the result is infinity, without a floating-point
// exception.
long double to_long_double(extended x)
{
    // x rounded to binary64, then the rest, exact but where it is
    // subnormal: rounded there, the two stand for x on the pair's grid.
    double high = static_cast<double>(x);
    double low = 0;
    if (std::isfinite(high)) {
        low = static_cast<double>(x - extended(high));
        if (low != 0) {
            // Two roundings can leave a tie with the high part odd; the
            // pair's form has the high part the sum rounded, to even. The
            // exact sum of two doubles, the larger first.
            const double sum = high + low;
            low -= sum - high;
            high = sum;
        }
        if (low == 0)
            low = 0;  // +0, as the compiler's own conversions give it
    }
    return bit_copy<long double>(double_pair{high, low});
}

// The sum of the two parts, rounded once to 64 bits by the software type.
extended from_long_double(long double v)
{
    const double_pair parts = bit_copy<double_pair>(v);
    if (!std::isfinite(parts.high) || parts.low == 0)  // a sum would lose the sign of -0
        return extended(parts.high);
    return extended(parts.high) + extended(parts.low);
}

#else

static_assert(long_double_holds_extended,
              "long double is a format this file does not know: its narrowing must be written for it");

long double to_long_double(extended x)
{
    const std::uint16_t se = x.sign_exponent();
    const std::uint64_t m = x.significand();
    const int field = se & exponent_mask;
    long double v;
    if (detail::is_unsupported(x))  // the default NaN, as the x87 unit stores one: negative
        return -std::numeric_limits<long double>::quiet_NaN();
    if (field == exponent_mask)
        v = (m << 1) == 0 ? std::numeric_limits<long double>::infinity()
                          : std::numeric_limits<long double>::quiet_NaN();
    else  // a 64-bit integer and a power of two: both exact in a wider format (a pseudo-denormal too)
        v = std::ldexp(static_cast<long double>(m),
                       (field == 0 ? 1 : field) - layout::exponent_bias - layout::fraction_bits);
    return se & sign_bit ? -v : v;
}

extended from_long_double(long double v)
{
    const std::uint16_t sign = std::signbit(v) ? sign_bit : 0;
    if (std::isnan(v))
        return extended::from_bits(sign | exponent_mask, integer_bit | layout::quiet_bit);
    if (std::isinf(v))
        return extended::from_bits(sign | exponent_mask, integer_bit);
    if (v == 0)
        return extended::from_bits(sign, 0);

    // |v| = m × 2^e with m in [1/2, 1). The format keeps 64 significant bits
    // down to 2^-16382 and fewer below, where its values are multiples of
    // 2^-16445.
    int e;
    const long double m = std::frexp(std::fabs(v), &e);
    int field = e - 1 + layout::exponent_bias;
    const int bits = field >= 1 ? layout::significand_bits : e - layout::min_subnormal_exponent;
    if (field < 1)
        field = 0;
    if (bits < 0 || (bits == 0 && m == 0.5L))  // at most half the smallest step: nearest is zero
        return extended::from_bits(sign, 0);

    // The kept bits as an integer, the rest as a fraction of one step: both
    // exact, so one comparison rounds to nearest with ties to even.
    const long double scaled = std::ldexp(m, bits);
    const long double whole = std::floor(scaled);
    const long double rest = scaled - whole;
    std::uint64_t s = static_cast<std::uint64_t>(whole);
    detail::round_significand(s, field, rest, 0.5L);

    if (field == 0)  // a subnormal that rounds up to 2^63 is the smallest normal
        return extended::from_bits(sign | (s >= integer_bit ? 1 : 0), s);
    if (field >= exponent_mask)
        return extended::from_bits(sign | exponent_mask, integer_bit);
    return extended::from_bits(static_cast<std::uint16_t>(sign | field), s);
}

#endif

}  // namespace ftoc

#endif
