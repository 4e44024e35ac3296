// The 80-bit extended format in MPFR's terms, for exact references: a
// 64-bit significand, exponents (of 0.1b x 2^e, one above the format's
// 1.b x 2^e) from the smallest subnormal's, -16444, to 16384.
#pragma once

#include <mpfr.h>

#include "extended_layout.h"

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
class extended_range {
public:
    extended_range() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(extended_emin);
        mpfr_set_emax(extended_emax);
    }
    ~extended_range()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    extended_range(const extended_range&) = delete;
    extended_range& operator=(const extended_range&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

// Completes one rounding to the extended format: x holds an MPFR result at
// 64-bit precision and ternary its sign of error; overflow and gradual
// underflow are applied as the format has them, nearest-even.
inline void round_extended(mpfr_t x, int ternary)
{
    mpfr_subnormalize(x, mpfr_check_range(x, ternary, MPFR_RNDN), MPFR_RNDN);
}

}  // namespace support
