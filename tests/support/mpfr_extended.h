// The 80-bit extended format in MPFR's terms, for exact references: a
// 64-bit significand, exponents (of 0.1b x 2^e) from -16444, the smallest
// subnormal, to 16384.
#pragma once

#include <mpfr.h>

namespace support {

// Sets MPFR's exponent range to the extended format's while it lives.
class extended_range {
public:
    extended_range() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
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
