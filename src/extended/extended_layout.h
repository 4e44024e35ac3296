// The 80-bit extended format, field by field: a 16-bit word with the sign
// (bit 15) and the biased exponent (bits 0-14), and a 64-bit significand
// whose top bit is the integer bit, explicit: set in normal numbers,
// infinities and NaNs, clear in zeros and subnormals. Every file that takes
// an extended value apart or builds one from its fields uses these.
#pragma once

#include <cstdint>
#include <limits>

// Whether long double is this format itself (x86's x87 unit), so that its
// bytes hold the two fields.
#if __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define FTOC_LONG_DOUBLE_IS_X87 1
#endif
// Where long double is narrower than this format: binary64 (32-bit ARM,
// and Microsoft's compiler, which names no long double digits), or a pair
// of doubles (POWER's default).
#if defined(_MSC_VER) || __LDBL_MANT_DIG__ == 53
#define FTOC_LONG_DOUBLE_IS_BINARY64 1
#elif __LDBL_MANT_DIG__ == 106
#define FTOC_LONG_DOUBLE_IS_DOUBLE_DOUBLE 1
#endif

namespace ftoc {
namespace layout {

constexpr int exponent_bits = 15;
constexpr int significand_bits = 64;
constexpr int fraction_bits = significand_bits - 1;  // below the binary point

constexpr std::uint16_t sign_bit = 0x8000;
constexpr std::uint16_t exponent_mask = 0x7FFF;  // also the exponent of infinities and NaNs
constexpr int exponent_bias = 16383;

constexpr std::uint64_t integer_bit = std::uint64_t{1} << fraction_bits;
constexpr std::uint64_t quiet_bit = integer_bit >> 1;  // set in a quiet NaN

// Powers of two of the integer bit: the largest finite exponent, the
// smallest normal one (biased exponent 1, which subnormals share), and
// the smallest step of all, the last bit of a subnormal.
constexpr int max_exponent = exponent_mask - 1 - exponent_bias;              // 16383
constexpr int min_normal_exponent = 1 - exponent_bias;                       // -16382
constexpr int min_subnormal_exponent = min_normal_exponent - fraction_bits;  // -16445

static_assert(exponent_mask == (1 << exponent_bits) - 1 && exponent_bias == exponent_mask / 2,
              "the bias is half the exponent range");

// binary64, which the extended type widens from and narrows to: the sign
// at bit 63, an 11-bit biased exponent, and a 52-bit fraction below an
// implicit integer bit, as the language describes double.
namespace binary64 {

using limits = std::numeric_limits<double>;
static_assert(limits::is_iec559, "double must be IEEE binary64");
constexpr int fraction_bits = limits::digits - 1;            // 52
constexpr int exponent_bias = limits::max_exponent - 1;      // 1023
constexpr int exponent_mask = 2 * limits::max_exponent - 1;  // 0x7FF, also of infinities and NaNs
constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
constexpr std::uint64_t infinity_bits = std::uint64_t{exponent_mask} << fraction_bits;
constexpr int sign_position = 63;

// The significand bits that binary64 has not, below its last place in the
// extended significand.
constexpr int dropped_bits = layout::fraction_bits - fraction_bits;  // 11
// From binary64's sign bit down to the extended word's, bit 15.
constexpr int sign_word_shift = sign_position - 15;

}  // namespace binary64

}  // namespace layout
}  // namespace ftoc
