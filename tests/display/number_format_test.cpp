// ftoc's number format, value by value, as exact text: through the
// number-writing facet on a stream, as cout carries it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

#include "console/display/number_writer.h"
#include "extended/bit_copy.h"
#include "extended/extended.h"

namespace {

using ftoc::double_from_bits;

// A stream set up as cout is: ftoc's facet, precision 6, general.
std::string written(double v, std::streamsize width = 0)
{
    std::ostringstream out;
    out.imbue(std::locale(out.getloc(), new console::number_writer));
    out.width(width);
    out << v;
    EXPECT_EQ(out.width(), 0) << "the width must be spent by the number";
    return out.str();
}

std::string text_of(ftoc::extended x)
{
    char text[console::number_text_size];
    return std::string(text, console::number_text(x, text));
}

// An extended value by its fields, and its text.
struct extended_row {
    int line;
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    const char* text;
};

// Leaves `junk` in the stack the next call's frames will take.
[[gnu::noinline]] void fill_stack(unsigned char junk)
{
    volatile unsigned char bytes[64 * 1024];
    for (auto& b : bytes)
        b = junk;
}

}  // namespace

TEST(NumberFormat, Binary64Values)
{
    const double max = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int line;
        double value;
        const char* text;
    } rows[] = {
        // Ordinary results.
        {__LINE__, 37, "37"},
        {__LINE__, 36.99999999999999, "37"},
        {__LINE__, 37.77777777777778, "37.7778"},
        {__LINE__, 100, "100"},
        {__LINE__, -40, "-40"},
        {__LINE__, -17.77777777777778, "-17.7778"},
        {__LINE__, 0.5, "0.5"},
        // Zero never has a sign; infinities and NaNs always do.
        {__LINE__, 0.0, "0"},
        {__LINE__, -0.0, "0"},
        {__LINE__, inf, "+INF"},
        {__LINE__, -inf, "-INF"},
        {__LINE__, double_from_bits(0x7FF8000000000000), "+NAN"},
        {__LINE__, double_from_bits(0xFFF8000000000000), "-NAN"},
        {__LINE__, double_from_bits(0x7FF0000000000001), "+NAN"},
        // Exact ties go to the even digit.
        {__LINE__, 1234565, "1.23456e+06"},
        {__LINE__, 1234575, "1.23458e+06"},
        {__LINE__, 1.015625, "1.01562"},
        {__LINE__, 123456.5, "123456"},
        {__LINE__, -123457.5, "-123458"},
        // Just off a tie: the exact binary value decides, not a rounded one.
        {__LINE__, 1.0156249999999998, "1.01562"},
        {__LINE__, 1.0156250000000002, "1.01563"},
        {__LINE__, 1234564.9999999998, "1.23456e+06"},
        {__LINE__, 1234565.0000000002, "1.23457e+06"},
        // Seven digits where the bit length leaves six or seven (10^6 to
        // 2^20): the seventh digit joins the rest, which decides a tie.
        {__LINE__, 1000005, "1e+06"},
        {__LINE__, 1000015, "1.00002e+06"},
        {__LINE__, 1000025, "1.00002e+06"},
        {__LINE__, 1000005 + 0x1p-32, "1.00001e+06"},
        {__LINE__, 1000005 - 0x1p-32, "1e+06"},
        {__LINE__, 1048575, "1.04858e+06"},
        {__LINE__, 1000004.5, "1e+06"},
        {__LINE__, 1000006, "1.00001e+06"},
        // Rounding that carries into the next power of ten.
        {__LINE__, 999999.4, "999999"},
        {__LINE__, 999999.5, "1e+06"},
        {__LINE__, 0.00009999995, "0.0001"},
        {__LINE__, 9.9999950000000005, "10"},
        {__LINE__, 99999.95, "99999.9"},  // just below the half: 99999.949999999997
        // The notation switch at 10^-4 and 10^6.
        {__LINE__, 123456, "123456"},
        {__LINE__, 999999, "999999"},
        {__LINE__, 1000000, "1e+06"},
        {__LINE__, 1234567, "1.23457e+06"},
        {__LINE__, 0.0001, "0.0001"},
        {__LINE__, 0.000123456789, "0.000123457"},
        {__LINE__, 0.0000999999, "9.99999e-05"},
        {__LINE__, 0.00001, "1e-05"},
        {__LINE__, -1.5e-7, "-1.5e-07"},
        // Exponents of two and three digits; the ends of the range.
        {__LINE__, 1e21, "1e+21"},
        {__LINE__, 1e100, "1e+100"},
        {__LINE__, 1e-100, "1e-100"},
        {__LINE__, 5.555555555555555e+307, "5.55556e+307"},
        {__LINE__, max, "1.79769e+308"},
        {__LINE__, -max, "-1.79769e+308"},
        {__LINE__, 0x1p-1022, "2.22507e-308"},
        {__LINE__, double_from_bits(1), "4.94066e-324"},
        {__LINE__, -double_from_bits(1), "-4.94066e-324"},
        {__LINE__, double_from_bits(0x000FFFFFFFFFFFFF), "2.22507e-308"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(written(row.value), row.text) << "row at line " << row.line;
        EXPECT_EQ(text_of(row.value), row.text) << "row at line " << row.line;
    }
}

TEST(NumberFormat, WidthNeverPads)
{
    for (const double v : {37.0, -0.0, 1e100, -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(written(v, 20), written(v)) << v;
}

// Values only the extended format holds, written through the long double
// insertion; the 80-bit layout is given bit for bit.
TEST(NumberFormat, ExtendedValues)
{
    if (!ftoc::long_double_holds_extended)
        GTEST_SKIP() << "long double does not hold every extended value";
    const extended_row rows[] = {
        {__LINE__, 0x7FFE, 0xFFFFFFFFFFFFFFFF, "1.18973e+4932"},
        {__LINE__, 0xFFFE, 0xFFFFFFFFFFFFFFFF, "-1.18973e+4932"},
        {__LINE__, 0x0000, 0x0000000000000001, "3.6452e-4951"},
        {__LINE__, 0x0001, 0x8000000000000000, "3.3621e-4932"},
        {__LINE__, 0x3FFF, 0x8000000000000000, "1"},
        {__LINE__, 0x3FFF, 0x8000000000000001, "1"},
        {__LINE__, 0x7FFF, 0x8000000000000000, "+INF"},
        {__LINE__, 0xFFFF, 0x8000000000000000, "-INF"},
        {__LINE__, 0x7FFF, 0xC000000000000000, "+NAN"},
        {__LINE__, 0xFFFF, 0xC000000000000001, "-NAN"},
        {__LINE__, 0x8000, 0x0000000000000000, "0"},
        // 1.015625 plus one unit in the 64th bit: no longer a tie.
        {__LINE__, 0x3FFF, 0x8200000000000001, "1.01563"},
    };
    for (const auto& row : rows) {
        const ftoc::extended x = ftoc::extended_from_bits(row.sign_exponent, row.significand);
        std::ostringstream out;
        out.imbue(std::locale(out.getloc(), new console::number_writer));
        out << ftoc::to_long_double(x);
        EXPECT_EQ(out.str(), row.text) << "row at line " << row.line;
    }
}

// The encodings the extended type does not support, as the type reads
// them as operands: the default NaN, negative, whatever their sign and
// payload. A pseudo-denormal is the value it stands for, the smallest
// normal's exponent with its own significand. The same on every build.
TEST(NumberFormat, NonCanonicalEncodings)
{
    const extended_row rows[] = {
        // Unnormals: a normal field without the integer bit.
        {__LINE__, 0x3FFF, 0x4000000000000000, "-NAN"},
        {__LINE__, 0xBFFF, 0x4000000000000000, "-NAN"},
        {__LINE__, 0x7FFE, 0x7FFFFFFFFFFFFFFF, "-NAN"},
        {__LINE__, 0x0001, 0x0000000000000001, "-NAN"},
        // Pseudo-zeros.
        {__LINE__, 0x0001, 0x0000000000000000, "-NAN"},
        {__LINE__, 0xC000, 0x0000000000000000, "-NAN"},
        // Pseudo-infinities and pseudo-NaNs.
        {__LINE__, 0x7FFF, 0x0000000000000000, "-NAN"},
        {__LINE__, 0xFFFF, 0x0000000000000000, "-NAN"},
        {__LINE__, 0x7FFF, 0x4000000000000000, "-NAN"},
        {__LINE__, 0x7FFF, 0x0000000000000001, "-NAN"},
        // Pseudo-denormals: the value, as the normal of the same bits.
        {__LINE__, 0x0000, 0x8000000000000000, "3.3621e-4932"},
        {__LINE__, 0x0001, 0x8000000000000000, "3.3621e-4932"},
        {__LINE__, 0x8000, 0xFFFFFFFFFFFFFFFF, "-6.72421e-4932"},
        // Beside them, the supported encodings of field 0 and 0x7FFF.
        {__LINE__, 0x0000, 0x7FFFFFFFFFFFFFFF, "3.3621e-4932"},
        {__LINE__, 0x0000, 0x0000000000000000, "0"},
        {__LINE__, 0x7FFF, 0x8000000000000000, "+INF"},
        {__LINE__, 0x7FFF, 0x8000000000000001, "+NAN"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(text_of(ftoc::extended_from_bits(row.sign_exponent, row.significand)), row.text)
            << "row at line " << row.line;
}

// The exact scaling reads only limbs it has written: the digits are the
// same whatever an earlier call left on the stack.
TEST(NumberFormat, DigitsDoNotDependOnWhatTheStackHeld)
{
    for (const unsigned char junk : {0xFF, 0x5A}) {
        for (const auto& row : {std::pair<double, const char*>{37.77777777777778, "37.7778"},
                                {double_from_bits(1), "4.94066e-324"},
                                {std::numeric_limits<double>::max(), "1.79769e+308"}}) {
            fill_stack(junk);
            EXPECT_EQ(text_of(row.first), row.second) << "stack filled with 0x" << std::hex << int{junk};
        }
    }
}
