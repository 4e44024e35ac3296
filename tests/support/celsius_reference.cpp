/*
 * Computes (f - 32) * 5 * (1/9) in that order, rounding each step to the extended format and the
 * result once more to binary64; a NaN skips the arithmetic and only gains its quiet bit.
 */
#include "celsius_reference.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "mpfr_extended.h"

namespace support {

double reference_celsius(double f)
{
    if (std::isnan(f)) {
        std::uint64_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        bits |= std::uint64_t{1} << 51;  // the quiet bit
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    extended_range range;
    mpfr_number x(extended_precision), ninth(extended_precision);
    // The binary64 value nearest 1/9, just below it, held exactly in 64 bits.
    mpfr_set_d(ninth.get(), 0x1.c71c71c71c71cp-4, MPFR_RNDN);
    mpfr_set_d(x.get(), f, MPFR_RNDN);
    round_extended(x.get(), mpfr_sub_ui(x.get(), x.get(), 32, MPFR_RNDN));
    round_extended(x.get(), mpfr_mul_ui(x.get(), x.get(), 5, MPFR_RNDN));
    round_extended(x.get(), mpfr_mul(x.get(), x.get(), ninth.get(), MPFR_RNDN));
    return mpfr_get_d(x.get(), MPFR_RNDN);
}

}  // namespace support
