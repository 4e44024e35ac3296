// The software extended type against MPFR where its rounding is hardest to
// get right: products just below a power of two that round up to it, out of
// the significand, and narrowing to binary64 subnormals; and its wide
// integer arithmetic against GMP. Every result is compared bit for bit, on
// every build (the software type is compiled in everywhere).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gmp.h>
#include <mpfr.h>
#include <random>
#include <string>
#include <vector>

#include "extended/soft_extended.h"
#include "extended/wide_integer.h"
#include "hex.h"
#include "mpfr_extended.h"

using ftoc::soft_extended;

namespace {

// The format's fields, written out here: bias 16383, all-ones exponent for
// infinities, the integer bit at the top of the significand.
constexpr int bias = 16383;
constexpr std::uint16_t infinity_field = 0x7fff;
constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

using support::hex;

std::string hex(soft_extended x)
{
    return hex(x.sign_exponent(), x.significand());
}

void set_u64(mpz_t z, std::uint64_t v)
{
    mpz_import(z, 1, 1, sizeof v, 0, 0, &v);
}

std::uint64_t get_u64(const mpz_t z)
{
    std::uint64_t v = 0;
    size_t words = 0;
    mpz_export(&v, &words, 1, sizeof v, 0, 0, z);
    return v;
}

// The operand's value in MPFR: a field of 0 has the scale of field 1.
void set_operand(mpfr_t x, std::uint16_t se, std::uint64_t sig)
{
    mpz_t z;
    mpz_init(z);
    set_u64(z, sig);
    const int field = se & 0x7fff;
    mpfr_set_z_2exp(x, z, (field == 0 ? 1 : field) - bias - 63, MPFR_RNDN);
    mpz_clear(z);
    if (se & 0x8000)
        mpfr_neg(x, x, MPFR_RNDN);
}

// The product rounded once to the extended format, as its bit pattern.
std::string reference_product(soft_extended a, soft_extended b)
{
    const support::extended_range range;
    mpfr_t x, y, p;
    mpfr_inits2(256, x, y, nullptr);
    mpfr_init2(p, support::extended_precision);
    set_operand(x, a.sign_exponent(), a.significand());
    set_operand(y, b.sign_exponent(), b.significand());
    support::round_extended(p, mpfr_mul(p, x, y, MPFR_RNDN));
    const std::uint16_t sign = mpfr_signbit(p) ? 0x8000 : 0;
    std::string result;
    if (mpfr_inf_p(p)) {
        result = hex(sign | infinity_field, top_bit);
    } else if (mpfr_zero_p(p)) {
        result = hex(sign, 0);
    } else {
        mpz_t z;
        mpz_init(z);
        // p = z * 2^e with z of exactly 64 bits.
        const long e = mpfr_get_z_2exp(z, p);
        mpz_abs(z, z);
        const long field = e + 63 + bias;
        if (field >= 1) {
            result = hex(static_cast<std::uint16_t>(sign | field), get_u64(z));
        } else {
            mpz_tdiv_q_2exp(z, z, static_cast<unsigned long>(1 - field));
            result = hex(sign, get_u64(z));
        }
        mpz_clear(z);
    }
    mpfr_clears(x, y, p, nullptr);
    return result;
}

struct operands {
    std::uint16_t a_se;
    std::uint64_t a_sig;
    std::uint16_t b_se;
    std::uint64_t b_sig;
};

void check(const operands& o)
{
    const soft_extended a = soft_extended::from_bits(o.a_se, o.a_sig);
    const soft_extended b = soft_extended::from_bits(o.b_se, o.b_sig);
    EXPECT_EQ(hex(a * b), reference_product(a, b)) << hex(a) << " * " << hex(b);
}

}  // namespace

// (2^64 - 2)(2^63 + 1) = 2^127 - 2: normalised one place up it is all ones
// with more than half an ulp below, and rounds up to the next power of two.
// (2^64 - 1)^2 does not: it normalises without a carry. The same products
// with the exponent at the top of the range carry into infinity, and at the
// bottom across into the normal range or within the denormals.
TEST(SoftMultiply, ProductsThatRoundUpToAPowerOfTwo)
{
    constexpr std::uint64_t all_ones = ~std::uint64_t{0};
    const std::uint16_t one = bias;  // 1.0 to 2.0
    const operands rows[] = {
        // clang-format off
        {one, 0xfffffffffffffffe, one, 0x8000000000000001},          // the fast path's carry
        {one | 0x8000, 0xfffffffffffffffe, one, 0x8000000000000001},
        {one, all_ones, one, all_ones},                               // no carry
        {one, all_ones, one, 0x8000000000000001},
        {one, 0xffffffff00000001, one, 0x8000000080000000},
        {0x7ffe, 0xfffffffffffffffe, one, 0x8000000000000001},       // carry into infinity
        {0x7ffe, 0xfffffffffffffffe, one - 1, 0x8000000000000001},   // carry to the largest exponent
        {1, 0xfffffffffffffffe, one - 1, 0x8000000000000001},        // below the normals, carried up
        {40, 0xfffffffffffffffe, one - 100, 0x8000000000000001},     // within the denormals
        {0, 0x7fffffffffffffff, one + 1, 0xffffffffffffffff},        // a denormal operand
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// For random significands a, the neighbours of 2^127 / a and 2^128 / a:
// products on both sides of a power of two, many within half an ulp of it.
TEST(SoftMultiply, NeighboursOfAPowerOfTwo)
{
    std::mt19937_64 rng(20261224);
    mpz_t power, q, z;
    mpz_inits(power, q, z, nullptr);
    int carried = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t a = rng() | top_bit;
        set_u64(z, a);
        // 2^127 / a lies in (2^63, 2^64]; 2^128 / a is twice that, so the
        // second operand then takes one more in the exponent.
        mpz_ui_pow_ui(power, 2, 127);
        mpz_cdiv_q(q, power, z);
        const std::uint64_t up = mpz_sizeinbase(q, 2) > 64 ? ~std::uint64_t{0} : get_u64(q);
        for (const std::uint64_t b : {up, up - 1, up + (up != ~std::uint64_t{0})}) {
            if (!(b & top_bit))
                continue;
            const std::uint16_t e = static_cast<std::uint16_t>(bias + static_cast<int>(rng() % 64) - 32);
            check({e, a, bias, b});
            const soft_extended p = soft_extended::from_bits(e, a) * soft_extended::from_bits(bias, b);
            carried += p.significand() == top_bit;
        }
        if (HasFailure())
            break;
    }
    mpz_clears(power, q, z, nullptr);
    // The run must reach the carry, not only pass near it.
    EXPECT_GT(carried, 100);
}

// Narrowing to binary64 where the double is subnormal or just normal: more
// of the significand falls below the last place kept, the further down the
// value lies. Against MPFR's own rounding to double.
TEST(SoftNarrowing, DoubleSubnormalsAgainstMpfr)
{
    std::mt19937_64 rng(20261225);
    mpfr_t x;
    mpfr_init2(x, 64);
    for (int i = 0; i < 20000; ++i) {
        // 2^-1080 to 2^-1018: below the smallest subnormal, across the
        // subnormals and into the normal range.
        const int e = -1080 + static_cast<int>(rng() % 63);
        std::uint64_t sig = rng() | top_bit;
        // Every fourth a halfway case for some place: a one then zeros.
        if (i % 4 == 0)
            sig = (sig & ~std::uint64_t{0} << (rng() % 60 + 1)) | std::uint64_t{1} << (rng() % 60);
        const std::uint16_t sign = i % 2 ? 0x8000 : 0;
        const soft_extended v =
            soft_extended::from_bits(static_cast<std::uint16_t>(sign | (bias + e)), sig | top_bit);
        set_operand(x, v.sign_exponent(), v.significand());
        const double expected = mpfr_get_d(x, MPFR_RNDN);
        std::uint64_t got_bits, expected_bits;
        const double got = static_cast<double>(v);
        std::memcpy(&got_bits, &got, sizeof got);
        std::memcpy(&expected_bits, &expected, sizeof expected);
        EXPECT_EQ(got_bits, expected_bits) << hex(v);
        if (HasFailure())
            break;
    }
    mpfr_clear(x);
}

// The product, the quotient, the leading zeros and the sticky shift on
// double words, against GMP: at the edges of a word and of its halves, and
// at random with every count of leading zeros. Builds without a 128-bit
// integer (or with FTOC_SOFT_EXTENDED_PORTABLE) run the portable forms here.
TEST(WideInteger, AgainstGmp)
{
    constexpr std::uint64_t all_ones = ~std::uint64_t{0};
    const std::uint64_t edges[] = {1,       2,           0xffffffff,   0x100000000, 0x1ffffffff,
                                   top_bit, top_bit + 1, all_ones - 1, all_ones};
    std::mt19937_64 rng(20261226);
    // The 81 pairs of edges first, then random words, never 0.
    const auto operand = [&](int i) {
        const std::uint64_t v = rng() >> (rng() % 64);
        return i < 81 ? edges[i % 9] : v != 0 ? v : 1;
    };
    const auto words = [](std::uint64_t hi, std::uint64_t lo) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%016llx:%016llx", static_cast<unsigned long long>(hi),
                      static_cast<unsigned long long>(lo));
        return std::string(buf);
    };
    const auto words_of = [&](const mpz_t v) {
        mpz_t hi, lo;
        mpz_inits(hi, lo, nullptr);
        mpz_tdiv_q_2exp(hi, v, 64);
        mpz_tdiv_r_2exp(lo, v, 64);
        const std::string text = words(get_u64(hi), get_u64(lo));
        mpz_clears(hi, lo, nullptr);
        return text;
    };
    const auto set_words = [](mpz_t v, std::uint64_t hi, std::uint64_t lo) {
        const std::uint64_t msb_first[] = {hi, lo};
        mpz_import(v, 2, 1, sizeof hi, 0, 0, msb_first);
    };
    mpz_t a, b, v, q, r;
    mpz_inits(a, b, v, q, r, nullptr);
    const auto expect_quotient = [&](std::uint64_t hi, std::uint64_t lo, std::uint64_t y) {
        set_u64(b, y);
        set_words(v, hi, lo);
        mpz_tdiv_qr(q, r, v, b);
        std::uint64_t rem = 0;
        const std::uint64_t quotient = ftoc::detail::divide(hi, lo, y, rem);
        EXPECT_EQ(words(quotient, rem), words(get_u64(q), get_u64(r)))
            << words(hi, lo) << " / " << words(0, y);
    };
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::uint64_t x = operand(i), y = operand(i < 81 ? i / 9 : i);
        set_u64(a, x);
        set_u64(b, y);

        mpz_mul(v, a, b);
        const ftoc::detail::u128 p = ftoc::detail::multiply(x, y);
        EXPECT_EQ(words(p.hi, p.lo), words_of(v)) << words(x, y) << " multiplied";

        EXPECT_EQ(ftoc::detail::leading_zeros(x), 64 - static_cast<int>(mpz_sizeinbase(a, 2))) << words(0, x);

        // (hi:lo) / y with hi < y, so that the quotient fits in a word.
        const std::uint64_t hi = rng() % y;
        expect_quotient(hi, rng(), y);

        // (hi:lo) >> n, every bit shifted out folded into the lowest. Words
        // with trailing zeros, and a zero low word every third time, so
        // that the sticky bit is not always set.
        const int n = static_cast<int>(rng() % 140);
        const std::uint64_t w_hi = x << (rng() % 64), w_lo = i % 3 == 0 ? 0 : y << (rng() % 64);
        std::uint64_t s_hi = w_hi, s_lo = w_lo;
        ftoc::detail::shift_right_sticky(s_hi, s_lo, n);
        set_words(v, w_hi, w_lo);
        mpz_tdiv_r_2exp(r, v, static_cast<mp_bitcnt_t>(n));
        mpz_tdiv_q_2exp(v, v, static_cast<mp_bitcnt_t>(n));
        if (mpz_sgn(r) != 0)
            mpz_setbit(v, 0);
        EXPECT_EQ(words(s_hi, s_lo), words_of(v)) << words(w_hi, w_lo) << " >> " << n;
    }

    // Divisors whose low half is large against their high half, and
    // dividends just below them: the portable division's first estimate of
    // a quotient digit is then too large, by one or two, or 2^32 itself.
    const std::uint64_t divisors[] = {0x80000000FFFFFFFF,
                                      0x800000017FFFFFFF,
                                      0x8000000080000000,
                                      all_ones,
                                      0x00000001FFFFFFFF,
                                      0x00000000FFFFFFFF,
                                      3};
    for (const std::uint64_t y : divisors)
        for (const std::uint64_t hi : {y - 1, y / 2, y - (y >> 32) - 1})
            for (const std::uint64_t lo : {all_ones, std::uint64_t{0}, top_bit, all_ones >> 32})
                expect_quotient(hi, lo, y);
    mpz_clears(a, b, v, q, r, nullptr);
}
