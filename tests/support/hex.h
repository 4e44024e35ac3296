// Bit patterns as text, so that a failed comparison shows every bit.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extended/extended.h"

namespace support {

// A binary64 pattern: 0x and sixteen digits.
inline std::string hex(std::uint64_t u)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIX64, u);
    return text;
}

// An extended value's fields: the sign and exponent, a colon, the
// significand with its explicit integer bit.
inline std::string hex(std::uint16_t sign_exponent, std::uint64_t significand)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, sign_exponent, significand);
    return text;
}

inline std::string hex_extended(ftoc::extended x)
{
    return hex(ftoc::sign_exponent_of(x), ftoc::significand_of(x));
}

// A long double in the extended layout: exact wherever long double is at
// least as wide as the extended format, and exact from narrower formats.
inline std::string hex(long double x)
{
    return hex_extended(ftoc::from_long_double(x));
}

}  // namespace support
