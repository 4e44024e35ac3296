#pragma once

#include <cstdint>

namespace console {

// A positive binary value rounded to six significant decimal digits:
// `digits` × 10^(exponent − 5), with 100000 ≤ digits ≤ 999999, so the
// rounded value reads d1.d2d3d4d5d6 × 10^exponent.
struct six_digits {
    std::uint32_t digits;
    int exponent;
};

// Rounds significand × 2^binary_exponent exactly, nearest with ties to
// even, from the exact binary value (no intermediate rounding). The
// significand must not be 0; every exponent of the 80-bit format, its
// subnormals included, is in range.
six_digits round_to_six_digits(std::uint64_t significand, int binary_exponent);

}  // namespace console
