// The C library's printf as a judge of the display from outside: where
// long double is the x87 format and the C library is the GNU one, whose
// printf rounds the exact value of any long double to nearest, ties to
// even, "%.6Lg" writes the same digits as ftoc's display. Built only
// there (FTOC_PRINTF_JUDGE, set by the build).
#pragma once

#include <cstddef>

namespace exhaustive {

constexpr std::size_t judge_text_size = 32;

// printf's "%.6Lg" of v in ftoc's words: "+INF", "-INF", "+NAN" and
// "-NAN" by the sign bit, "0" for either zero, printf's own text for
// every other value. Returns its length, unterminated.
std::size_t printf_text(long double v, char (&text)[judge_text_size]);

}  // namespace exhaustive
