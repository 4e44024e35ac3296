#include "console/entry/decimal_to_extended.h"

#include <cstdint>
#include <limits>

#include "extended/wide_integer.h"

namespace console {

// 0x1.173b4512a88a8d0ap-8192, as MPFR rounds 10^-2466 to 64 bits.
const ftoc::extended ten_to_minus_2466 = ftoc::extended_from_bits(0x1FFF, 0x8B9DA28954454685);

namespace {

// The decimal exponents at the ends of the extended range. 10^4932 is the
// largest power of ten below the largest finite value (about 1.19e4932);
// 10^-4931 the smallest one at or above the smallest normal value (about
// 3.36e-4932).
constexpr std::int32_t largest_finite_power = 4932;
constexpr std::int32_t smallest_normal_power = -4931;
// A very small number first takes one factor 10^-2466 (ten_to_minus_2466),
// about half way to the smallest normal power.
constexpr std::int32_t small_number_step = 2466;

const ftoc::extended one = ftoc::extended(1);
const ftoc::extended ten = ftoc::extended(10);

// The squares of square-and-multiply: 10^(2^i), each the square of the one
// before, rounded. The same for every m, so built once, on first use; they
// stop at 10^4096, the last that an m of at most largest_finite_power takes.
struct squares_of_ten {
    static constexpr int count = 13;
    ftoc::extended q[count];
};

const squares_of_ten& ten_squared()
{
    static const squares_of_ten squares = [] {
        squares_of_ten s;
        s.q[0] = ten;
        for (int i = 1; i < squares_of_ten::count; ++i)
            s.q[i] = s.q[i - 1] * s.q[i - 1];
        return s;
    }();
    return squares;
}

// 10^m by square-and-multiply, every product rounded. For the m that reach
// it (at most largest_finite_power) P never leaves the finite range.
ftoc::extended power_of_ten(std::int32_t m)
{
    const squares_of_ten& squares = ten_squared();
    ftoc::extended p = one;
    for (int i = 0; m > 0; ++i, m /= 2)
        if (m % 2 != 0)
            p *= squares.q[i];
    return p;
}

// Whether x × p, rounded, would be beyond the largest finite value. Here x
// is a whole number of at least 1 and p a power of ten, so scaling each
// down by 2^8192 is exact (both stay normal) and moves the product's
// rounding 2^16384 lower without changing it: the real product overflows
// exactly when the scaled one rounds to 1 or more. Just below 1 it rounds
// to the largest finite value, scaled; a tie there rounds up to 1, as the
// real product's tie rounds up to infinity.
bool product_overflows(ftoc::extended x, ftoc::extended p)
{
    const ftoc::extended two_to_minus_8192 =
        ftoc::extended_from_bits(ftoc::layout::exponent_bias - 8192, ftoc::layout::integer_bit);
    return (x * two_to_minus_8192) * (p * two_to_minus_8192) >= one;
}

// x × 10^k, rounded, for an accumulator x other than zero and its decimal
// exponent k: every test before the operation that could overflow.
ftoc::extended times_power_of_ten(ftoc::extended x, std::int64_t k)
{
    const ftoc::extended largest_double = ftoc::extended(std::numeric_limits<double>::max());

    // Very small: one factor of 10^-2466 first, so that the power left to
    // divide by stays finite; what is still below 10^-4931 after it comes
    // back 0. For a mantissa of fewer than some 2,450 digits that is the
    // value itself, beneath the smallest subnormal; a longer one (the
    // accumulator reaches about 1.19e4932) can stand for anything up to
    // about 1.2e-2466, and comes back 0 all the same: the entry's value is
    // narrowed to double, where every value that small is 0 anyway.
    if (k <= smallest_normal_power) {
        x *= ten_to_minus_2466;
        k += small_number_step;
        if (k < smallest_normal_power)
            return ftoc::extended(0);
    }
    // Very large: beyond any finite result, whatever the mantissa.
    if (k > largest_finite_power)
        return largest_double;
    // From here smallest_normal_power <= k <= largest_finite_power.
    if (k < 0)
        return x / power_of_ten(static_cast<std::int32_t>(-k));
    if (k > 0) {
        const ftoc::extended p = power_of_ten(static_cast<std::int32_t>(k));
        return product_overflows(x, p) ? largest_double : x * p;
    }
    return x;
}

}  // namespace

// An integer below 2^64 is exact in the extended format: its bits shifted
// up to the explicit integer bit, with the matching exponent.
ftoc::extended decimal_to_extended::to_extended(std::uint64_t n)
{
    if (n == 0)
        return ftoc::extended(0);
    const int shift = ftoc::detail::leading_zeros(n);
    return ftoc::extended_from_bits(
        static_cast<std::uint16_t>(ftoc::layout::exponent_bias + ftoc::layout::fraction_bits - shift),
        n << shift);
}

ftoc::extended decimal_to_extended::convert(ftoc::extended accumulator, std::int64_t exponent,
                                            std::int64_t exponent_part, bool negative)
{
    // Exact: the exponent part is below 10^18, and the digits' count is held
    // where that much more still fits.
    const std::int64_t k = exponent + exponent_part;

    // Zero stays zero whatever the exponent; the sign comes last, so that
    // -0 is negative zero.
    const ftoc::extended x =
        accumulator == ftoc::extended(0) ? accumulator : times_power_of_ten(accumulator, k);
    return negative ? -x : x;
}

}  // namespace console
