// soft_extended must agree bit for bit with the native x87 long double.
// Operands come from a deterministic generator biased towards the places
// where rounding, underflow, overflow and NaN rules are easy to get wrong,
// and include every kind of encoding the unit does not expect.
#include "extended/bit_copy.h"
#include "extended/soft_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace {

using ftoc::soft_extended;

// Every test compares with the native 80-bit format; elsewhere they skip.
#ifdef FTOC_LONG_DOUBLE_IS_X87
constexpr bool native_is_x87 = true;
#else
constexpr bool native_is_x87 = false;
#endif

using ftoc::bits_of;
using ftoc::layout::exponent_bias;
using ftoc::layout::exponent_mask;
using ftoc::layout::integer_bit;
using ftoc::layout::quiet_bit;
constexpr int max_finite_field = exponent_mask - 1;  // the biased exponent of the largest finite values
constexpr std::uint64_t all_ones = ~std::uint64_t{0};
constexpr int trials = 1000000;
constexpr int non_canonical_trials = 50000;
constexpr std::uint64_t seed = 20240611;

// ---- native bridge -----------------------------------------------------------

#ifdef FTOC_LONG_DOUBLE_IS_X87
// Through a volatile, so that the compiler never folds an operation on a
// constant pattern in place of the unit: its own arithmetic need not know
// the encodings the unit rejects.
long double to_native(soft_extended x)
{
    const volatile long double v = ftoc::x87_from_fields(x.sign_exponent(), x.significand());
    return v;
}
soft_extended from_native(long double x)
{
    return soft_extended::from_bits(ftoc::x87_sign_exponent(x), ftoc::x87_significand(x));
}
#else
// Never reached: the comparisons with the native format skip first.
long double to_native(soft_extended)
{
    return 0;
}
soft_extended from_native(long double)
{
    return {};
}
#endif

std::string hex(soft_extended x)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04x:%016llx", x.sign_exponent(),
                  static_cast<unsigned long long>(x.significand()));
    return buf;
}

std::string hex(double d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits_of(d)));
    return buf;
}

// A result reduced to what must match: an 80-bit pattern, a double's bits or a truth value.
struct outcome {
    enum { extended, binary64, truth } kind;
    std::uint64_t bits;
    std::uint16_t sign_exponent;
    friend bool operator==(const outcome& a, const outcome& b)
    {
        return a.kind == b.kind && a.bits == b.bits && a.sign_exponent == b.sign_exponent;
    }
};
outcome of(soft_extended x)
{
    return {outcome::extended, x.significand(), x.sign_exponent()};
}
outcome of(long double x)
{
    return of(from_native(x));
}
outcome of(double d)
{
    return {outcome::binary64, bits_of(d), 0};
}
outcome of(bool b)
{
    return {outcome::truth, b, 0};
}

std::string show(const outcome& o)
{
    switch (o.kind) {
    case outcome::extended: return hex(soft_extended::from_bits(o.sign_exponent, o.bits));
    case outcome::binary64: return hex(ftoc::double_from_bits(o.bits));
    default: return o.bits ? "true" : "false";
    }
}

// Empty when soft and native agree; otherwise what to report. The operands
// are only formatted on a mismatch.
template <class Describe>
std::string mismatch(Describe describe, const outcome& soft, const outcome& native)
{
    if (soft == native)
        return {};
    return describe() + ": soft " + show(soft) + ", native " + show(native);
}

// Reports mismatches, and stops the loop after a handful rather than flooding.
class failure_log {
public:
    bool keep_going(const std::string& message)
    {
        if (message.empty())
            return true;
        ADD_FAILURE() << message;
        return --left_ > 0;
    }

private:
    int left_ = 5;
};

// ---- operand generator -------------------------------------------------------

soft_extended make(bool neg, int field, std::uint64_t sig)
{
    return soft_extended::from_bits(static_cast<std::uint16_t>((neg ? ftoc::layout::sign_bit : 0) | field),
                                    sig);
}
int field_of(soft_extended x)
{
    return x.sign_exponent() & exponent_mask;
}

// A finite value sig * 2^(field - exponent_bias - 63) for any field; below the normal
// range it is denormalised (truncating), above it the exponent saturates.
// Only valid encodings come out.
soft_extended finite(bool neg, int field, std::uint64_t sig)
{
    sig |= integer_bit;
    if (field > max_finite_field)
        return make(neg, max_finite_field, sig);
    if (field >= 1)
        return make(neg, field, sig);
    const int shift = 1 - field;
    return make(neg, 0, shift >= 64 ? 0 : sig >> shift);
}

// The neighbouring value one ulp larger or smaller in magnitude, across
// binade boundaries and the denormal/normal border; specials stay put.
soft_extended step(soft_extended x, bool up)
{
    int field = field_of(x);
    std::uint64_t sig = x.significand();
    const bool neg = x.sign_exponent() >> 15;
    if (field == exponent_mask)
        return x;
    if (up) {
        if (field == max_finite_field && sig == all_ones)
            return x;
        if (sig == all_ones) {
            ++field;
            sig = integer_bit;
        } else if (field == 0 && sig == integer_bit - 1) {
            field = 1;
            sig = integer_bit;
        } else {
            ++sig;
        }
    } else {
        if (field == 0 && sig == 0)
            return x;
        if (field >= 1 && sig == integer_bit) {
            --field;
            sig = field != 0 ? all_ones : integer_bit - 1;
        } else {
            --sig;
        }
    }
    return make(neg, field, sig);
}

class operand_source {
public:
    explicit operand_source(std::uint64_t s) : rng_(s) {}

    std::uint64_t bits() { return rng_(); }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool coin() { return rng_() & 1; }

    // Significands shaped to make rounding decisions interesting.
    std::uint64_t significand()
    {
        switch (below(4)) {
        case 0: return bits() | integer_bit;
        case 1:
            return (bits() | integer_bit) &
                   ~(all_ones >> (1 + below(12)));  // few significant bits: exact results and ties
        case 2: return integer_bit + static_cast<std::uint64_t>(below(4));  // just above a power of two
        default: return all_ones - static_cast<std::uint64_t>(below(4));    // just below one
        }
    }

    soft_extended nan(bool neg)
    {
        const std::uint64_t payload = bits() >> (2 + below(62));
        if (coin())
            return make(neg, exponent_mask, integer_bit | quiet_bit | payload);
        return make(neg, exponent_mask, integer_bit | (payload != 0 ? payload : 1));  // signalling
    }

    soft_extended value()
    {
        const bool neg = coin();
        switch (below(12)) {
        case 0:
        case 1: return finite(neg, 1 + below(max_finite_field), bits());  // normal, whole range
        case 2:
        case 3:
            return finite(neg, exponent_bias - 70 + below(141), significand());  // near 1, operands overlap
        case 4: return finite(neg, 3 - below(70), significand());  // denormals, smallest normals
        case 5: return finite(neg, max_finite_field - below(3), significand());  // near overflow
        case 6: return make(neg, 0, 0);
        case 7: return make(neg, exponent_mask, integer_bit);  // infinity
        case 8: return nan(neg);
        default: return finite(neg, 1 + below(max_finite_field), significand());
        }
    }

    std::pair<soft_extended, soft_extended> pair()
    {
        soft_extended a = value();
        soft_extended b;
        const int ea = field_of(a);
        switch (below(9)) {
        case 0:
        case 1: b = value(); break;
        case 2:  // overlapping significands: sums and differences land on or next to ties
            b = finite(coin(), ea - 70 + below(141), significand());
            break;
        case 3: {  // cancellation: -a (or a, for subtraction) moved by a few ulp
            b = coin() ? -a : a;
            const bool up = coin();
            for (int k = below(4); k > 0; --k)
                b = step(b, up);
            break;
        }
        case 4: b = coin() ? a : -a; break;  // x - x, +0 == -0, equal NaN significands
        case 5:
        case 6: {  // product or quotient exponent near the bottom, or the top, of the range
            const int target = case_bottom_or_top(below(2) == 0);
            b = finite(coin(), coin() ? target - ea + exponent_bias : ea - target + exponent_bias,
                       significand());
            break;
        }
        case 7: {  // dividend a rounded product: the quotient sits within an ulp of a short value
            const soft_extended c = finite(coin(), exponent_bias - 40 + below(81), significand());
            b = value();
            a = from_native(to_native(b) * to_native(c));
            break;
        }
        default: b = finite(coin(), ea - 70 + below(141), bits()); break;
        }
        if (coin())
            std::swap(a, b);
        return {a, b};
    }

    // Encodings the unit does not expect, each kind all over its range:
    // unnormals (a nonzero field, the integer bit clear, zero significands
    // too), pseudo-infinity, pseudo-NaNs, and pseudo-denormals (field 0,
    // integer bit set).
    soft_extended non_canonical()
    {
        const bool neg = coin();
        const std::uint64_t below_integer_bit = (bits() >> 1) >> below(64);
        switch (below(4)) {
        case 0: {
            const int fields[] = {1 + below(max_finite_field), 1 + below(3), exponent_bias - 2 + below(5),
                                  max_finite_field - below(3)};
            return make(neg, fields[below(4)], below_integer_bit);
        }
        case 1: return make(neg, exponent_mask, 0);  // pseudo-infinity
        case 2:
            return make(neg, exponent_mask, below_integer_bit != 0 ? below_integer_bit : 1);  // pseudo-NaN
        default: return make(neg, 0, integer_bit | below_integer_bit);  // pseudo-denormal
        }
    }

    // At least one operand non-canonical; the other often a value a
    // pseudo-denormal meets in arithmetic (denormals, the smallest normals,
    // its own canonical twin and the values next to it).
    std::pair<soft_extended, soft_extended> non_canonical_pair()
    {
        const soft_extended a = non_canonical();
        soft_extended b;
        switch (below(5)) {
        case 0: b = non_canonical(); break;
        case 1: b = finite(coin(), 3 - below(70), significand()); break;
        case 2: {
            b = make(coin(), field_of(a) == 0 ? 1 : field_of(a), a.significand());
            const bool up = coin();
            for (int k = below(3); k > 0; --k)
                b = step(b, up);
            break;
        }
        default: b = value(); break;
        }
        if (coin())
            return {b, a};
        return {a, b};
    }

    double any_double()
    {
        std::uint64_t b = 0;
        switch (below(6)) {
        case 0:
        case 1: b = bits(); break;                      // every class, mostly normal
        case 2: b = bits() >> (12 + below(52)); break;  // subnormals and zero
        case 3:                                         // NaNs of both kinds, infinity
            b = (std::uint64_t{0x7FF} << 52) | (bits() >> (12 + below(52))) |
                (coin() ? std::uint64_t{1} << 51 : 0);
            break;
        case 4:
            b = (static_cast<std::uint64_t>(1 + below(2)) << 52) + (bits() >> (12 + below(52)));
            break;  // smallest normals
        default: b = (static_cast<std::uint64_t>(0x7FE - below(2)) << 52) | (bits() >> 12); break;  // largest
        }
        b |= coin() ? std::uint64_t{1} << 63 : 0;  // the sign
        return ftoc::double_from_bits(b);
    }

    // Extended values whose narrowing is a close call: at or next to a
    // halfway point between doubles, in the subnormal range, at overflow.
    soft_extended narrowing_operand()
    {
        const bool neg = coin();
        switch (below(4)) {
        case 0: return value();
        case 1: return at_double_rounding_point(neg, -1022 - 70 + below(1022 + 70 + 1025), coin() && coin());
        case 2: return at_double_rounding_point(neg, -1022 - 66 + below(67), coin() && coin());
        default: return at_double_rounding_point(neg, 1023 + below(2), coin());
        }
    }

private:
    int case_bottom_or_top(bool bottom) { return bottom ? 5 - below(75) : max_finite_field - 3 + below(6); }

    // Unbiased exponent e; the bits narrowing drops are set to half an ulp of
    // the double, one unit either side, zero or random.
    soft_extended at_double_rounding_point(bool neg, int e, bool kept_all_ones)
    {
        int dropped = e >= -1022 ? 11 : 11 + (-1022 - e);
        if (dropped > 64)
            dropped = 64;
        const std::uint64_t low_mask = dropped == 64 ? all_ones : (std::uint64_t{1} << dropped) - 1;
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        std::uint64_t low = 0;
        switch (below(5)) {
        case 0: low = half; break;
        case 1: low = half - 1; break;
        case 2: low = half + 1; break;
        case 3: low = 0; break;
        default: low = bits(); break;
        }
        std::uint64_t sig = kept_all_ones ? all_ones : bits();
        sig = (sig & ~low_mask) | (low & low_mask);
        return finite(neg, e + exponent_bias, sig);
    }

    std::mt19937_64 rng_;
};

// ---- fixtures ----------------------------------------------------------------

class NativeX87 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!native_is_x87)
            GTEST_SKIP() << "long double is not the x87 80-bit format here";
    }
};

struct binary_op {
    const char* name;
    outcome (*soft)(soft_extended, soft_extended);
    outcome (*native)(long double, long double);
};

const binary_op binary_ops[] = {
    {"add", [](soft_extended a, soft_extended b) { return of(a + b); },
     [](long double a, long double b) { return of(a + b); }},
    {"sub", [](soft_extended a, soft_extended b) { return of(a - b); },
     [](long double a, long double b) { return of(a - b); }},
    {"mul", [](soft_extended a, soft_extended b) { return of(a * b); },
     [](long double a, long double b) { return of(a * b); }},
    {"div", [](soft_extended a, soft_extended b) { return of(a / b); },
     [](long double a, long double b) { return of(a / b); }},
    {"eq", [](soft_extended a, soft_extended b) { return of(a == b); },
     [](long double a, long double b) { return of(a == b); }},
    {"ne", [](soft_extended a, soft_extended b) { return of(a != b); },
     [](long double a, long double b) { return of(a != b); }},
    {"lt", [](soft_extended a, soft_extended b) { return of(a < b); },
     [](long double a, long double b) { return of(a < b); }},
    {"le", [](soft_extended a, soft_extended b) { return of(a <= b); },
     [](long double a, long double b) { return of(a <= b); }},
    {"gt", [](soft_extended a, soft_extended b) { return of(a > b); },
     [](long double a, long double b) { return of(a > b); }},
    {"ge", [](soft_extended a, soft_extended b) { return of(a >= b); },
     [](long double a, long double b) { return of(a >= b); }},
};

void PrintTo(const binary_op& op, std::ostream* os)
{
    *os << op.name;
}

std::string check(const binary_op& op, soft_extended a, soft_extended b)
{
    return mismatch([&] { return std::string(op.name) + "(" + hex(a) + ", " + hex(b) + ")"; }, op.soft(a, b),
                    op.native(to_native(a), to_native(b)));
}

class BinaryOp : public NativeX87, public ::testing::WithParamInterface<binary_op> {};

TEST_P(BinaryOp, MatchesNativeOnRandomOperands)
{
    operand_source src(seed);
    failure_log log;
    for (int i = 0; i < trials; ++i) {
        const auto [a, b] = src.pair();
        if (!log.keep_going(check(GetParam(), a, b)))
            break;
    }
}

// Every pairing of the boundary values of each class, both signs.
TEST_P(BinaryOp, MatchesNativeOnSpecialValueGrid)
{
    const std::pair<int, std::uint64_t> magnitudes[] = {
        // clang-format off
        {0, 0},                   // zero
        {0, 1},                   // smallest denormal
        {0, integer_bit - 1},             // largest denormal
        {1, integer_bit},                 // smallest normal
        {1, all_ones},
        {exponent_bias, integer_bit},              // 1
        {exponent_bias, integer_bit | 1},          // 1 + ulp
        {exponent_bias + 1, integer_bit | (integer_bit >> 1)},  // 3
        {max_finite_field, all_ones},  // largest finite
        {exponent_mask, integer_bit},            // infinity
        {exponent_mask, integer_bit | quiet_bit},    // the default NaN's magnitude
        {exponent_mask, integer_bit | quiet_bit | 1},
        {exponent_mask, integer_bit | 1},        // signalling NaNs
        {exponent_mask, integer_bit | (quiet_bit - 1)},
        // clang-format on
    };
    failure_log log;
    for (const auto& [fa, sa] : magnitudes) {
        for (const auto& [fb, sb] : magnitudes) {
            for (int signs = 0; signs < 4; ++signs) {
                if (!log.keep_going(check(GetParam(), make(signs & 1, fa, sa), make(signs & 2, fb, sb))))
                    return;
            }
        }
    }
}

// Encodings the unit does not expect, mixed with canonical ones.
TEST_P(BinaryOp, MatchesNativeOnNonCanonicalOperands)
{
    operand_source src(seed);
    failure_log log;
    for (int i = 0; i < non_canonical_trials; ++i) {
        const auto [a, b] = src.non_canonical_pair();
        if (!log.keep_going(check(GetParam(), a, b)))
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, BinaryOp, ::testing::ValuesIn(binary_ops),
                         [](const ::testing::TestParamInfo<binary_op>& info) { return info.param.name; });

// ---- encodings the unit does not expect, pinned -------------------------------
//
// The unit rejects a nonzero exponent field with the integer bit clear
// (unnormals, pseudo-infinity, pseudo-NaNs) as an invalid operand, before
// any NaN rule: the result is the default NaN, negative, and comparisons are
// unordered. A pseudo-denormal (field 0, integer bit set) is read as the
// value it encodes, and results come out canonical. The bits are pinned so
// that every build checks them; where long double is the x87 format, the
// unit checks the pins.

enum relation { less, equal, greater, unordered };

constexpr const char* default_nan = "ffff:c000000000000000";
constexpr const char* default_nan_double = "fff8000000000000";

struct pinned_row {
    int line;
    const char* kind;  // of the operand the row is about
    std::uint16_t a_sign_exponent;
    std::uint64_t a_significand;
    std::uint16_t b_sign_exponent;
    std::uint64_t b_significand;
    const char *sum, *difference, *product, *quotient;
    relation a_to_b;
    const char *a_double, *b_double;
};

const pinned_row pinned_rows[] = {
    // clang-format off
    // the division that trapped on one path
    {__LINE__, "unnormal", 0x3FFF, 0x8000000000000000, 0x0001, 0x0000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, "3ff0000000000000", default_nan_double},
    // the division the two paths disagreed on
    {__LINE__, "unnormal", 0x3FFF, 0x8000000000000000, 0x3FFF, 0x4000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, "3ff0000000000000", default_nan_double},
    // narrowed to 3FF0000000000800 before
    {__LINE__, "unnormal", 0x4000, 0x00000000003FFFFF, 0x3FFF, 0x8000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "3ff0000000000000"},
    // zero times it, either way round: no quick zero
    {__LINE__, "unnormal", 0xBFFE, 0x4000000000000000, 0x0000, 0x0000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "0000000000000000"},
    {__LINE__, "unnormal", 0x8000, 0x0000000000000000, 0x3FFE, 0x4000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, "8000000000000000", default_nan_double},
    // rejected before the NaN rules
    {__LINE__, "unnormal", 0x4000, 0x4000000000000000, 0x7FFF, 0x9F353EA6F0FFA47F,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "7ffbe6a7d4de1ff4"},
    // no infinity rule either
    {__LINE__, "unnormal", 0xC000, 0x7FFFFFFFFFFFFFFF, 0xFFFF, 0x8000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "fff0000000000000"},
    {__LINE__, "pseudo-infinity", 0x7FFF, 0x0000000000000000, 0x3FFF, 0x8000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "3ff0000000000000"},
    {__LINE__, "pseudo-infinity", 0xFFFF, 0x0000000000000000, 0x7FFF, 0x8000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "7ff0000000000000"},
    // zero times it
    {__LINE__, "pseudo-infinity", 0x0000, 0x0000000000000000, 0x7FFF, 0x0000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, "0000000000000000", default_nan_double},
    // beside a signalling NaN
    {__LINE__, "pseudo-NaN", 0xFFFF, 0x0000000000400000, 0x7FFF, 0x9F353EA6F0FFA47F,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "7ffbe6a7d4de1ff4"},
    // beside a quiet NaN
    {__LINE__, "pseudo-NaN", 0x7FFF, 0x4000000000000001, 0x7FFF, 0xC000000000000123,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "7ff8000000000000"},
    {__LINE__, "pseudo-NaN", 0x7FFF, 0x7FFFFFFFFFFFFFFF, 0x3FFF, 0x8000000000000000,
     default_nan, default_nan, default_nan, default_nan, unordered, default_nan_double, "3ff0000000000000"},
    // equal to its canonical twin
    {__LINE__, "pseudo-denormal", 0x8000, 0x8000000000000400, 0x8001, 0x8000000000000400,
     "8002:8000000000000400", "0000:0000000000000000", "0000:0000000000000000", "3fff:8000000000000000",
     equal, "8000000000000000", "8000000000000000"},
    // plus zero comes out canonical
    {__LINE__, "pseudo-denormal", 0x0000, 0xC000000000000000, 0x0000, 0x0000000000000000,
     "0001:c000000000000000", "0001:c000000000000000", "0000:0000000000000000", "7fff:8000000000000000",
     greater, "0000000000000000", "0000000000000000"},
    {__LINE__, "pseudo-denormal", 0x0000, 0xC000000000000000, 0x0000, 0xC000000000000000,
     "0002:c000000000000000", "0000:0000000000000000", "0000:0000000000000000", "3fff:8000000000000000",
     equal, "0000000000000000", "0000000000000000"},
    // beside a denormal
    {__LINE__, "pseudo-denormal", 0x8000, 0x8000000000000400, 0x0000, 0x0000000000000123,
     "8001:80000000000002dd", "8001:8000000000000523", "8000:0000000000000000", "c035:e135a9c97500e83f",
     less, "8000000000000000", "0000000000000000"},
    {__LINE__, "pseudo-denormal", 0x0000, 0xC000000000000000, 0x3FFF, 0x8000000000000000,
     "3fff:8000000000000000", "bfff:8000000000000000", "0001:c000000000000000", "0001:c000000000000000",
     less, "0000000000000000", "3ff0000000000000"},
    {__LINE__, "pseudo-denormal", 0x8000, 0x8000000000000000, 0x4000, 0x8000000000000000,
     "4000:8000000000000000", "c000:8000000000000000", "8002:8000000000000000", "8000:4000000000000000",
     less, "8000000000000000", "4000000000000000"},
    // a NaN still propagates, quieted
    {__LINE__, "pseudo-denormal", 0x0000, 0xFFFFFFFFFFFFFFFF, 0x7FFF, 0x9F353EA6F0FFA47F,
     "7fff:df353ea6f0ffa47f", "7fff:df353ea6f0ffa47f", "7fff:df353ea6f0ffa47f", "7fff:df353ea6f0ffa47f",
     unordered, "0000000000000000", "7ffbe6a7d4de1ff4"},
    {__LINE__, "pseudo-denormal", 0x8000, 0x8000000000000001, 0x7FFF, 0x8000000000000000,
     "7fff:8000000000000000", "ffff:8000000000000000", "ffff:8000000000000000", "8000:0000000000000000",
     less, "8000000000000000", "7ff0000000000000"},
    // clang-format on
};

// The row's pinned outcome of one of binary_ops, as show() writes it.
std::string pinned(const pinned_row& row, const std::string& op)
{
    if (op == "add")
        return row.sum;
    if (op == "sub")
        return row.difference;
    if (op == "mul")
        return row.product;
    if (op == "div")
        return row.quotient;
    const relation r = row.a_to_b;
    const bool holds = op == "eq"   ? r == equal
                       : op == "ne" ? r != equal
                       : op == "lt" ? r == less
                       : op == "le" ? r == less || r == equal
                       : op == "gt" ? r == greater
                                    : r == greater || r == equal;
    return holds ? "true" : "false";
}

TEST(NonCanonicalOperands, GiveThePinnedBitsOfTheUnit)
{
    for (const pinned_row& row : pinned_rows) {
        const soft_extended a = soft_extended::from_bits(row.a_sign_exponent, row.a_significand);
        const soft_extended b = soft_extended::from_bits(row.b_sign_exponent, row.b_significand);
        const std::string where = std::string(row.kind) + " row at line " + std::to_string(row.line) + ": ";
        for (const binary_op& op : binary_ops) {
            const std::string call = std::string(op.name) + "(" + hex(a) + ", " + hex(b) + ")";
            EXPECT_EQ(show(op.soft(a, b)), pinned(row, op.name)) << where << call;
            if (native_is_x87) {
                EXPECT_EQ(show(op.native(to_native(a), to_native(b))), pinned(row, op.name))
                    << where << "the x87 unit's " << call;
            }
        }
        for (const auto& [x, want] : {std::make_pair(a, row.a_double), std::make_pair(b, row.b_double)}) {
            EXPECT_EQ(hex(static_cast<double>(x)), want) << where << "double(" << hex(x) << ")";
            if (native_is_x87) {
                EXPECT_EQ(hex(static_cast<double>(to_native(x))), want)
                    << where << "the x87 unit's double(" << hex(x) << ")";
            }
        }
    }
}

struct unary_op {
    const char* name;
    std::string (*trial)(operand_source&);  // empty when soft and native agree
};

const unary_op unary_ops[] = {
    // clang-format off
    {"widen_double",
     [](operand_source& src) {
         const double d = src.any_double();
         return mismatch([&] { return "extended(" + hex(d) + ")"; }, of(soft_extended(d)), of(static_cast<long double>(d)));
     }},
    {"narrow_double",
     [](operand_source& src) {
         const soft_extended x = src.narrowing_operand();
         return mismatch([&] { return "double(" + hex(x) + ")"; }, of(static_cast<double>(x)),
                         of(static_cast<double>(to_native(x))));
     }},
    {"widen_int",
     [](operand_source& src) {
         const std::uint32_t u = static_cast<std::uint32_t>(src.bits()) >> src.below(32);
         const int i = src.below(100) == 0 ? std::numeric_limits<int>::min()
                                            : static_cast<int>(src.coin() ? u : 0 - u);
         return mismatch([&] { return "extended(" + std::to_string(i) + ")"; }, of(soft_extended(i)),
                         of(static_cast<long double>(i)));
     }},
    {"narrow_non_canonical",
     [](operand_source& src) {
         const soft_extended x = src.non_canonical();
         return mismatch([&] { return "double(" + hex(x) + ")"; }, of(static_cast<double>(x)),
                         of(static_cast<double>(to_native(x))));
     }},
    {"negate",
     [](operand_source& src) {
         const soft_extended x = src.value();
         return mismatch([&] { return "-(" + hex(x) + ")"; }, of(-x), of(-to_native(x)));
     }},
    {"negate_non_canonical",  // the sign flips whatever the rest encodes
     [](operand_source& src) {
         const soft_extended x = src.non_canonical();
         return mismatch([&] { return "-(" + hex(x) + ")"; }, of(-x), of(-to_native(x)));
     }},
    // clang-format on
};

void PrintTo(const unary_op& op, std::ostream* os)
{
    *os << op.name;
}

class UnaryOp : public NativeX87, public ::testing::WithParamInterface<unary_op> {};

TEST_P(UnaryOp, MatchesNativeOnRandomOperands)
{
    operand_source src(seed);
    failure_log log;
    for (int i = 0; i < trials; ++i) {
        if (!log.keep_going(GetParam().trial(src)))
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, UnaryOp, ::testing::ValuesIn(unary_ops),
                         [](const ::testing::TestParamInfo<unary_op>& info) { return info.param.name; });

// Expressions as code writes them, through the implicit constructors from
// int and the compound assignments: digits accumulated with x * 10 + d, on
// to overflow for the longest (past the largest finite value, the same bits
// as the native one), then after every digit (x - 32) * 5 / 9, which takes
// the division too, then narrowing. The program's own formula, which
// multiplies by the binary64 nearest to 1/9, is checked against MPFR in
// celsius_test.
TEST_F(NativeX87, DigitLoopAndFormulaMatchNative)
{
    EXPECT_EQ(hex(soft_extended::from_bits(max_finite_field, all_ones)),
              hex(from_native(std::numeric_limits<long double>::max())));
    operand_source src(seed);
    failure_log log;
    for (const int length : {1, 5, 19, 20, 21, 40, 300, 5000}) {
        soft_extended x;
        long double n = 0;
        for (int i = 0; i < length; ++i) {
            const int d = src.below(10);
            x = x * 10 + d;
            n = n * 10 + d;
            soft_extended c = x;
            c -= 32;
            c *= 5;
            c /= 9;
            const long double nc = (n - 32) * 5 / 9;
            const bool same = of(x) == of(n) && of(c) == of(nc) &&
                              of(static_cast<double>(c)) == of(static_cast<double>(nc));
            if (!log.keep_going(same ? ""
                                     : "digit " + std::to_string(i + 1) + " of " + std::to_string(length) +
                                           ": soft x " + hex(x) + ", celsius " + hex(c) + "; native x " +
                                           hex(from_native(n)) + ", celsius " + hex(from_native(nc)))) {
                return;
            }
        }
    }
}

}  // namespace
