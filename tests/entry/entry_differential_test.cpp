// The entry against an independent reference of its steps (MPFR,
// 64-bit precision, the extended exponent range) on generated entries:
// every double and long double result compared bit for bit, with the
// stream state and where the scan stopped. No entry may raise overflow,
// division by zero or an invalid operation on the way.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mpfr.h>
#include <random>
#include <sstream>
#include <string>

#include "console/entry/number_reader.h"
#include "entry_reference.h"
#include "extended/bit_copy.h"
#include "extended/extended.h"
#include "hex.h"
#include "mpfr_extended.h"
#include "process.h"

namespace {

using ftoc::bits_of;

struct result {
    bool fail, eof;
    std::size_t consumed;
    std::uint64_t value;   // the double extraction's bits
    long double wide;      // the long double extraction's value
    std::string extended;  // the entry's own extended value, unnarrowed
    bool agree;            // both extractions left the same state and position
    bool untouched;        // after a failure, neither destination was written
    int flags;             // overflow, division by zero, invalid raised
};

using support::hex;
using support::hex_extended;

template <typename T>
void read(std::istream& in, T& v)
{
    in >> v;
}

void read(std::istream& in, ftoc::extended& v)
{
    console::extract_extended(in, v);
}

template <typename T>
std::size_t extract(const std::string& text, T& v, std::ios_base::iostate& state)
{
    std::istringstream in(text);
    in.imbue(console::entry_locale());
    read(in, v);
    state = in.rdstate();
    return static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
}

result run_entry(const std::string& text)
{
    const int watched = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
    // NaNs, which no entry stores, to see a failure leave them untouched.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    const long double unset_x = std::numeric_limits<long double>::quiet_NaN();
    const ftoc::extended unset_e = ftoc::from_long_double(unset_x);
    double d = unset;
    long double x = unset_x;
    ftoc::extended e = unset_e;
    std::feclearexcept(FE_ALL_EXCEPT);
    std::ios_base::iostate ds, xs, es;
    const std::size_t consumed = extract(text, d, ds);
    const std::size_t consumed_x = extract(text, x, xs);
    const std::size_t consumed_e = extract(text, e, es);
    const int flags = std::fetestexcept(watched);
    const bool fail = (ds & std::ios_base::failbit) != 0;
    return {fail,
            (ds & std::ios_base::eofbit) != 0,
            consumed,
            bits_of(d),
            x,
            hex_extended(e),
            ds == xs && ds == es && consumed == consumed_x && consumed == consumed_e,
            !fail || (bits_of(d) == bits_of(unset) && hex(x) == hex(unset_x) &&
                      hex_extended(e) == hex_extended(unset_e)),
            flags};
}

// Entries of every shape the steps tell apart; each generator gives one.
class entries {
public:
    explicit entries(std::uint64_t seed) : rng_(seed) {}

    std::string next()
    {
        switch (pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3: return plain();
        case 4:
        case 5: return near_double_halfway();
        case 6:
        case 7: return near_extended_halfway();
        case 8:
        case 9: return exponent_near_limit();
        case 10: return subnormal();
        case 11: return overflowing();
        case 12:
        case 13: return malformed();
        case 14: return long_mantissa();
        case 15: return around_top_of_range();
        default: return plain_with_suffix();
        }
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    std::string digits(int n, bool first_nonzero = false)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + (i == 0 && first_nonzero ? 1 + pick(9) : pick(10)));
        return s;
    }

    std::string sign() { return pick(3) == 0 ? "" : pick(2) ? "-" : "+"; }

    std::string whitespace()
    {
        static const char space[] = "\t\n\v\f\r ";
        std::string s;
        for (int n = pick(4) == 0 ? pick(4) : 0; n > 0; --n)
            s += space[pick(6)];
        return s;
    }

    std::string suffix()
    {
        static const char* const ends[] = {"\n", "", "x", ".", "e", "E+", " 5", ",6", "\xb9", "e-"};
        return ends[pick(10)];
    }

    std::string exponent(int lo, int hi)
    {
        const int e = lo + pick(hi - lo + 1);
        std::string s = pick(2) ? "e" : "E";
        if (e < 0)
            s += "-";
        else if (pick(2))
            s += "+";
        if (pick(8) == 0)
            s += std::string(static_cast<std::size_t>(1 + pick(20)), '0');
        return s + std::to_string(e < 0 ? -e : e);
    }

    std::string plain()
    {
        std::string s =
            whitespace() + sign() + std::string(static_cast<std::size_t>(pick(3) == 0 ? pick(4) : 0), '0');
        const int integer = pick(4) == 0 ? 0 : 1 + pick(20);
        s += digits(integer);
        if (integer == 0 || pick(2))
            s += "." + digits(integer == 0 ? 1 + pick(20) : pick(20));
        if (pick(2))
            s += exponent(-340, 340);
        return s + "\n";
    }

    std::string plain_with_suffix()
    {
        std::string s = plain();
        s.pop_back();
        return s + suffix();
    }

    // A random double's neighbourhood of the halfway point to the next
    // one, where the double rounding of the last steps decides.
    std::string near_double_halfway()
    {
        double d;
        do {
            d = ftoc::double_from_bits(rng_() & 0x7FFFFFFFFFFFFFFF);
        } while (!std::isfinite(d) || d == std::numeric_limits<double>::max());
        // In MPFR, so that every build makes the same entries.
        mpfr_t mid;
        mpfr_init2(mid, 54);
        mpfr_set_d(mid, d, MPFR_RNDN);
        mpfr_nextabove(mid);  // one more bit: halfway to the next double
        char text[128];
        mpfr_snprintf(text, sizeof text, "%.*Re", 14 + pick(30), mid);
        mpfr_clear(mid);
        std::string s = text;
        nudge_last_digit(s);
        return sign() + s + suffix();
    }

    // The same around the extended format's own halfway points, which
    // decide the roundings inside the accumulator.
    std::string near_extended_halfway()
    {
        // A normal extended value, 1.f x 2^k, built in MPFR so that every
        // build makes the same entries.
        support::extended_range range;
        const int e = pick(3) == 0 ? -4940 + pick(9870) : -330 + pick(660);
        const std::uint64_t significand = (std::uint64_t{1} << 63) | (rng_() >> 1);
        mpfr_t m;
        mpfr_init2(m, support::extended_precision + 2);
        mpfr_set_uj(m, significand, MPFR_RNDN);
        mpfr_mul_2si(m, m, static_cast<int>(e * 3.3219) - 63, MPFR_RNDN);
        mpfr_nextabove(m);  // two quarters of a unit at 2 more bits: halfway
        mpfr_nextabove(m);  // to the next extended value
        char text[128];
        mpfr_snprintf(text, sizeof text, "%.*Re", 18 + pick(12), m);
        mpfr_clear(m);
        std::string s = text;
        nudge_last_digit(s);
        return s + "\n";
    }

    void nudge_last_digit(std::string& s)
    {
        const std::size_t e = s.find_first_of("eE");
        const std::size_t last = (e == std::string::npos ? s.size() : e) - 1;
        const int step = pick(3) - 1;
        if (std::isdigit(static_cast<unsigned char>(s[last])))
            s[last] = static_cast<char>('0' + (s[last] - '0' + 10 + step) % 10);
    }

    // The decimal exponents where the steps of the conversion change: very
    // small (-4931, and -7397 after its one step), very large (4932), and
    // the ends of the finite doubles. Reached directly, or through fraction
    // zeros or integer zeros that the exponent part makes up for, or through
    // an exponent part with leading zeros; and exponent parts of 20 to 30
    // digits, which only an exact count of them gets right.
    std::string exponent_near_limit()
    {
        static const int limits[] = {-4931, -4932, -4951, -4970, -7397, -7416, 4932, 4913, 308, -324};
        const std::string significant = digits(1 + pick(20), true);
        long long e = limits[pick(10)] - 30 + pick(61);
        std::string mantissa = significant;
        switch (pick(4)) {
        case 0: {
            const int zeros = pick(1200);
            mantissa = "0." + std::string(static_cast<std::size_t>(zeros), '0') + significant;
            e += zeros + static_cast<long long>(significant.size());
            break;
        }
        case 1: {
            const int zeros = pick(1200);
            mantissa += std::string(static_cast<std::size_t>(zeros), '0');
            e -= zeros;
            break;
        }
        default: break;
        }
        std::string s = sign() + mantissa + (e < 0 ? "e-" : pick(2) ? "e+" : "e");
        if (pick(4) == 0)
            s += std::string(static_cast<std::size_t>(1 + pick(30)), '0');
        if (pick(8) == 0)
            s += digits(20 + pick(11), true);
        else
            s += std::to_string(e < 0 ? -e : e);
        return s + "\n";
    }

    std::string subnormal()
    {
        const bool extended = pick(2);
        const int e = extended ? -4951 + pick(20) : -324 + pick(17);
        return sign() + digits(1 + pick(18), true) + "." + digits(pick(20)) + "e" +
               std::to_string(e - 18 + pick(3)) + "\n";
    }

    std::string overflowing()
    {
        static const char* const tops[] = {"1.7976931348623157e308",
                                           "1.7976931348623158e308",
                                           "1.79769313486231580793728971405301e308",
                                           "1.797693134862315807e308",
                                           "1.18973149535723176502e4932",
                                           "1.18973149535723176508e4932"};
        std::string s = tops[pick(6)];
        nudge_last_digit(s);
        if (pick(2))
            s = digits(1 + pick(3), true) + "e" + std::to_string(308 + pick(4700));
        return sign() + s + suffix();
    }

    // Mantissas of hundreds to thousands of digits, some beyond the
    // accumulator's range, some with long runs of zeros.
    std::string long_mantissa()
    {
        const int n = 100 + pick(5800);
        std::string s = sign();
        switch (pick(5)) {
        case 0: s += digits(n, true); break;
        case 1: s += digits(1 + pick(30), true) + "." + digits(n); break;
        case 2: s += "0." + std::string(static_cast<std::size_t>(n), '0') + digits(1 + pick(20), true); break;
        case 3: s += "1" + std::string(static_cast<std::size_t>(n), '0'); break;
        default:
            s += std::string(static_cast<std::size_t>(pick(50)), '0') + digits(n, true) + "." +
                 digits(pick(40));
            break;
        }
        if (pick(2))
            s += exponent(-9000, 9000);
        return s + suffix();
    }

    // The digits of the largest finite extended value with a random tail:
    // mantissas whose accumulator ends next to the top of the range, with
    // or without an exponent bringing them back.
    std::string around_top_of_range()
    {
        static const std::string top = "118973149535723176502126385303097020804713191819";
        std::string s = top.substr(0, static_cast<std::size_t>(15 + pick(20)));
        s += digits(4933 - static_cast<int>(s.size()) + pick(3) - 1);
        nudge_last_digit(s);
        if (pick(2))
            s += "e-" + std::to_string(4900 + pick(40));
        else if (pick(2))
            s = s.substr(0, 1) + "." + s.substr(1) + "e" + std::to_string(4931 + pick(3));
        return s + "\n";
    }

    // Short strings from the characters the scan tells apart.
    std::string malformed()
    {
        static const char alphabet[] = "0123456789+-.eE \n\tx,\xa0";
        std::string s;
        for (int n = pick(12); n > 0; --n)
            s += alphabet[pick(static_cast<int>(sizeof alphabet - 1))];
        return s;
    }

    std::mt19937_64 rng_;
};

}  // namespace

// The entries in shards that run side by side, each its own sequence.
constexpr int shards = 8;

class EntryDifferential : public ::testing::TestWithParam<int> {};

TEST_P(EntryDifferential, AgreesWithReferenceOnGeneratedEntries)
{
    entries gen(20261222 + static_cast<std::uint64_t>(GetParam()));
    int mismatches = 0;
    for (int i = 0; i < 100000 / shards && mismatches < 10; ++i) {
        const std::string text = gen.next();
        const result got = run_entry(text);
        const support::entry_outcome want = support::reference_entry(text);

        const std::string shown = support::escaped(
            text.size() <= 100 ? text
                               : text.substr(0, 80) + "... (" + std::to_string(text.size()) + " bytes)");
        bool same = got.fail == want.fail && got.eof == want.eof && got.consumed == want.consumed;
        // The long double extraction is the extended value rounded to
        // long double, as MPFR rounds it; where long double is narrower
        // it differs from the extended value itself.
        const std::string want_extended = hex(want.sign_exponent, want.significand);
        if (!want.fail)
            same = same && got.value == bits_of(want.value) && got.extended == want_extended &&
                   hex(got.wide) == hex(want.extended);
        same = same && got.agree && got.untouched && got.flags == 0;
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "entry " << i << ": " << shown << "\n  got  fail " << got.fail << " eof "
                          << got.eof << " consumed " << got.consumed << " double " << hex(got.value)
                          << " extended " << got.extended << " long double " << hex(got.wide) << " agree "
                          << got.agree << " untouched " << got.untouched << " flags " << got.flags
                          << "\n  want fail " << want.fail << " eof " << want.eof << " consumed "
                          << want.consumed << " double " << hex(bits_of(want.value)) << " extended "
                          << want_extended << " long double " << hex(want.extended);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, EntryDifferential, ::testing::Range(0, shards));
