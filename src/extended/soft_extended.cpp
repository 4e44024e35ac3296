#include "extended/soft_extended.h"

#include <utility>

namespace ftoc {
namespace {

using layout::exponent_bias;
using layout::exponent_mask;  // also the exponent of infinities and NaNs
using layout::integer_bit;
using layout::quiet_bit;
using layout::sign_bit;

namespace binary64 = layout::binary64;

using detail::half_ulp;
using detail::is_unsupported;
using detail::is_zero;
using detail::leading_zeros;
using detail::shift_right_sticky;

// ---- encoding --------------------------------------------------------------

struct parts {  // a finite nonzero value: sig * 2^(exp - bias - 63)
    bool neg;
    int exp;            // biased; below 1 for a denormal brought to normal form
    std::uint64_t sig;  // integer bit set
};

bool sign_of(soft_extended x)
{
    return x.sign_exponent() & sign_bit;
}
int field_of(soft_extended x)
{
    return x.sign_exponent() & exponent_mask;
}
bool is_nan(soft_extended x)
{
    return field_of(x) == exponent_mask && (x.significand() << 1) != 0;
}
bool is_inf(soft_extended x)
{
    return field_of(x) == exponent_mask && (x.significand() << 1) == 0;
}

soft_extended make(bool neg, int field, std::uint64_t sig)
{
    return soft_extended::from_bits(static_cast<std::uint16_t>((neg ? sign_bit : 0) | field), sig);
}
soft_extended zero(bool neg)
{
    return make(neg, 0, 0);
}
soft_extended infinity(bool neg)
{
    return make(neg, exponent_mask, integer_bit);
}
// The "real indefinite" that invalid operations produce.
soft_extended default_nan()
{
    return make(true, exponent_mask, integer_bit | quiet_bit);
}

// A pseudo-denormal as the normal number of the same value (field 0 has
// the scale of field 1); any other encoding as it is. After this, and once
// the unsupported encodings are answered, every encoding has its integer
// bit set exactly where its field is not 0.
soft_extended canonical(soft_extended x)
{
    if (field_of(x) == 0 && (x.significand() & integer_bit))
        return make(sign_of(x), 1, x.significand());
    return x;
}

// Finite nonzero values only.
parts unpack(soft_extended x)
{
    parts p{sign_of(x), field_of(x), x.significand()};
    if (p.exp == 0) {  // denormal: the field 0 scales like field 1
        const int shift = leading_zeros(p.sig);
        p.sig <<= shift;
        p.exp = 1 - shift;
    }
    return p;
}

// A NaN operand comes back quieted. Of two NaNs the unit keeps the one with
// the larger significand (so a quiet NaN beats a signalling one); on equal
// significands the positive one.
soft_extended propagate_nan(soft_extended a, soft_extended b)
{
    soft_extended pick = b;
    if (is_nan(a) && is_nan(b)) {
        if (a.significand() > b.significand() || (a.significand() == b.significand() && !sign_of(a))) {
            pick = a;
        }
    } else if (is_nan(a)) {
        pick = a;
    }
    return soft_extended::from_bits(pick.sign_exponent(), pick.significand() | quiet_bit);
}

// Rounds sig.extra * 2^(exp - bias - 63) to the format: sig has its integer
// bit set, extra holds the bits below the significand with any further
// nonzero bits folded into its lowest bit. Rounding happens exactly once,
// after denormalising, as the unit does with underflow masked.
soft_extended round_and_pack(bool neg, int exp, std::uint64_t sig, std::uint64_t extra)
{
    if (exp < 1) {
        // Tiny: shift into the denormal format, whose field 0 has the scale of field 1.
        shift_right_sticky(sig, extra, 1 - exp);
        exp = 1;
    }
    detail::round_significand(sig, exp, extra, half_ulp);
    if (exp >= exponent_mask)
        return infinity(neg);
    // A denormal that did not round up into the integer bit keeps field 0.
    return make(neg, (sig & integer_bit) ? exp : 0, sig);
}

// a + b for finite nonzero magnitudes with equal signs.
soft_extended add_magnitudes(parts a, parts b)
{
    if (a.exp < b.exp)
        std::swap(a, b);
    std::uint64_t b_sig = b.sig, extra = 0;
    shift_right_sticky(b_sig, extra, a.exp - b.exp);
    std::uint64_t sig = a.sig + b_sig;
    if (sig < a.sig) {  // carry: one more integer bit, shift it back in
        shift_right_sticky(sig, extra, 1);
        sig |= integer_bit;
        ++a.exp;
    }
    return round_and_pack(a.neg, a.exp, sig, extra);
}

// a + b for finite nonzero magnitudes with opposite signs.
soft_extended subtract_magnitudes(parts a, parts b)
{
    if (a.exp < b.exp || (a.exp == b.exp && a.sig < b.sig))
        std::swap(a, b);
    if (a.exp == b.exp && a.sig == b.sig)
        return zero(false);  // x - x = +0 in nearest mode
    // Sticky bits can only appear when b is shifted past all 64 guard bits;
    // then at most one bit of cancellation follows, so the folded bit stays
    // far below the rounding position and still decides ties correctly.
    std::uint64_t b_sig = b.sig, b_extra = 0;
    shift_right_sticky(b_sig, b_extra, a.exp - b.exp);
    std::uint64_t extra = 0 - b_extra;
    std::uint64_t sig = a.sig - b_sig - (b_extra != 0);
    int exp = a.exp;
    if (sig == 0) {  // massive cancellation: only possible when exact
        sig = extra;
        extra = 0;
        exp -= 64;
    }
    const int shift = leading_zeros(sig);
    if (shift != 0) {
        sig = (sig << shift) | (extra >> (64 - shift));
        extra <<= shift;
        exp -= shift;
    }
    return round_and_pack(a.neg, exp, sig, extra);
}

// a * b for finite nonzero values, the sign given.
soft_extended product(bool neg, parts a, parts b)
{
    // The product of two significands in [2^63, 2^64) is exact in 128 bits
    // and needs at most one bit of normalisation.
    detail::u128 p = detail::multiply(a.sig, b.sig);
    int exp = a.exp + b.exp - exponent_bias + 1;
    if (!(p.hi & integer_bit)) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exp;
    }
    return round_and_pack(neg, exp, p.hi, p.lo);
}

// a / b for finite nonzero values, the sign given.
soft_extended quotient(bool neg, parts a, parts b)
{
    // Scale the dividend so the quotient has exactly 64 bits; the remainder
    // gives one more bit (guard) and whether anything is left (sticky).
    int exp = a.exp - b.exp + exponent_bias;
    std::uint64_t hi = a.sig, lo = 0;
    if (a.sig >= b.sig) {
        hi = a.sig >> 1;
        lo = a.sig << 63;
    } else {
        --exp;
    }
    std::uint64_t rem;
    const std::uint64_t q = detail::divide(hi, lo, b.sig, rem);
    // The remainder is never exactly half the divisor: a quotient of two
    // 64-bit significands cannot be a tie at 65 bits. So guard is 2*rem >
    // divisor (written without overflow), and any nonzero remainder is sticky.
    const bool guard = rem > b.sig - rem;
    return round_and_pack(neg, exp, q, (guard ? half_ulp : 0) | (rem != 0));
}

// -1 less, 0 equal, 1 greater: encodings with their integer bit set exactly
// where the field is not 0, and no NaN. Of equal signs they order like
// (exponent field, significand).
int order(soft_extended a, soft_extended b)
{
    if (sign_of(a) != sign_of(b))
        return sign_of(a) ? -1 : 1;
    const int fa = field_of(a), fb = field_of(b);
    int magnitude = 0;
    if (fa != fb) {
        magnitude = fa < fb ? -1 : 1;
    } else if (a.significand() != b.significand()) {
        magnitude = a.significand() < b.significand() ? -1 : 1;
    }
    return sign_of(a) ? -magnitude : magnitude;
}

// compare for the operands that are not both normal numbers: kept out of
// line, so that the usual comparison stays a short leaf.
FTOC_SOFT_EXTENDED_COLD FTOC_SOFT_EXTENDED_NOINLINE int compare_others(soft_extended a, soft_extended b)
{
    if (is_unsupported(a) || is_unsupported(b) || is_nan(a) || is_nan(b))
        return 2;
    if (is_zero(a) && is_zero(b))
        return 0;
    return order(canonical(a), canonical(b));
}

// -1 less, 0 equal, 1 greater, 2 unordered.
int compare(soft_extended a, soft_extended b)
{
    // Two normal numbers, as the digit loop compares, need no other test.
    const unsigned normal_fields = exponent_mask - 1;
    if (FTOC_SOFT_EXTENDED_LIKELY(static_cast<unsigned>(field_of(a) - 1) < normal_fields &&
                                  static_cast<unsigned>(field_of(b) - 1) < normal_fields &&
                                  (a.significand() & b.significand() & integer_bit))) {
        return order(a, b);
    }
    return compare_others(a, b);
}

}  // namespace

// ---- construction and conversion -------------------------------------------

soft_extended::soft_extended(double d)
{
    const std::uint64_t bits = bits_of(d);
    const bool neg = bits >> binary64::sign_position;
    const int field = static_cast<int>((bits >> binary64::fraction_bits) & binary64::exponent_mask);
    const std::uint64_t fraction = bits & binary64::fraction_mask;
    if (field == binary64::exponent_mask) {
        // Infinity, or NaN with the payload moved up; loading quiets it.
        *this = fraction == 0 ? infinity(neg)
                              : make(neg, exponent_mask,
                                     integer_bit | quiet_bit | (fraction << binary64::dropped_bits));
    } else if (field == 0) {
        if (fraction == 0) {
            *this = zero(neg);
        } else {  // a double subnormal is a normal extended value
            const int shift = leading_zeros(fraction);
            // Field 0 has the scale of field 1.
            *this = make(neg,
                         exponent_bias + 1 - binary64::exponent_bias - binary64::fraction_bits +
                             layout::fraction_bits - shift,
                         fraction << shift);
        }
    } else {
        *this = make(neg, field - binary64::exponent_bias + exponent_bias,
                     integer_bit | (fraction << binary64::dropped_bits));
    }
}

soft_extended::operator double() const
{
    const soft_extended x = is_unsupported(*this) ? default_nan() : *this;
    const bool neg = sign_of(x);
    std::uint64_t bits = 0;
    if (is_nan(x)) {
        // The payload is truncated to 52 bits and quieted, so it stays a NaN.
        bits = binary64::infinity_bits | ((x.sig_ | quiet_bit) << 1 >> (binary64::dropped_bits + 1));
    } else if (is_inf(x)) {
        bits = binary64::infinity_bits;
    } else if (!is_zero(x)) {
        const parts p = unpack(x);
        // Biased double exponent; below 1 the value is a double subnormal, so
        // more significand bits fall below the last place kept.
        const int exp = p.exp - exponent_bias + binary64::exponent_bias;
        const int dropped = exp >= 1 ? binary64::dropped_bits : binary64::dropped_bits + 1 - exp;
        if (exp >= binary64::exponent_mask) {
            bits = binary64::infinity_bits;
        } else if (dropped <= 64) {
            std::uint64_t kept = dropped == 64 ? 0 : p.sig >> dropped;
            const std::uint64_t rest = dropped == 64 ? p.sig : p.sig & ((std::uint64_t{1} << dropped) - 1);
            kept += detail::round_up(kept, rest, std::uint64_t{1} << (dropped - 1));
            // kept includes the implicit bit above the fraction, so adding it
            // onto the exponent field below lets a rounding carry step the
            // exponent up, up to infinity, and turns a subnormal into the
            // smallest normal.
            const std::uint64_t base =
                exp >= 1 ? static_cast<std::uint64_t>(exp - 1) << binary64::fraction_bits : 0;
            bits = base + kept;
            if (bits >= binary64::infinity_bits)
                bits = binary64::infinity_bits;
        }
        // else: below half the smallest subnormal, rounds to zero
    }
    bits |= static_cast<std::uint64_t>(neg) << binary64::sign_position;
    return double_from_bits(bits);
}

// ---- arithmetic ------------------------------------------------------------

soft_extended soft_extended::add_general(soft_extended a, soft_extended b, bool negate_b)
{
    // The unit checks for unsupported operands before anything else, NaNs
    // included.
    if (is_unsupported(a) || is_unsupported(b))
        return default_nan();
    a = canonical(a);
    b = canonical(b);
    if (is_nan(a) || is_nan(b))
        return propagate_nan(a, b);  // NaN keeps its own sign
    if (negate_b)
        b = -b;
    if (is_inf(a))
        return is_inf(b) && sign_of(a) != sign_of(b) ? default_nan() : a;
    if (is_inf(b))
        return b;
    if (is_zero(a))
        return is_zero(b) ? zero(sign_of(a) && sign_of(b)) : b;
    if (is_zero(b))
        return a;
    const parts pa = unpack(a), pb = unpack(b);
    return pa.neg == pb.neg ? add_magnitudes(pa, pb) : subtract_magnitudes(pa, pb);
}

soft_extended soft_extended::add_rounded(std::uint16_t se, std::uint64_t sig, std::uint64_t extra, bool carry)
{
    int exp = se & exponent_mask;
    if (carry) {
        // One more integer bit: shift back by one place. The bit that leaves
        // `extra` is 0, as the addend was shifted by less than 64 places.
        extra = (extra >> 1) | (sig << 63);
        sig = (sig >> 1) | integer_bit;
        ++exp;
    }
    return round_and_pack(se & sign_bit, exp, sig, extra);
}

soft_extended soft_extended::multiply_general(soft_extended a, soft_extended b, bool divide)
{
    if (is_unsupported(a) || is_unsupported(b))
        return default_nan();
    a = canonical(a);
    b = canonical(b);
    if (is_nan(a) || is_nan(b))
        return propagate_nan(a, b);
    const bool neg = sign_of(a) != sign_of(b);
    // A divisor's zero and infinity trade places: x / 0 is infinite as
    // x * inf is, x / inf is zero as x * 0 is, and 0 / 0 is as invalid as
    // 0 * inf.
    const bool b_infinite = divide ? is_zero(b) : is_inf(b);
    const bool b_zero = divide ? is_inf(b) : is_zero(b);
    if (is_inf(a) || b_infinite)
        return is_zero(a) || b_zero ? default_nan() : infinity(neg);
    if (is_zero(a) || b_zero)
        return zero(neg);
    const parts pa = unpack(a), pb = unpack(b);
    return divide ? quotient(neg, pa, pb) : product(neg, pa, pb);
}

// ---- comparisons -----------------------------------------------------------

bool operator==(soft_extended a, soft_extended b)
{
    return compare(a, b) == 0;
}
bool operator!=(soft_extended a, soft_extended b)
{
    return compare(a, b) != 0;
}
bool operator<(soft_extended a, soft_extended b)
{
    return compare(a, b) == -1;
}
bool operator<=(soft_extended a, soft_extended b)
{
    const int c = compare(a, b);
    return c == -1 || c == 0;
}
bool operator>(soft_extended a, soft_extended b)
{
    return compare(a, b) == 1;
}
bool operator>=(soft_extended a, soft_extended b)
{
    const int c = compare(a, b);
    return c == 1 || c == 0;
}

}  // namespace ftoc
