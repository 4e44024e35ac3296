// The 80-bit extended format in MPFR's terms, for exact references: a
// 64-bit significand, exponents (of 0.1b x 2^e, one above the format's
// 1.b x 2^e) from the smallest subnormal's, -16444, to 16384.
#pragma once

#include <cstdint>  // before mpfr.h, for its 64-bit integer functions
#include <mpfr.h>

#include "extended/extended_layout.h"
#include "mpfr_scoped.h"

namespace support {

// The extended format in MPFR's terms, written out here rather than taken
// from the layout the code under test uses, so that a wrong constant there
// cannot carry over into the reference; the layout must agree.
constexpr mpfr_prec_t extended_precision = 64;
constexpr mpfr_exp_t extended_emin = -16444;  // the smallest subnormal, 2^-16445 = 0.1b x 2^-16444
constexpr mpfr_exp_t extended_emax = 16384;   // just below 2^16384 = 0.1b x 2^16385
static_assert(extended_precision == ftoc::layout::significand_bits, "the layout's precision");
static_assert(extended_emin == ftoc::layout::min_subnormal_exponent + 1, "the layout's smallest subnormal");
static_assert(extended_emax == ftoc::layout::max_exponent + 1, "the layout's largest exponent");

// Sets MPFR's exponent range to the extended format's while it lives.
struct extended_range : mpfr_exponent_range {
    extended_range() : mpfr_exponent_range(extended_emin, extended_emax) {}
};

// Completes one rounding to the extended format: x holds an MPFR result at
// 64-bit precision and ternary its sign of error; overflow and gradual
// underflow are applied as the format has them, nearest-even.
inline void round_extended(mpfr_t x, int ternary)
{
    mpfr_subnormalize(x, mpfr_check_range(x, ternary, MPFR_RNDN), MPFR_RNDN);
}

// The fields of x, a value of the extended format (as round_extended
// leaves it): its sign and biased exponent, and its significand, in the
// layout's terms. NaNs come out as the default quiet NaN.
struct extended_fields {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

inline extended_fields fields_of(mpfr_srcptr x)
{
    const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
    if (mpfr_nan_p(x))
        return {static_cast<std::uint16_t>(sign | 0x7FFF), 0xC000000000000000};
    if (mpfr_inf_p(x))
        return {static_cast<std::uint16_t>(sign | 0x7FFF), 0x8000000000000000};
    if (mpfr_zero_p(x))
        return {sign, 0};
    // x = 0.1b... x 2^e: the integer bit's exponent is e - 1, or the
    // smallest normal one for a subnormal, whose field is 0.
    const mpfr_exp_t smallest_normal = extended_emin + extended_precision - 2;  // -16382
    const mpfr_exp_t e = mpfr_get_exp(x);
    const bool normal = e - 1 >= smallest_normal;
    const mpfr_exp_t top = normal ? e - 1 : smallest_normal;
    mpfr_t s;
    mpfr_init2(s, extended_precision);
    mpfr_abs(s, x, MPFR_RNDN);
    mpfr_mul_2si(s, s, 63 - top, MPFR_RNDN);  // exact: an integer below 2^64
    const std::uint64_t significand = mpfr_get_uj(s, MPFR_RNDN);
    mpfr_clear(s);
    const long field = normal ? static_cast<long>(top - smallest_normal) + 1 : 0;
    return {static_cast<std::uint16_t>(sign | field), significand};
}

}  // namespace support
