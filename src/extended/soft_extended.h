// Software model of the 80-bit extended floating-point format: sign bit,
// 15-bit biased exponent, 64-bit significand with an explicit integer bit.
// Every operation rounds the exact result once to 64 significant bits,
// nearest with ties to even, with gradual underflow and overflow to infinity,
// and gives the same bits as the x87 unit (precision control 64 bits, all
// exceptions masked) for any 80 bits it is given. Encodings the unit does not
// support, those with a nonzero exponent field and the integer bit clear
// (unnormals, pseudo-infinity, pseudo-NaNs), are invalid operands: the
// result is the default NaN, and they compare unordered. A pseudo-denormal
// (field 0, integer bit set) stands for the value it encodes.
//
// Multiplication, addition and construction from int have inline fast paths
// for normal operands and results, so that digit loops like x * 10 + d run
// without calls; everything else is in soft_extended.cpp.
#pragma once

#include <cstdint>
#include <utility>

#include "extended/bit_copy.h"
#include "extended/extended_layout.h"
#include "extended/wide_integer.h"

// The fast paths pay off only inlined into the caller's loop, where constant
// operands fold and values stay in registers. The general paths are cold and
// the rare branches marked, so the fast path is laid out as straight code.
#if defined(__GNUC__)
#define FTOC_SOFT_EXTENDED_INLINE inline __attribute__((always_inline))
#define FTOC_SOFT_EXTENDED_COLD __attribute__((cold))
#define FTOC_SOFT_EXTENDED_NOINLINE __attribute__((noinline))
#define FTOC_SOFT_EXTENDED_LIKELY(c) __builtin_expect(!!(c), 1)
#define FTOC_SOFT_EXTENDED_UNLIKELY(c) __builtin_expect(!!(c), 0)
#else
#define FTOC_SOFT_EXTENDED_INLINE inline
#define FTOC_SOFT_EXTENDED_COLD
#define FTOC_SOFT_EXTENDED_NOINLINE
#define FTOC_SOFT_EXTENDED_LIKELY(c) (c)
#define FTOC_SOFT_EXTENDED_UNLIKELY(c) (c)
#endif

namespace ftoc {

class soft_extended {
public:
    constexpr soft_extended() = default;  // +0
    soft_extended(double d);              // exact widening
    soft_extended(int i);                 // exact

    static soft_extended from_bits(std::uint16_t sign_exponent, std::uint64_t significand)
    {
        return soft_extended(significand, sign_exponent);
    }
    std::uint16_t sign_exponent() const { return se_; }  // sign bit 15, biased exponent bits 0-14
    std::uint64_t significand() const { return sig_; }   // explicit integer bit 63

    // Rounds to nearest-even at 53 bits, with double subnormals and overflow
    // to infinity; NaN payloads are truncated and quieted, and an unsupported
    // encoding gives the default NaN.
    explicit operator double() const;

    friend soft_extended operator+(soft_extended a, soft_extended b);
    friend soft_extended operator-(soft_extended a, soft_extended b);
    friend soft_extended operator*(soft_extended a, soft_extended b);
    friend soft_extended operator/(soft_extended a, soft_extended b);

    soft_extended operator-() const { return from_bits(se_ ^ layout::sign_bit, sig_); }  // NaNs included

    // The compound forms that code on `extended` uses; nothing adds in place.
    soft_extended& operator-=(soft_extended b) { return *this = *this - b; }
    soft_extended& operator*=(soft_extended b) { return *this = *this * b; }
    soft_extended& operator/=(soft_extended b) { return *this = *this / b; }

    // IEEE comparisons by value: NaN and the unsupported encodings are
    // unordered with everything, +0 == -0.
    friend bool operator==(soft_extended a, soft_extended b);
    friend bool operator!=(soft_extended a, soft_extended b);
    friend bool operator<(soft_extended a, soft_extended b);
    friend bool operator<=(soft_extended a, soft_extended b);
    friend bool operator>(soft_extended a, soft_extended b);
    friend bool operator>=(soft_extended a, soft_extended b);

private:
    static bool same_sign(soft_extended a, soft_extended b)
    {
        return ((a.se_ ^ b.se_) & layout::sign_bit) == 0;
    }
    static bool normal_field(int field)
    {
        return static_cast<unsigned>(field - 1) < layout::exponent_mask - 1;
    }
    static bool integer_bit_set(std::uint64_t sig) { return (sig & layout::integer_bit) != 0; }

    soft_extended(std::uint64_t significand, std::uint16_t sign_exponent)
        : sig_(significand), se_(sign_exponent)
    {
    }

    // Every case the inline fast paths leave out, and all of a - b and a / b.
    FTOC_SOFT_EXTENDED_COLD static soft_extended add_general(soft_extended a, soft_extended b, bool negate_b);
    // The end of the inline addition when it has a carry or bits to round:
    // sig + the extra bits below it, with sign and exponent `se`.
    FTOC_SOFT_EXTENDED_COLD static soft_extended add_rounded(std::uint16_t se, std::uint64_t sig,
                                                             std::uint64_t extra, bool carry);
    FTOC_SOFT_EXTENDED_COLD static soft_extended multiply_general(soft_extended a, soft_extended b,
                                                                  bool divide);

    std::uint64_t sig_ = 0;
    std::uint16_t se_ = 0;
};

namespace detail {

// +0 or -0.
inline bool is_zero(soft_extended x)
{
    return x.significand() == 0 && (x.sign_exponent() & layout::exponent_mask) == 0;
}

// An encoding the x87 unit rejects as an operand: a nonzero exponent field
// with the integer bit clear.
inline bool is_unsupported(soft_extended x)
{
    return (x.sign_exponent() & layout::exponent_mask) != 0 && (x.significand() & layout::integer_bit) == 0;
}

}  // namespace detail

FTOC_SOFT_EXTENDED_INLINE soft_extended::soft_extended(int i)
{
    // Every int is exact as a double, whose bits give the exponent without a
    // count of leading zeros (slow on some processors). Zero is masked out
    // rather than branched on: a digit loop would mispredict the branch.
    const std::uint64_t bits = bits_of(static_cast<double>(i));
    const std::uint64_t nonzero = 0 - static_cast<std::uint64_t>(i != 0);
    namespace binary64 = layout::binary64;
    sig_ = ((bits << binary64::dropped_bits) | layout::integer_bit) & nonzero;
    se_ = static_cast<std::uint16_t>((((bits >> binary64::sign_word_shift) & layout::sign_bit) |
                                      (((bits >> binary64::fraction_bits) & binary64::exponent_mask) +
                                       layout::exponent_bias - binary64::exponent_bias)) &
                                     nonzero);
}

// Fast path: equal signs, the larger operand normal, exponents less than 64
// apart. The smaller needs no normalising: zero and denormals just add their
// significand. An exact sum without a carry, the usual case when digits are
// accumulated, takes a few instructions; carries and rounding are unlikely.
// An unnormal has a normal field without the integer bit: one test of the
// integer bits sends it to the general path, which rejects it.
FTOC_SOFT_EXTENDED_INLINE soft_extended operator+(soft_extended a, soft_extended b)
{
    constexpr int mask = layout::exponent_mask;
    if (FTOC_SOFT_EXTENDED_LIKELY(soft_extended::same_sign(a, b))) {
        std::uint16_t se = a.se_, se_small = b.se_;
        std::uint64_t sig_big = a.sig_, sig_small = b.sig_;
        if (FTOC_SOFT_EXTENDED_UNLIKELY((se & mask) < (se_small & mask))) {
            std::swap(se, se_small);
            std::swap(sig_big, sig_small);
        }
        const int e = se & mask;
        const int e_small = se_small & mask;
        // Field 0 has the scale of field 1. A zero addend is given distance
        // 0 (its significand is 0 at any shift), so that zero digits stay
        // on this path instead of branching off at random.
        const int d = sig_small != 0 ? e - (e_small != 0 ? e_small : 1) : 0;
        // Field 0 needs no integer bit (a pseudo-denormal's set one adds in
        // at the scale of field 1 all the same); any other field does.
        const std::uint64_t small_integer_bit = e_small != 0 ? sig_small : layout::integer_bit;
        if (FTOC_SOFT_EXTENDED_LIKELY(soft_extended::normal_field(e) &&
                                      soft_extended::integer_bit_set(sig_big & small_integer_bit))) {
            if (FTOC_SOFT_EXTENDED_LIKELY(d < 64)) {
                const std::uint64_t aligned = sig_small >> d;
                const std::uint64_t extra = (sig_small << 1)
                                            << (63 - d);  // the bits shifted out; 0 for d == 0
                const std::uint64_t sig = sig_big + aligned;
                const bool carry = sig < sig_big;
                if (FTOC_SOFT_EXTENDED_LIKELY(!carry && extra == 0))
                    return soft_extended::from_bits(se, sig);
                return soft_extended::add_rounded(se, sig, extra, carry);
            }
            // More than 64 places down, the smaller is under half an ulp and
            // cannot change the rounded sum.
            if (d > 64)
                return soft_extended::from_bits(se, sig_big);
        }
    }
    return soft_extended::add_general(a, b, false);
}

inline soft_extended operator-(soft_extended a, soft_extended b)
{
    return soft_extended::add_general(a, b, true);
}

// Fast path: both operands normal, their integer bits set, and the product
// normal after rounding.
FTOC_SOFT_EXTENDED_INLINE soft_extended operator*(soft_extended a, soft_extended b)
{
    const int ea = a.se_ & layout::exponent_mask;
    const int eb = b.se_ & layout::exponent_mask;
    const std::uint16_t sign = (a.se_ ^ b.se_) & layout::sign_bit;
    if (FTOC_SOFT_EXTENDED_LIKELY(soft_extended::normal_field(ea) && soft_extended::normal_field(eb) &&
                                  soft_extended::integer_bit_set(a.sig_ & b.sig_))) {
        // The product of two significands in [2^63, 2^64) is exact in 128
        // bits and lies in [2^126, 2^128): at most one place of normalising.
        detail::u128 p = detail::multiply(a.sig_, b.sig_);
        const std::uint64_t top = p.hi >> 63;
        p = detail::double_masked(p, top - 1);
        int e = ea + eb - layout::exponent_bias + static_cast<int>(top);
        if (FTOC_SOFT_EXTENDED_UNLIKELY(p.lo != 0))
            detail::round_significand(p.hi, e, p.lo, detail::half_ulp);
        if (FTOC_SOFT_EXTENDED_LIKELY(soft_extended::normal_field(e))) {
            return soft_extended::from_bits(static_cast<std::uint16_t>(sign | e), p.hi);
        }
    }
    // Zero times a normal number, as at the start of every digit loop, is
    // answered here rather than with a call.
    if ((detail::is_zero(a) && soft_extended::normal_field(eb) && soft_extended::integer_bit_set(b.sig_)) ||
        (detail::is_zero(b) && soft_extended::normal_field(ea) && soft_extended::integer_bit_set(a.sig_))) {
        return soft_extended::from_bits(sign, 0);
    }
    return soft_extended::multiply_general(a, b, false);
}

inline soft_extended operator/(soft_extended a, soft_extended b)
{
    return soft_extended::multiply_general(a, b, true);
}

}  // namespace ftoc
