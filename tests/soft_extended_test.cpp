// soft_extended must agree bit for bit with the native x87 long double.
// Operands come from a deterministic generator biased towards the places
// where rounding, underflow, overflow and NaN rules are easy to get wrong.
#include "soft_extended.h"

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
constexpr bool native_is_x87 = std::numeric_limits<long double>::digits == 64;

constexpr int bias = 16383;
constexpr std::uint64_t top = std::uint64_t{1} << 63;    // integer bit
constexpr std::uint64_t quiet = std::uint64_t{1} << 62;  // quiet NaN bit
constexpr std::uint64_t all_ones = ~std::uint64_t{0};
constexpr int trials = 1000000;
constexpr std::uint64_t seed = 20240611;

// ---- native bridge -----------------------------------------------------------

long double to_native(soft_extended x) {
    const std::uint64_t sig = x.significand();
    const std::uint16_t se = x.sign_exponent();
    unsigned char bytes[10];
    std::memcpy(bytes, &sig, 8);
    std::memcpy(bytes + 8, &se, 2);
    long double r = 0;
    std::memcpy(&r, bytes, 10);
    return r;
}

soft_extended from_native(long double x) {
    unsigned char bytes[10];
    std::memcpy(bytes, &x, 10);
    std::uint64_t sig;
    std::uint16_t se;
    std::memcpy(&sig, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    return soft_extended::from_bits(se, sig);
}

std::string hex(soft_extended x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04x:%016llx", x.sign_exponent(),
                  static_cast<unsigned long long>(x.significand()));
    return buf;
}

std::uint64_t bits_of(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

std::string hex(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits_of(d)));
    return buf;
}

// A result reduced to what must match: an 80-bit pattern, a double's bits or a truth value.
struct outcome {
    enum { extended, binary64, truth } kind;
    std::uint64_t bits;
    std::uint16_t sign_exponent;
    friend bool operator==(const outcome& a, const outcome& b) {
        return a.kind == b.kind && a.bits == b.bits && a.sign_exponent == b.sign_exponent;
    }
};
outcome of(soft_extended x) { return {outcome::extended, x.significand(), x.sign_exponent()}; }
outcome of(long double x) { return of(from_native(x)); }
outcome of(double d) { return {outcome::binary64, bits_of(d), 0}; }
outcome of(bool b) { return {outcome::truth, b, 0}; }

std::string show(const outcome& o) {
    switch (o.kind) {
    case outcome::extended: return hex(soft_extended::from_bits(o.sign_exponent, o.bits));
    case outcome::binary64: {
        double d;
        std::memcpy(&d, &o.bits, sizeof d);
        return hex(d);
    }
    default: return o.bits ? "true" : "false";
    }
}

// Empty when soft and native agree; otherwise what to report. The operands
// are only formatted on a mismatch.
template <class Describe>
std::string mismatch(Describe describe, const outcome& soft, const outcome& native) {
    if (soft == native) return {};
    return describe() + ": soft " + show(soft) + ", native " + show(native);
}

// Reports mismatches, and stops the loop after a handful rather than flooding.
class failure_log {
public:
    bool keep_going(const std::string& message) {
        if (message.empty()) return true;
        ADD_FAILURE() << message;
        return --left_ > 0;
    }

private:
    int left_ = 5;
};

// ---- operand generator -------------------------------------------------------

soft_extended make(bool neg, int field, std::uint64_t sig) {
    return soft_extended::from_bits(static_cast<std::uint16_t>((neg ? 0x8000 : 0) | field), sig);
}
int field_of(soft_extended x) { return x.sign_exponent() & 0x7FFF; }

// A finite value sig * 2^(field - bias - 63) for any field; below the normal
// range it is denormalised (truncating), above it the exponent saturates.
// Only valid encodings come out.
soft_extended finite(bool neg, int field, std::uint64_t sig) {
    sig |= top;
    if (field > 0x7FFE) return make(neg, 0x7FFE, sig);
    if (field >= 1) return make(neg, field, sig);
    const int shift = 1 - field;
    return make(neg, 0, shift >= 64 ? 0 : sig >> shift);
}

// The neighbouring value one ulp larger or smaller in magnitude, across
// binade boundaries and the denormal/normal border; specials stay put.
soft_extended step(soft_extended x, bool up) {
    int field = field_of(x);
    std::uint64_t sig = x.significand();
    const bool neg = x.sign_exponent() >> 15;
    if (field == 0x7FFF) return x;
    if (up) {
        if (field == 0x7FFE && sig == all_ones) return x;
        if (sig == all_ones) {
            ++field;
            sig = top;
        } else if (field == 0 && sig == top - 1) {
            field = 1;
            sig = top;
        } else {
            ++sig;
        }
    } else {
        if (field == 0 && sig == 0) return x;
        if (field >= 1 && sig == top) {
            --field;
            sig = field != 0 ? all_ones : top - 1;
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
    std::uint64_t significand() {
        switch (below(4)) {
        case 0: return bits() | top;
        case 1: return (bits() | top) & ~(all_ones >> (1 + below(12)));  // few significant bits: exact results and ties
        case 2: return top + static_cast<std::uint64_t>(below(4));       // just above a power of two
        default: return all_ones - static_cast<std::uint64_t>(below(4));  // just below one
        }
    }

    soft_extended nan(bool neg) {
        const std::uint64_t payload = bits() >> (2 + below(62));
        if (coin()) return make(neg, 0x7FFF, top | quiet | payload);
        return make(neg, 0x7FFF, top | (payload != 0 ? payload : 1));  // signalling
    }

    soft_extended value() {
        const bool neg = coin();
        switch (below(12)) {
        case 0:
        case 1: return finite(neg, 1 + below(0x7FFE), bits());                   // normal, whole range
        case 2:
        case 3: return finite(neg, bias - 70 + below(141), significand());       // near 1, operands overlap
        case 4: return finite(neg, 3 - below(70), significand());                // denormals, smallest normals
        case 5: return finite(neg, 0x7FFE - below(3), significand());            // near overflow
        case 6: return make(neg, 0, 0);
        case 7: return make(neg, 0x7FFF, top);                                   // infinity
        case 8: return nan(neg);
        default: return finite(neg, 1 + below(0x7FFE), significand());
        }
    }

    std::pair<soft_extended, soft_extended> pair() {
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
            for (int k = below(4); k > 0; --k) b = step(b, up);
            break;
        }
        case 4: b = coin() ? a : -a; break;  // x - x, +0 == -0, equal NaN significands
        case 5:
        case 6: {  // product or quotient exponent near the bottom, or the top, of the range
            const int target = case_bottom_or_top(below(2) == 0);
            b = finite(coin(), coin() ? target - ea + bias : ea - target + bias, significand());
            break;
        }
        case 7: {  // dividend a rounded product: the quotient sits within an ulp of a short value
            const soft_extended c = finite(coin(), bias - 40 + below(81), significand());
            b = value();
            a = from_native(to_native(b) * to_native(c));
            break;
        }
        default: b = finite(coin(), ea - 70 + below(141), bits()); break;
        }
        if (coin()) std::swap(a, b);
        return {a, b};
    }

    double any_double() {
        std::uint64_t b = 0;
        switch (below(6)) {
        case 0:
        case 1: b = bits(); break;                            // every class, mostly normal
        case 2: b = bits() >> (12 + below(52)); break;        // subnormals and zero
        case 3:                                               // NaNs of both kinds, infinity
            b = (std::uint64_t{0x7FF} << 52) | (bits() >> (12 + below(52))) |
                (coin() ? std::uint64_t{1} << 51 : 0);
            break;
        case 4: b = (static_cast<std::uint64_t>(1 + below(2)) << 52) + (bits() >> (12 + below(52))); break;  // smallest normals
        default: b = (static_cast<std::uint64_t>(0x7FE - below(2)) << 52) | (bits() >> 12); break;         // largest
        }
        b |= coin() ? top : 0;
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }

    // Extended values whose narrowing is a close call: at or next to a
    // halfway point between doubles, in the subnormal range, at overflow.
    soft_extended narrowing_operand() {
        const bool neg = coin();
        switch (below(4)) {
        case 0: return value();
        case 1: return at_double_rounding_point(neg, -1022 - 70 + below(1022 + 70 + 1025), coin() && coin());
        case 2: return at_double_rounding_point(neg, -1022 - 66 + below(67), coin() && coin());
        default: return at_double_rounding_point(neg, 1023 + below(2), coin());
        }
    }

private:
    int case_bottom_or_top(bool bottom) { return bottom ? 5 - below(75) : 0x7FFE - 3 + below(6); }

    // Unbiased exponent e; the bits narrowing drops are set to half an ulp of
    // the double, one unit either side, zero or random.
    soft_extended at_double_rounding_point(bool neg, int e, bool kept_all_ones) {
        int dropped = e >= -1022 ? 11 : 11 + (-1022 - e);
        if (dropped > 64) dropped = 64;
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
        return finite(neg, e + bias, sig);
    }

    std::mt19937_64 rng_;
};

// ---- fixtures ----------------------------------------------------------------

class NativeX87 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!native_is_x87) GTEST_SKIP() << "long double is not the x87 80-bit format here";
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

void PrintTo(const binary_op& op, std::ostream* os) { *os << op.name; }

std::string check(const binary_op& op, soft_extended a, soft_extended b) {
    return mismatch([&] { return std::string(op.name) + "(" + hex(a) + ", " + hex(b) + ")"; }, op.soft(a, b),
                    op.native(to_native(a), to_native(b)));
}

class BinaryOp : public NativeX87, public ::testing::WithParamInterface<binary_op> {};

TEST_P(BinaryOp, MatchesNativeOnRandomOperands) {
    operand_source src(seed);
    failure_log log;
    for (int i = 0; i < trials; ++i) {
        const auto [a, b] = src.pair();
        if (!log.keep_going(check(GetParam(), a, b))) break;
    }
}

// Every pairing of the boundary values of each class, both signs.
TEST_P(BinaryOp, MatchesNativeOnSpecialValueGrid) {
    const std::pair<int, std::uint64_t> magnitudes[] = {
        {0, 0},                   // zero
        {0, 1},                   // smallest denormal
        {0, top - 1},             // largest denormal
        {1, top},                 // smallest normal
        {1, all_ones},
        {bias, top},              // 1
        {bias, top | 1},          // 1 + ulp
        {bias + 1, top | (top >> 1)},  // 3
        {0x7FFE, all_ones},       // largest finite
        {0x7FFF, top},            // infinity
        {0x7FFF, top | quiet},    // the default NaN's magnitude
        {0x7FFF, top | quiet | 1},
        {0x7FFF, top | 1},        // signalling NaNs
        {0x7FFF, top | (quiet - 1)},
    };
    failure_log log;
    for (const auto& [fa, sa] : magnitudes) {
        for (const auto& [fb, sb] : magnitudes) {
            for (int signs = 0; signs < 4; ++signs) {
                if (!log.keep_going(check(GetParam(), make(signs & 1, fa, sa), make(signs & 2, fb, sb)))) return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, BinaryOp, ::testing::ValuesIn(binary_ops),
                         [](const ::testing::TestParamInfo<binary_op>& info) { return info.param.name; });

struct unary_op {
    const char* name;
    std::string (*trial)(operand_source&);  // empty when soft and native agree
};

const unary_op unary_ops[] = {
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
    {"negate",
     [](operand_source& src) {
         const soft_extended x = src.value();
         return mismatch([&] { return "-(" + hex(x) + ")"; }, of(-x), of(-to_native(x)));
     }},
};

void PrintTo(const unary_op& op, std::ostream* os) { *os << op.name; }

class UnaryOp : public NativeX87, public ::testing::WithParamInterface<unary_op> {};

TEST_P(UnaryOp, MatchesNativeOnRandomOperands) {
    operand_source src(seed);
    failure_log log;
    for (int i = 0; i < trials; ++i) {
        if (!log.keep_going(GetParam().trial(src))) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, UnaryOp, ::testing::ValuesIn(unary_ops),
                         [](const ::testing::TestParamInfo<unary_op>& info) { return info.param.name; });

// The converter's own expressions, through the implicit constructors: digits
// accumulated with x * 10 + d (on to overflow for the longest), then the
// Fahrenheit-to-Celsius formula with compound assignment, then narrowing.
TEST_F(NativeX87, DigitLoopAndFormulaMatchNative) {
    EXPECT_EQ(hex(soft_extended::max()), hex(from_native(std::numeric_limits<long double>::max())));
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
            const bool same = of(x) == of(n) && of(c) == of(nc) && of(static_cast<double>(c)) == of(static_cast<double>(nc));
            if (!log.keep_going(same ? "" : "digit " + std::to_string(i + 1) + " of " + std::to_string(length) +
                                                ": soft x " + hex(x) + ", celsius " + hex(c) + "; native x " +
                                                hex(from_native(n)) + ", celsius " + hex(from_native(nc)))) {
                return;
            }
        }
    }
}

}  // namespace
