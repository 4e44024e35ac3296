// The Fahrenheit entry worked out step by step, independently of
// the program: its own scan over a string, and MPFR (64-bit precision, the
// extended exponent range) carrying out every rounding of the conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

struct entry_outcome {
    bool fail = false;
    bool eof = false;
    std::size_t consumed = 0;  // bytes the extraction took, whitespace included
    long double extended = 0;  // on success: what the long double extraction stores
    // On success: the entry's extended value itself, in the layout's fields.
    std::uint16_t sign_exponent = 0;
    std::uint64_t significand = 0;
    double value = 0;  // on success: what the double extraction stores
};

// `text` as it reaches the scan; its end is the end of input.
entry_outcome reference_entry(std::string_view text);

// Standard input in text mode: the bytes before the first 0x1A, every CR
// removed.
std::string text_mode(std::string_view bytes);

}  // namespace support
