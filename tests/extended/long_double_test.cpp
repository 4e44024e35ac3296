// The conversions between the extended format and long double, whatever
// long double is here, against MPFR at long double's own precision and
// exponent range, subnormals included. Where long double holds every
// extended value both ways are exact; where it is binary64 narrowing rounds
// once, to nearest-even; where it is a pair of doubles narrowing rounds to
// the pair's grid at the bottom of the range only, and widening rounds the
// pair's sum once to 64 bits.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mpfr.h>
#include <random>
#include <string>
#include <utility>

#include "extended/bit_copy.h"
#include "extended/extended.h"
#include "hex.h"
#include "mpfr_extended.h"
#include "mpfr_scoped.h"

namespace {

using ftoc::layout::exponent_bias;
using ftoc::layout::integer_bit;

constexpr int ld_digits = std::numeric_limits<long double>::digits;
#ifdef FTOC_LONG_DOUBLE_IS_DOUBLE_DOUBLE
constexpr bool double_double = true;
#else
constexpr bool double_double = false;
#endif

// Enough bits for any long double or pair of doubles, exactly.
constexpr mpfr_prec_t exact_precision = 2400;

struct number : support::mpfr_number {
    explicit number(mpfr_prec_t precision = exact_precision) : mpfr_number(precision) {}
};

// A long double as what it is made of: both doubles of a pair, otherwise
// its exact value in hexadecimal.
std::string hex(long double v)
{
    char text[96];
#ifdef FTOC_LONG_DOUBLE_IS_DOUBLE_DOUBLE
    double parts[2];
    std::memcpy(parts, &v, sizeof parts);
    std::snprintf(text, sizeof text, "%016" PRIX64 ":%016" PRIX64, ftoc::bits_of(parts[0]),
                  ftoc::bits_of(parts[1]));
#else
    std::snprintf(text, sizeof text, "%La", v);
#endif
    return text;
}

using support::hex_extended;

// A finite extended value, exactly.
void set_extended(mpfr_ptr r, ftoc::extended x)
{
    const std::uint16_t se = ftoc::sign_exponent_of(x);
    const int field = se & ftoc::layout::exponent_mask;
    mpfr_set_uj(r, ftoc::significand_of(x), MPFR_RNDN);
    mpfr_mul_2si(r, r, (field == 0 ? 1 : field) - exponent_bias - 63, MPFR_RNDN);
    if (se & ftoc::layout::sign_bit)
        mpfr_neg(r, r, MPFR_RNDN);
}

// The long double nearest to the finite x, worked out by MPFR from the
// format's precision and range; for a pair of doubles, rounded to its
// grid and split into the pair.
long double expected_narrowing(ftoc::extended x)
{
    number exact;
    set_extended(exact.get(), x);
    const bool negative = mpfr_signbit(exact.get());
    if (double_double && std::isinf(mpfr_get_d(exact.get(), MPFR_RNDN)))  // the high part overflows
        return negative ? -HUGE_VALL : HUGE_VALL;

    // MPFR's exponents are those of 0.1b x 2^e: the smallest subnormal,
    // 2^(min_exponent - digits), is 0.1b x 2^(min_exponent - digits + 1).
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(std::numeric_limits<long double>::min_exponent - ld_digits + 1);
    mpfr_set_emax(std::numeric_limits<long double>::max_exponent);
    number rounded(ld_digits < 64 ? ld_digits : 64);
    const int ternary =
        mpfr_check_range(rounded.get(), mpfr_set(rounded.get(), exact.get(), MPFR_RNDN), MPFR_RNDN);
    mpfr_subnormalize(rounded.get(), ternary, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);

    if (mpfr_inf_p(rounded.get()))
        return negative ? -HUGE_VALL : HUGE_VALL;
    if (!double_double)
        return mpfr_get_ld(rounded.get(), MPFR_RNDN);  // exact: the value is one of the format's
    double parts[2];
    parts[0] = mpfr_get_d(rounded.get(), MPFR_RNDN);
    number rest;
    mpfr_sub_d(rest.get(), rounded.get(), parts[0], MPFR_RNDN);
    parts[1] = mpfr_get_d(rest.get(), MPFR_RNDN);  // exact too
    if (parts[1] == 0)
        parts[1] = 0;  // the compiler's own pairs carry +0
    if (parts[0] == 0 && negative)
        parts[0] = -0.0;
    long double v;
    std::memcpy(&v, parts, sizeof parts);
    return v;
}

ftoc::extended make(bool negative, int field, std::uint64_t significand)
{
    return ftoc::extended_from_bits(
        static_cast<std::uint16_t>((negative ? ftoc::layout::sign_bit : 0) | field), significand);
}

// Extended values where narrowing to a binary64-ranged format decides
// something: below, at and above the ties of its subnormal grid, around
// its smallest normal, near its overflow, and anywhere in the range.
class operands {
public:
    explicit operands(std::uint64_t seed) : rng_(seed) {}

    ftoc::extended next()
    {
        const bool negative = rng_() & 1;
        // Unbiased exponent of the integer bit.
        int e;
        switch (rng_() % 5) {
        case 0: e = -1074 - 3 + static_cast<int>(rng_() % 56); break;  // subnormal grid of binary64
        case 1: e = -1022 - 3 + static_cast<int>(rng_() % 60); break;  // a pair's low part is subnormal
        case 2: e = 1020 + static_cast<int>(rng_() % 6); break;        // overflow
        case 3: e = -1100 + static_cast<int>(rng_() % 2200); break;
        default:
            e = -16445 + static_cast<int>(rng_() % 32828);
            break;  // the whole extended range, subnormals too
        }
        const int field = e + exponent_bias;
        if (field >= 1)
            return make(negative, field, significand(e));
        const int shift = 1 - field;  // the extended format's own subnormals
        return make(negative, 0, shift >= 64 ? 0 : significand(e) >> shift);
    }

private:
    // Random, or with the bits below binary64's last kept bit set to a
    // tie, one either side of it, all ones or none.
    std::uint64_t significand(int e)
    {
        std::uint64_t s = rng_() | integer_bit;
        const int last_kept = e - 52 > -1074 ? e - 52 : -1074;  // exponent of binary64's last bit here
        const int dropped = last_kept - (e - 63);
        if (dropped <= 0 || dropped > 64 || rng_() % 3 == 0)
            return s;
        const std::uint64_t mask = dropped == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dropped) - 1;
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        const std::uint64_t lows[] = {half, half - 1, half + 1, mask, 0};
        s = (s & ~mask) | (lows[rng_() % 5] & mask);
        return s | integer_bit;
    }

    std::mt19937_64 rng_;
};

TEST(LongDouble, NarrowingRoundsOnceAtTheFormat)
{
    const struct {
        int line;
        ftoc::extended x;
    } fixed[] = {
        // clang-format off
        {__LINE__, make(false, exponent_bias - 1138 + 63, integer_bit | 8)},  // (2^63+8)·2^-1138: just above half the smallest subnormal
        {__LINE__, make(true, exponent_bias - 1138 + 63, integer_bit | 8)},
        {__LINE__, make(false, exponent_bias - 1075, integer_bit)},       // exactly half of it: the even neighbour, zero
        {__LINE__, make(false, exponent_bias - 1075, integer_bit | 1)},   // just above half
        {__LINE__, make(false, exponent_bias - 1074, integer_bit | (integer_bit >> 1))},  // 1.5 steps: a tie to 2 steps
        {__LINE__, make(false, exponent_bias - 1023, ~std::uint64_t{0})},  // rounds up to the smallest normal
        {__LINE__, make(false, exponent_bias + 1023, ~std::uint64_t{0} << 10)},  // the largest double and half its unit: a tie
        {__LINE__, make(false, exponent_bias + 1023, (~std::uint64_t{0} << 10) - 1)},  // just below that tie
        {__LINE__, make(false, exponent_bias + 1023, ~std::uint64_t{0} << 11)},  // the largest double
        {__LINE__, make(false, exponent_bias + 1023, ~std::uint64_t{0})},
        {__LINE__, make(false, exponent_bias + 1024, integer_bit)},
        {__LINE__, make(true, 0, 1)},                                      // the extended smallest subnormal
        {__LINE__, make(true, 0, 0)},
        {__LINE__, make(false, exponent_bias, integer_bit | 0x401)},      // 1, half of binary64's last unit and a bit
        {__LINE__, make(false, exponent_bias, integer_bit | 0xC00)},      // a tie above an odd last bit: up
        // clang-format on
    };
    for (const auto& row : fixed)
        EXPECT_EQ(hex(ftoc::to_long_double(row.x)), hex(expected_narrowing(row.x)))
            << "row at line " << row.line << ", " << hex_extended(row.x);

    operands gen(20261224);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        const ftoc::extended x = gen.next();
        const std::string got = hex(ftoc::to_long_double(x)), want = hex(expected_narrowing(x));
        if (got != want) {
            ++failures;
            ADD_FAILURE() << hex_extended(x) << ": got " << got << ", want " << want;
        }
    }
}

// long_double_holds_extended decides whether the insertion tests of the
// extended values run: it must say true exactly where long double holds
// these, each the witness of one bound (64 bits, the top of the range, the
// bottom of the subnormals).
TEST(LongDouble, HoldsTheExtendedValuesExactlyWhereTheBuildSaysItDoes)
{
    const ftoc::extended witnesses[] = {
        make(false, exponent_bias, integer_bit | 1),           // 1 + 2^-63
        make(true, exponent_bias + 16383, ~std::uint64_t{0}),  // the largest finite value
        make(false, 0, 1),                                     // the smallest subnormal, 2^-16445
    };
    bool holds = true;
    for (const ftoc::extended x : witnesses) {
        number exact, narrowed;
        set_extended(exact.get(), x);
        mpfr_set_ld(narrowed.get(), ftoc::to_long_double(x), MPFR_RNDN);
        holds = holds && mpfr_equal_p(exact.get(), narrowed.get());
    }
    EXPECT_EQ(ftoc::long_double_holds_extended, holds);
}

// The case found on 32-bit ARM: rounded twice it was 0.
TEST(LongDouble, HalfTheSmallestSubnormalAndABitIsTheSmallestSubnormal)
{
    if (std::numeric_limits<long double>::max_exponent != 1024)
        GTEST_SKIP() << "long double's range reaches below binary64's here";
    const long double v = ftoc::to_long_double(make(false, exponent_bias - 1138 + 63, integer_bit | 8));
    EXPECT_EQ(ftoc::bits_of(static_cast<double>(v)), 1u);  // 2^-1074
    EXPECT_EQ(v, std::ldexp(1.0L, -1074));
}

TEST(LongDouble, SpecialValuesKeepTheirKindAndSign)
{
    for (const bool negative : {false, true}) {
        const long double inf = ftoc::to_long_double(make(negative, 0x7FFF, integer_bit));
        EXPECT_TRUE(std::isinf(inf) && std::signbit(inf) == negative);
        const long double nan =
            ftoc::to_long_double(make(negative, 0x7FFF, integer_bit | (integer_bit >> 1)));
        EXPECT_TRUE(std::isnan(nan));
        const long double zero = negative ? -0.0L : 0.0L;
        EXPECT_EQ(hex_extended(ftoc::from_long_double(zero)),
                  negative ? "8000:0000000000000000" : "0000:0000000000000000");
        EXPECT_EQ(hex_extended(ftoc::from_long_double(negative ? -HUGE_VALL : HUGE_VALL)),
                  negative ? "FFFF:8000000000000000" : "7FFF:8000000000000000");
        const ftoc::extended back = ftoc::from_long_double(std::numeric_limits<long double>::quiet_NaN());
        EXPECT_EQ(ftoc::sign_exponent_of(back) & 0x7FFF, 0x7FFF);
        EXPECT_NE(ftoc::significand_of(back) << 1, 0u);
    }
}

// Where long double is not the x87 format (which takes the 80 bits as
// they are), an encoding the x87 unit does not support narrows to the
// unit's default NaN, negative and quiet, and a pseudo-denormal to the
// value it stands for.
TEST(LongDouble, NonCanonicalEncodingsNarrowAsTheUnitReadsThem)
{
#ifdef FTOC_LONG_DOUBLE_IS_X87
    GTEST_SKIP() << "long double is the x87 format here: narrowing copies the bits";
#endif
    const ftoc::extended unsupported[] = {
        make(false, exponent_bias, integer_bit >> 1),  // unnormals
        make(true, 1, 0),
        make(false, 0x7FFF, 0),  // pseudo-infinity
        make(true, 0x7FFF, 0),
        make(false, 0x7FFF, 0x4000000000000001),  // pseudo-NaN
    };
    for (const ftoc::extended x : unsupported) {
        const long double v = ftoc::to_long_double(x);
        EXPECT_TRUE(std::isnan(v) && std::signbit(v)) << hex_extended(x) << ": " << hex(v);
        // The processor's own quiet NaN, negative: 0xFFF8000000000000 where a
        // quiet NaN has the top fraction bit set; MIPS's has it clear.
        EXPECT_EQ(support::hex(ftoc::bits_of(static_cast<double>(v))),
                  support::hex(ftoc::bits_of(-std::numeric_limits<double>::quiet_NaN())))
            << hex_extended(x);
    }
    // Each beside the normal number of the same value.
    const std::pair<ftoc::extended, ftoc::extended> pseudo_denormals[] = {
        {make(false, 0, integer_bit), make(false, 1, integer_bit)},
        {make(true, 0, ~std::uint64_t{0}), make(true, 1, ~std::uint64_t{0})},
    };
    for (const auto& [x, twin] : pseudo_denormals)
        EXPECT_EQ(hex(ftoc::to_long_double(x)), hex(expected_narrowing(twin))) << hex_extended(x);
}

// Widening: values made as the sum of two doubles, which a pair holds
// exactly and any other format rounds to its own precision first; MPFR
// rounds the exact value once to the extended format.
TEST(LongDouble, WideningRoundsOnceTo64Bits)
{
    std::mt19937_64 rng(20261225);
    support::extended_range range;
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        const int e =
            rng() % 4 == 0 ? -1022 + static_cast<int>(rng() % 2046) : -1022 + static_cast<int>(rng() % 120);
        const double high =
            std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, e) * (rng() & 1 ? -1 : 1);
        // The low part from just below the high part's last bit down, with
        // few bits or many: 64-bit ties among them.
        const std::uint64_t low_bits = rng() % 3 == 0 ? 1 + 2 * (rng() % 4) : (rng() >> 11) | 1;
        const int shift = 1 + static_cast<int>(rng() % 70);
        const double low = std::ldexp(static_cast<double>(low_bits),
                                      e - 52 - shift - std::ilogb(static_cast<double>(low_bits))) *
                           (rng() & 1 ? -1 : 1);
        if (static_cast<double>(static_cast<long double>(high) + low) != high)
            continue;  // not a pair in its canonical form
        const long double v = static_cast<long double>(high) + static_cast<long double>(low);

        number exact, want(support::extended_precision);
        if (double_double) {
            mpfr_set_d(exact.get(), high, MPFR_RNDN);
            mpfr_add_d(exact.get(), exact.get(), low, MPFR_RNDN);
        } else {
            mpfr_set_ld(exact.get(), v, MPFR_RNDN);
        }
        support::round_extended(want.get(), mpfr_set(want.get(), exact.get(), MPFR_RNDN));

        number got(support::extended_precision);
        set_extended(got.get(), ftoc::from_long_double(v));
        if (!mpfr_equal_p(got.get(), want.get())) {
            ++failures;
            ADD_FAILURE() << hex(v) << ": got " << hex_extended(ftoc::from_long_double(v)) << ", want "
                          << mpfr_get_d(want.get(), MPFR_RNDN) << " to 64 bits";
        }
    }
}

}  // namespace
