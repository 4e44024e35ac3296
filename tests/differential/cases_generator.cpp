// The differential's cases: COUNT entries (default 100000), one per line,
// the same on every run. A fixed list of edge cases comes first, then
// entries drawn from a seeded generator of its own (the standard
// distributions may differ between libraries): integers, fractions,
// exponents, binary64 values printed in many ways, the midpoints between
// neighbouring doubles that an extended rounding followed by a binary64
// one can miss, binary64's and the extended format's limits and
// subnormals, very long digit strings, and malformed entries. The entry
// tests' long entries, of up to a million digits, follow the fixed list. No
// case holds a LF; CR and the other whitespace occur.
//
//   cases_generator [COUNT] > cases
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "extended/bit_copy.h"
#include "long_entries.h"

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the midpoints between doubles are printed through a long double of 64 bits or more");

namespace {

const char* const fixed_cases[] = {
    // clang-format off
    "98.6", "212", "32", "-40", "0", "-0", "+0", "0.0", "-0.0", "00000", "1e0", "-459.67",
    "", " ", "\t", "+", "-", ".", "+.", "-.", "e", "e5", ".e5", "1e", "1e+", "1e-", "1E", "1e+-5",
    "--1", "+-1", "-+1", "++1", "1.2.3", "1..2", "..1", "1.", ".5", "-.5", "+.5e1", "5.e-1",
    "abc", "0x10", "0X1p3", "inf", "-inf", "INF", "nan", "NaN", "infinity", "1,5", "1 000",
    " \t\v\f\r98.6", "98.6\r", "98.6 ", "98.6abc", "12e3x", "1e5.5", "\xc2\xa0\x35", "\xef\xbc\x95",
    "1e2147483647", "1e2147483648", "1e-2147483648", "1e99999999999999999999", "1e-99999999999999999999",
    "0e99999999999999999999", "0.0000000000000000000000000000000000001e37",
    // binary64's limits: largest, the overflow threshold and just above and below it
    "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807937289714053e308",
    "1.797693134862315807937289714052e308", "1.797693134862315807937289714054e308", "1.8e308",
    "-1.7976931348623157e308", "-1.797693134862315807937289714053e308", "-1e309",
    // the smallest normal, the largest subnormal, the smallest subnormal and half of it
    "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324",
    "2.4703282292062327e-324", "2.4703282292062328e-324", "2.4703282292062327208828439643e-324",
    "1e-324", "3e-324", "-4.9406564584124654e-324",
    // the extended format's limits
    "1.18973149535723176502e4932", "1.18973149535723176508e4932", "1.2e4932", "1e4933", "-1e4933",
    "3.36210314311209350626e-4932", "3.6451995318824746025e-4951", "1.8225997659412373012e-4951",
    "1.8225997659412373013e-4951", "5.4677992978237119038e-4951", "1e-4951", "1e-4952", "-1e-5000",
    // results that round near a binary64 tie
    "9007199254740993", "9007199254740993.0000000000000000001", "9007199254740992.9999999999999999999",
    "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203124",
    "1.00000000000000011102230246251565404236316680908203126",
    // clang-format on
};

// splitmix64: small, fast, and its sequence is fixed by its definition.
class random_bits {
public:
    explicit random_bits(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n small.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

std::string digits(random_bits& r, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>('0' + r.below(10));
    return s;
}

std::string sign(random_bits& r)
{
    const int k = r.below(10);
    return k < 3 ? "-" : k == 3 ? "+" : "";
}

std::string exponent(random_bits& r, int magnitude)
{
    std::string s = r.chance(50) ? "e" : "E";
    const int e = r.below(2 * magnitude + 1) - magnitude;
    if (e < 0)
        s += '-';
    else if (r.chance(30))
        s += '+';
    if (r.chance(10))
        s += std::string(static_cast<std::size_t>(r.below(4)), '0');
    return s + std::to_string(e < 0 ? -e : e);
}

std::string printed(const char* format, int precision, long double x)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, precision, x);
    return text;
}

// A binary64 value: ordinary sizes most often, any exponent sometimes.
double some_double(random_bits& r)
{
    switch (r.below(4)) {
    case 0: return ftoc::double_from_bits(r.next());
    case 1:  // subnormal
        return ftoc::double_from_bits((r.next() & 0x800FFFFFFFFFFFFF));
    default: {  // magnitudes from 2^-40 to 2^40
        const std::uint64_t field = static_cast<std::uint64_t>(1023 - 40 + r.below(81));
        return ftoc::double_from_bits((r.next() & 0x800FFFFFFFFFFFFF) | field << 52);
    }
    }
}

std::string double_text(random_bits& r, double d)
{
    if (!std::isfinite(d))
        d = 1.0;
    const long double x = d;
    switch (r.below(4)) {
    case 0: return printed("%.*Lg", 1 + r.below(17), x);
    case 1: return printed("%.*Le", r.below(25), x);
    case 2: return printed("%.*LE", 16, x);
    default:
        return std::fabs(d) < 1e30 && std::fabs(d) > 1e-30 ? printed("%.*Lf", r.below(40), x)
                                                           : printed("%.*Lg", 17, x);
    }
}

// Halfway between a double and its neighbour away from zero, printed with
// enough digits that the entry rounds to the midpoint in 64 bits (then to
// even in binary64), or with all of them, or nudged just off it.
std::string midpoint_text(random_bits& r)
{
    double d = some_double(r);
    if (!std::isfinite(d) || std::fabs(d) == std::numeric_limits<double>::max())
        d = 1.5;
    const double next = std::nextafter(d, d < 0 ? -INFINITY : INFINITY);
    const long double mid = static_cast<long double>(d) + (static_cast<long double>(next) - d) / 2;
    static const int precisions[] = {16, 17, 18, 19, 20, 21, 22, 24, 26, 30, 40, 60, 120, 800};
    std::string s = printed("%.*Le", precisions[r.below(sizeof precisions / sizeof *precisions)], mid);
    std::string::size_type e = s.find('e');
    switch (r.below(4)) {
    case 0:  // just above the midpoint's decimal digits
        s.insert(e, "0000000000001");
        break;
    case 1:  // just below: the last digit one less, if it is not a zero
        if (s[e - 1] > '0')
            --s[e - 1];
        break;
    default: break;
    }
    return s;
}

std::string integer_text(random_bits& r)
{
    const int length = r.chance(80) ? 1 + r.below(6) : 1 + r.below(30);
    std::string s = sign(r);
    if (r.chance(10))
        s += std::string(static_cast<std::size_t>(1 + r.below(5)), '0');
    return s + digits(r, length);
}

std::string fraction_text(random_bits& r)
{
    std::string s = sign(r);
    const int whole = r.below(8);
    const int fraction = r.below(25);
    s += digits(r, whole);
    s += '.';
    s += digits(r, fraction);
    if (whole + fraction == 0)
        s += '5';
    return s;
}

std::string exponent_text(random_bits& r)
{
    std::string s = sign(r) + digits(r, 1 + r.below(20));
    if (r.chance(50))
        s.insert(s.size() - static_cast<std::size_t>(r.below(static_cast<int>(s.size()) > 1 ? 2 : 1)), ".");
    return s + exponent(r, r.chance(50) ? 400 : 5200);
}

// Hundreds or thousands of digits: exact accumulation and its sticky end.
std::string long_text(random_bits& r)
{
    std::string s = sign(r);
    switch (r.below(3)) {
    case 0: s += digits(r, 100 + r.below(2000)); break;
    case 1:
        s += "0." + std::string(static_cast<std::size_t>(r.below(400)), '0') + digits(r, 1 + r.below(800));
        break;
    default:
        s += "1" + std::string(static_cast<std::size_t>(r.below(1500)), '0') + (r.chance(50) ? "1" : "");
        s += exponent(r, 5000);
        break;
    }
    return s;
}

// Around a limit of either format: its digits, a few changed at the end.
std::string limit_text(random_bits& r)
{
    static const char* const limits[] = {
        "1.797693134862315807937289714053034150799", "2.225073858507201136057409796709131975934",
        "4.940656458412465441765687928682213723650", "2.470328229206232720882843964341106861825",
        "1.189731495357231765021263853030970205169", "3.362103143112093506262677817321752602598",
        "3.645199531882474602528405933619419816399", "1.822599765941237301264202966809709908199",
    };
    static const char* const exponents[] = {"e308",  "e-308",  "e-324",  "e-324",
                                            "e4932", "e-4932", "e-4951", "e-4951"};
    const int k = r.below(8);
    std::string s = sign(r) + limits[k];
    s.resize(s.size() - static_cast<std::size_t>(r.below(22)));
    if (r.chance(50))
        s += digits(r, r.below(6));
    return s + exponents[k];
}

std::string malformed_text(random_bits& r)
{
    static const char alphabet[] = "0123456789.+-eE \t\r\v\fx,";
    std::string s;
    const int length = r.below(12);
    for (int i = 0; i < length; ++i)
        s += alphabet[r.below(sizeof alphabet - 1)];
    return s;
}

// Whitespace before, and something after, now and then.
std::string dressed(random_bits& r, std::string s)
{
    static const char* const before[] = {" ", "\t", "  \t", "\v", "\f", "\r", "\r \f"};
    static const char* const after[] = {" ", "\r", "x", "e", "e+", ".", "5", "\t12", "-", ";"};
    if (r.chance(8))
        s = before[r.below(7)] + s;
    if (r.chance(8))
        s += after[r.below(10)];
    return s;
}

std::string random_case(random_bits& r)
{
    switch (r.below(20)) {
    case 0:
    case 1:
    case 2: return integer_text(r);
    case 3:
    case 4:
    case 5: return fraction_text(r);
    case 6:
    case 7:
    case 8: return exponent_text(r);
    case 9:
    case 10:
    case 11: return double_text(r, some_double(r));
    case 12:
    case 13:
    case 14: return midpoint_text(r);
    case 15:
    case 16: return limit_text(r);
    case 17: return r.chance(10) ? long_text(r) : integer_text(r);
    default: return malformed_text(r);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    long count = 100000;
    if (argc > 2 || (argc == 2 && (count = std::strtol(argv[1], nullptr, 10)) <= 0)) {
        std::fputs("usage: cases_generator [COUNT]\n", stderr);
        return 2;
    }
    long written = 0;
    for (const char* c : fixed_cases) {
        if (written++ == count)
            return 0;
        std::printf("%s\n", c);
    }
    for (const support::long_entry& e : support::long_entries()) {
        if (written++ == count)
            return 0;
        std::fwrite(e.text.data(), 1, e.text.size(), stdout);
        std::fputc('\n', stdout);
    }
    random_bits r(0x66746F63);
    for (; written < count; ++written) {
        const std::string s = dressed(r, random_case(r));
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
