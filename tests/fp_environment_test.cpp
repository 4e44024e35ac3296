// The floating-point environment that the run sets for itself, whatever
// it found at process entry: extended intermediates carry 64 bits and
// round to nearest-even. Checked by arithmetic, not by reading the setting
// back.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "fp_environment.h"

namespace {

// Results in extended precision, kept from the compiler's folding.
long double sum(long double a, long double b)
{
    volatile long double x = a, y = b;
    return x + y;
}

}  // namespace

TEST(FpEnvironment, SixtyFourBitsAndNearestEven)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the x87 format here; the software type rounds for itself";
#if defined(__x86_64__) || defined(__i386__)
    // As a process may start: 53-bit precision (Windows' default), rounding
    // towards zero.
    const unsigned short found = 0x027F | 0x0C00;
    __asm__ volatile("fldcw %0" : : "m"(found));
#endif
    std::fesetround(FE_TOWARDZERO);

    set_fp_environment();

    const long double ulp = 0x1p-63L;  // of 1 in 64 bits
    // Kept only with a 64-bit significand; 53 bits would give 1.
    EXPECT_EQ(sum(1.0L, ulp) - 1.0L, ulp);
    // Half an ulp above 1 and above 1 + ulp: ties go to the even neighbour.
    EXPECT_EQ(sum(1.0L, ulp / 2), 1.0L);
    EXPECT_EQ(sum(1.0L + ulp, ulp / 2), 1.0L + 2 * ulp);
    // Three quarters of an ulp goes up: nearest, not towards zero.
    EXPECT_EQ(sum(1.0L, ulp * 3 / 4), 1.0L + ulp);
    EXPECT_EQ(sum(-1.0L, -ulp * 3 / 4), -1.0L - ulp);
}
