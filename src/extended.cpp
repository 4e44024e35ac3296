#include "extended.h"

#ifndef FTOC_NATIVE_EXTENDED

#include <cmath>

namespace ftoc {

namespace {

constexpr int bias = 16383;
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;

}  // namespace

#ifdef FTOC_LONG_DOUBLE_IS_X87

// The software type chosen on purpose where long double is the x87 format
// itself: the same 80 bits, so both ways are a copy.
long double to_long_double(extended x)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t m = x.significand();
    const std::uint16_t se = x.sign_exponent();
    std::memcpy(bytes, &m, 8);
    std::memcpy(bytes + 8, &se, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

extended from_long_double(long double v)
{
    std::uint64_t m;
    std::uint16_t se;
    std::memcpy(&m, &v, 8);
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    return extended::from_bits(se, m);
}

#else

long double to_long_double(extended x)
{
    const std::uint16_t se = x.sign_exponent();
    const std::uint64_t m = x.significand();
    const int field = se & 0x7FFF;
    long double v;
    if (field == 0x7FFF)
        v = (m << 1) == 0 ? std::numeric_limits<long double>::infinity()
                          : std::numeric_limits<long double>::quiet_NaN();
    else  // a 64-bit integer and a power of two: both exact in a wider format
        v = std::ldexp(static_cast<long double>(m), (field == 0 ? 1 : field) - bias - 63);
    return se & 0x8000 ? -v : v;
}

extended from_long_double(long double v)
{
    const std::uint16_t sign = std::signbit(v) ? 0x8000 : 0;
    if (std::isnan(v))
        return extended::from_bits(sign | 0x7FFF, integer_bit | integer_bit >> 1);
    if (std::isinf(v))
        return extended::from_bits(sign | 0x7FFF, integer_bit);
    if (v == 0)
        return extended::from_bits(sign, 0);

    // |v| = m × 2^e with m in [1/2, 1). The format keeps 64 significant bits
    // down to 2^-16382 and fewer below, where its values are multiples of
    // 2^-16445.
    int e;
    const long double m = std::frexp(std::fabs(v), &e);
    int field = e - 1 + bias;
    const int bits = field >= 1 ? 64 : e + 16445;
    if (field < 1)
        field = 0;
    if (bits < 0 || (bits == 0 && m == 0.5L))  // at most half the smallest step: nearest is zero
        return extended::from_bits(sign, 0);

    // The kept bits as an integer, the rest as a fraction of one step: both
    // exact, so one comparison rounds to nearest with ties to even.
    const long double scaled = std::ldexp(m, bits);
    const long double whole = std::floor(scaled);
    const long double rest = scaled - whole;
    std::uint64_t s = static_cast<std::uint64_t>(whole);
    if (rest > 0.5L || (rest == 0.5L && (s & 1) != 0))
        ++s;

    if (field == 0)  // a subnormal that rounds up to 2^63 is the smallest normal
        return extended::from_bits(sign | (s >= integer_bit ? 1 : 0), s);
    if (s == 0) {  // carried out of 64 bits
        s = integer_bit;
        ++field;
    }
    if (field >= 0x7FFF)
        return extended::from_bits(sign | 0x7FFF, integer_bit);
    return extended::from_bits(static_cast<std::uint16_t>(sign | field), s);
}

#endif

}  // namespace ftoc

#endif
