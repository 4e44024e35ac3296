#include "celsius.h"

#include "extended/extended.h"

double celsius(double f)
{
    // The binary64 value nearest to 1/9, not the extended one: the result
    // depends on exactly this factor.
    const ftoc::extended ninth = 0x1.c71c71c71c71cp-4;

    // Three roundings to a 64-bit significand, left to right, then one to
    // binary64. Multiplying by the factor instead of dividing by nine is
    // part of the result, and the extended range keeps every finite f finite.
    ftoc::extended q = (ftoc::extended(f) - 32) * 5 * ninth;
    double c = static_cast<double>(q);
    return c;
}
