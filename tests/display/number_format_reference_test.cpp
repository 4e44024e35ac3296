// The number format against an exact reference (display_reference.h):
// MPFR's six digits, put together by the format's own rules. Values:
// random bit patterns over the whole range, and the few units in the last
// place around six-digit halfway points, and around the powers of ten and
// of two where the notation, the digit count or the scaling changes.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mpfr.h>
#include <random>
#include <string>
#include <vector>

#include "console/display/number_writer.h"
#include "display_reference.h"
#include "extended/bit_copy.h"
#include "extended/extended.h"
#include "mpfr_extended.h"

namespace {

using ftoc::bits_of;
using ftoc::double_from_bits;

using support::reference_text;

std::string text_of(ftoc::extended x)
{
    char text[console::number_text_size];
    return std::string(text, console::number_text(x, text));
}

// The binary64 value nearest to a decimal, or infinity beyond the range.
double nearest(const std::string& decimal)
{
    mpfr_t x;
    mpfr_init2(x, 256);
    mpfr_set_str(x, decimal.c_str(), 10, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return d;
}

// d and the three binary64 values on each side of it.
void add_neighbours(std::vector<double>& values, double d)
{
    if (!std::isfinite(d))
        return;
    values.push_back(d);
    double up = d, down = d;
    for (int i = 0; i < 3; ++i) {
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        values.push_back(up);
        values.push_back(down);
    }
}

void expect_all_agree(const std::vector<double>& values)
{
    int failures = 0;
    for (const double v : values) {
        const std::string expected = reference_text(v);
        const std::string actual = text_of(v);
        if (actual != expected && ++failures <= 20) {
            char hex[64];
            std::snprintf(hex, sizeof hex, "%a (0x%016" PRIX64 ")", v, bits_of(v));
            ADD_FAILURE() << hex << ": \"" << actual << "\", reference \"" << expected << "\"";
        }
    }
    EXPECT_EQ(failures, 0) << "of " << values.size() << " values";
}

}  // namespace

TEST(NumberFormatReference, RandomBitPatterns)
{
    std::mt19937_64 random(20240517);
    std::vector<double> values;
    for (int i = 0; i < 50000; ++i)
        values.push_back(double_from_bits(random()));
    expect_all_agree(values);
}

// (N + 1/2) × 10^(X-5) for random six-digit N and exponents over the whole
// range, subnormals included: the values that a rounding of the scaled
// value, rather than of the exact one, gets wrong.
TEST(NumberFormatReference, NearSixDigitHalfwayPoints)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digits(100000, 999999);
    std::uniform_int_distribution<int> exponent(-323, 308);
    std::vector<double> values;
    for (int i = 0; i < 8000; ++i) {
        const std::string half = std::to_string(digits(random)) + "5e" + std::to_string(exponent(random) - 6);
        const double d = nearest(half);
        add_neighbours(values, i % 2 == 0 ? d : -d);
    }
    EXPECT_GE(values.size(), 50000u);
    expect_all_agree(values);
}

// Every power of ten, where the digit count changes and, at 10^-4 and
// 10^6, the notation; and every 9.999995 × 10^k, whose rounding carries
// into the next power.
TEST(NumberFormatReference, NearPowersOfTen)
{
    std::vector<double> values;
    for (int k = -324; k <= 308; ++k) {
        add_neighbours(values, nearest("1e" + std::to_string(k)));
        add_neighbours(values, -nearest("9999995e" + std::to_string(k - 6)));
    }
    expect_all_agree(values);
}

// Every power of two, where the bit length and so the estimate of the
// decimal exponent changes, and where the scaling moves between the power
// of two as a divisor and as a factor.
TEST(NumberFormatReference, NearPowersOfTwo)
{
    std::vector<double> values;
    for (int k = -1074; k <= 1023; ++k) {
        add_neighbours(values, std::ldexp(1.0, k));
        add_neighbours(values, -std::ldexp(1.5, k - 1));
    }
    expect_all_agree(values);
}

// Both ends of every binade of the extended format, the subnormals'
// included: where the bit length, and with it the estimate of the decimal
// exponent, changes. The display never steps the estimate back, so one too
// high at any exponent fails here; the top of a binade may already be in
// the next decade.
TEST(NumberFormatReference, EveryBinadeOfTheFormat)
{
    constexpr int smallest_subnormal = -16445, smallest_normal = -16382, largest = 16383;
    mpfr_t r;
    mpfr_init2(r, support::extended_precision);
    int failures = 0;
    for (int e = smallest_subnormal; e <= largest; ++e) {
        // 2^e has its one bit at 63, or lower for a subnormal, whose
        // exponent field is 0.
        const bool normal = e >= smallest_normal;
        const int top = normal ? 63 : e - smallest_subnormal;
        const auto field = static_cast<std::uint16_t>(normal ? e - smallest_normal + 1 : 0);
        const std::uint64_t lowest = std::uint64_t{1} << top;
        for (const std::uint64_t significand : {lowest, lowest | (lowest - 1)}) {
            mpfr_set_uj_2exp(r, significand, e - top, MPFR_RNDN);
            const std::string expected = reference_text(r);
            const std::string actual = text_of(ftoc::extended_from_bits(field, significand));
            if (actual != expected && ++failures <= 20)
                ADD_FAILURE() << "0x" << std::hex << field << ":" << significand << ": \"" << actual
                              << "\", reference \"" << expected << "\"";
        }
    }
    mpfr_clear(r);
    EXPECT_EQ(failures, 0);
}

// The long double insertion on values only the extended format holds.
TEST(NumberFormatReference, RandomExtendedValues)
{
    if (!ftoc::long_double_holds_extended)
        GTEST_SKIP() << "long double does not hold every extended value";
    std::mt19937_64 random(42);
    int failures = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::uint16_t sign_exponent = static_cast<std::uint16_t>(random() % 0xFFFF);
        if ((sign_exponent & ftoc::layout::exponent_mask) == ftoc::layout::exponent_mask)
            continue;
        std::uint64_t significand = random();
        if ((sign_exponent & ftoc::layout::exponent_mask) != 0)
            significand |= ftoc::layout::integer_bit;  // a normal number
        else
            significand &= ~ftoc::layout::integer_bit;  // a subnormal
        if (significand == 0)
            continue;
        const ftoc::extended x = ftoc::extended_from_bits(sign_exponent, significand);
        mpfr_t r;
        mpfr_init2(r, support::extended_precision);
        mpfr_set_ld(r, ftoc::to_long_double(x), MPFR_RNDN);
        const std::string expected = reference_text(r);
        mpfr_clear(r);
        const std::string actual = text_of(x);
        if (actual != expected && ++failures <= 20)
            ADD_FAILURE() << "0x" << std::hex << sign_exponent << ":" << significand << ": \"" << actual
                          << "\", reference \"" << expected << "\"";
    }
    EXPECT_EQ(failures, 0);
}
