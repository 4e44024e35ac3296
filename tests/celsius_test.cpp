// celsius against an exact reference of its steps (celsius_reference.h)
// and on known results.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "celsius.h"
#include "celsius_reference.h"
#include "extended/bit_copy.h"

namespace {

using ftoc::bits_of;
using ftoc::double_from_bits;

using support::reference_celsius;

std::string hex(double d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (0x%016" PRIX64 ")", d, bits_of(d));
    return text;
}

}  // namespace

TEST(Celsius, KnownResults)
{
    const struct {
        int line;
        double f;
        std::uint64_t c;
    } rows[] = {
        {__LINE__, 212, 0x4059000000000000},
        {__LINE__, 32, 0x0000000000000000},
        {__LINE__, -40, 0xC044000000000000},
        {__LINE__, 50, 0x4024000000000000},
        {__LINE__, 77, 0x4039000000000000},
        {__LINE__, 0, 0xC031C71C71C71C72},
        {__LINE__, -0.0, 0xC031C71C71C71C72},
        {__LINE__, 0x1p-1074, 0xC031C71C71C71C72},
        {__LINE__, 100, 0x4042E38E38E38E39},
        {__LINE__, -459.67, 0xC071126666666666},
        // Double rounding: a binary64 evaluation gives 37 here.
        {__LINE__, 98.6, 0x40427FFFFFFFFFFF},
        {__LINE__, 33.8, 0x3FEFFFFFFFFFFFF1},
        {__LINE__, 211.13, 0x4058E11111111110},
        // Finite where a binary64 evaluation overflows.
        {__LINE__, 1e308, 0x7FD3C747785B50B1},
        {__LINE__, -1e308, 0xFFD3C747785B50B1},
        {__LINE__, 0x1.fffffffffffffp+1023, 0x7FE1C71C71C71C71},
        {__LINE__, 0x1.fffffffffffffp+4, 0xBCE1C71C71C71C72},
        {__LINE__, INFINITY, 0x7FF0000000000000},
        {__LINE__, -INFINITY, 0xFFF0000000000000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(bits_of(celsius(row.f)), row.c)
            << "line " << row.line << ": f = " << hex(row.f) << ", got " << hex(celsius(row.f)) << ", want "
            << hex(double_from_bits(row.c));
}

TEST(Celsius, QuietNaNStaysQuietNaN)
{
    for (const double nan :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        const double c = celsius(nan);
        EXPECT_TRUE(std::isnan(c));
        EXPECT_EQ(bits_of(c) & 0x0008000000000000, 0x0008000000000000u) << hex(c);
        EXPECT_EQ(std::signbit(c), std::signbit(nan)) << hex(c);
    }
}

TEST(Celsius, MatchesExactReferenceOverWholeRange)
{
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> scale(0, 4);
    int failures = 0;
    for (int i = 0; i < 300000 && failures < 10; ++i) {
        std::uint64_t u = random();
        // Every region where the roundings behave differently: the whole
        // range, subnormals, around 32 and at the top of the range.
        switch (i % 4) {
        case 0: break;
        case 1: u &= 0x800FFFFFFFFFFFFF; break;
        case 2: u = bits_of(32.0) + (u % 2000001) - 1000000; break;
        case 3: u = (u & 0x8000000000000000) | (0x7FEFFFFFFFFFFFFF - (u >> (12 + 11 * scale(random)))); break;
        }
        const double f = double_from_bits(u);
        if (std::isnan(f))
            continue;
        const double got = celsius(f), want = reference_celsius(f);
        if (bits_of(got) != bits_of(want)) {
            ++failures;
            ADD_FAILURE() << "f = " << hex(f) << ": got " << hex(got) << ", want " << hex(want);
        }
    }
}

// The roundings to binary64 must be real in this build: on 32-bit x86 with
// x87 double arithmetic, the sum below stays exact in an 80-bit register.
TEST(Celsius, BuildRoundsDoublesAsBinary64)
{
    volatile double one = 1, tiny = 0x1p-60;
    const double sum = one + tiny;
    EXPECT_EQ(sum - one, 0.0) << "double arithmetic is evaluated at more than binary64 precision";
}
