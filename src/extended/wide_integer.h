// Unsigned arithmetic one word wider than the machine's, on the 64-bit
// significands of the software extended type: the full product, the
// quotient of a double word, the count of leading zeros, a sticky shift,
// and the one rounding rule, nearest with ties to even. Each uses the
// compiler's 128-bit integer or bit-counting builtin where there is one,
// and a portable form otherwise.
#pragma once

#include <cstdint>

// The portable forms can be forced, so that they are tested on machines
// that have a 128-bit integer type and the bit-counting builtins too.
#if defined(__SIZEOF_INT128__) && !defined(FTOC_SOFT_EXTENDED_PORTABLE)
#define FTOC_SOFT_EXTENDED_INT128 1
#endif

namespace ftoc {
namespace detail {

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
// In the 64 bits below a significand, the value that is exactly half an ulp.
constexpr std::uint64_t half_ulp = top_bit;

struct u128 {
    std::uint64_t hi;
    std::uint64_t lo;
};

// The full 128-bit product.
inline u128 multiply(std::uint64_t a, std::uint64_t b)
{
#ifdef FTOC_SOFT_EXTENDED_INT128
    __extension__ typedef unsigned __int128 uint128;
    const uint128 p = static_cast<uint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t a_lo = a & 0xFFFFFFFF, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFF, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFF) + (hl & 0xFFFFFFFF);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFF)};
#endif
}

// x must not be 0.
inline int leading_zeros(std::uint64_t x)
{
#if defined(__GNUC__) && !defined(FTOC_SOFT_EXTENDED_PORTABLE)
    return __builtin_clzll(x);
#else
    int n = 0;
    for (int step = 32; step != 0; step /= 2) {
        if ((x >> (64 - step)) == 0) {
            x <<= step;
            n += step;
        }
    }
    return n;
#endif
}

// Quotient of (hi:lo) / d and its remainder; requires hi < d so that the
// quotient fits in 64 bits.
inline std::uint64_t divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& rem)
{
#ifdef FTOC_SOFT_EXTENDED_INT128
    __extension__ typedef unsigned __int128 uint128;
    const uint128 n = (static_cast<uint128>(hi) << 64) | lo;
    rem = static_cast<std::uint64_t>(n % d);
    return static_cast<std::uint64_t>(n / d);
#else
    // Long division in base 2^32 (Knuth's algorithm D on two digits): the
    // divisor shifted up to its top bit, then each quotient digit
    // estimated from the leading digits, at most two too large, and
    // brought down while its product exceeds what it divides.
    const int s = leading_zeros(d);
    d <<= s;
    hi = s == 0 ? hi : hi << s | lo >> (64 - s);
    lo <<= s;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
    const std::uint64_t digits[2] = {lo >> 32, lo & 0xFFFFFFFF};
    std::uint64_t q = 0;
    for (const std::uint64_t next : digits) {
        // hi < d, so the digit of (hi:next) / d is below 2^32; its estimate
        // is at most 2^32 + 1, whose product with d0 still fits a word.
        std::uint64_t digit = hi / d1, r = hi - digit * d1;
        while (digit * d0 > (r << 32 | next)) {
            --digit;
            r += d1;
            if (r >> 32 != 0)
                break;
        }
        hi = (hi << 32 | next) - digit * d;  // below d: exact modulo 2^64
        q = q << 32 | digit;
    }
    rem = hi >> s;
    return q;
#endif
}

// p * 2 where mask is all ones, p where it is zero: a one-place normalising
// shift as an add, without a branch or a shift by a computed amount.
inline u128 double_masked(u128 p, std::uint64_t mask)
{
    const std::uint64_t lo = p.lo + (p.lo & mask);
    return {p.hi + (p.hi & mask) + (lo < p.lo), lo};
}

// Shifts the 128-bit value (hi:lo) right by any n >= 0, folding every bit
// shifted out into the lowest bit ("sticky"), so that rounding still sees
// whether the discarded part was zero. From 128 places on only that bit
// is left.
inline void shift_right_sticky(std::uint64_t& hi, std::uint64_t& lo, int n)
{
    if (n == 0)
        return;
    if (n < 64) {
        const bool lost = (lo << (64 - n)) != 0;
        lo = (hi << (64 - n)) | (lo >> n) | lost;
        hi >>= n;
    } else if (n < 128) {
        const int m = n - 64;
        const bool lost = lo != 0 || (m != 0 && (hi << (64 - m)) != 0);
        lo = (m == 0 ? hi : hi >> m) | lost;
        hi = 0;
    } else {
        lo = (hi | lo) != 0;
        hi = 0;
    }
}

// 1 when `kept` rounds up to the nearest, ties to even, given the part
// `rest` discarded below it and `half`, half a unit of kept's last place on
// rest's scale. rest may be of any type that holds it exactly: the bits
// below a significand, or a fraction.
template <typename Rest>
constexpr std::uint64_t round_up(std::uint64_t kept, Rest rest, Rest half)
{
    return static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & kept);
}

// Rounds a significand by the part discarded below it, as round_up. A
// carry out of the top (only from all ones) gives 2^64: the top bit again,
// one place up.
template <typename Rest>
inline void round_significand(std::uint64_t& sig, int& exp, Rest rest, Rest half)
{
    const std::uint64_t up = round_up(sig, rest, half);
    sig += up;
    if (sig < up) {
        sig = top_bit;
        ++exp;
    }
}

}  // namespace detail
}  // namespace ftoc
