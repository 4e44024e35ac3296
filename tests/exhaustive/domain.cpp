#include "domain.h"

#include <cstdlib>
#include <cstring>

namespace exhaustive {

std::uint64_t widened_binary32(std::uint32_t bits)
{
    const std::uint64_t sign = std::uint64_t{bits >> 31} << 63;
    const std::uint32_t field = bits >> 23 & 0xFF;
    std::uint64_t fraction = bits & 0x7FFFFF;
    if (field == 0xFF)  // infinities and NaNs, payload and quiet bit kept in place
        return sign | std::uint64_t{0x7FF} << 52 | fraction << 29;
    if (field != 0)
        return sign | std::uint64_t{field - 127 + 1023} << 52 | fraction << 29;
    if (fraction == 0)
        return sign;
    // A subnormal: fraction × 2^-149, normal in binary64.
    int exponent = -126;
    while ((fraction & 0x800000) == 0) {
        fraction <<= 1;
        --exponent;
    }
    return sign | std::uint64_t(exponent + 1023) << 52 | (fraction & 0x7FFFFF) << 29;
}

std::uint64_t generated_binary64(std::uint32_t index)
{
    // SplitMix64 at position `index` of the sequence the seed starts: a
    // bijective mix of a counter, so the lower halves of neighbouring
    // inputs are unrelated.
    const std::uint64_t seed = 20260126;
    std::uint64_t z = seed + (std::uint64_t{index} + 1) * 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    z ^= z >> 31;
    return std::uint64_t{index} << 32 | (z & 0xFFFFFFFF);
}

bool parse_domain(const char* name, domain& d)
{
    if (std::strcmp(name, "binary32") == 0)
        d = domain::binary32;
    else if (std::strcmp(name, "binary64") == 0)
        d = domain::binary64;
    else
        return false;
    return true;
}

bool parse_number(const char* text, unsigned long long limit, unsigned long long& n)
{
    char* end = nullptr;
    n = std::strtoull(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && n <= limit;
}

}  // namespace exhaustive
