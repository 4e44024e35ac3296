// Values as their bits and back, copied through memory: the one way to
// read a floating-point value's encoding without undefined behaviour.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "extended/extended_layout.h"

namespace ftoc {

template <typename To, typename From>
To bit_copy(const From& from)
{
    static_assert(sizeof(To) == sizeof(From), "a bit copy keeps the size");
    static_assert(std::is_trivially_copyable<To>::value && std::is_trivially_copyable<From>::value,
                  "a bit copy needs plain values");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

inline std::uint64_t bits_of(double d)
{
    static_assert(sizeof(double) == 8, "double must be binary64");
    return bit_copy<std::uint64_t>(d);
}

inline double double_from_bits(std::uint64_t u)
{
    return bit_copy<double>(u);
}

// A positive quiet NaN as the x87 unit reads a double, the top fraction bit
// set: the same bits on every processor. The quiet NaN of MIPS's own
// (legacy) convention has that bit clear, and the software type, which
// reads a double as the x87 unit does, would take it for a signalling one.
inline double x87_quiet_nan()
{
    const std::uint64_t top_fraction_bit = std::uint64_t{1} << (layout::binary64::fraction_bits - 1);
    return double_from_bits(layout::binary64::infinity_bits | top_fraction_bit);
}

#ifdef FTOC_LONG_DOUBLE_IS_X87

// An x87 long double in memory: little-endian, the significand's 8 bytes,
// then the sign and exponent's 2, then padding to sizeof(long double).
inline long double x87_from_fields(std::uint16_t sign_exponent, std::uint64_t significand)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &sign_exponent, 2);
    return bit_copy<long double>(bytes);
}

inline std::uint16_t x87_sign_exponent(long double x)
{
    std::uint16_t se;
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return se;
}

inline std::uint64_t x87_significand(long double x)
{
    std::uint64_t m;
    std::memcpy(&m, &x, 8);
    return m;
}

#endif

}  // namespace ftoc
