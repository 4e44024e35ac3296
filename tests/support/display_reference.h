// The display's text worked out with MPFR: MPFR rounds the value to six
// significant digits (nearest, ties to even) from its exact binary value,
// and the text is put together here from those digits by the format's own
// rules.
#pragma once

#include <cstdint>  // before mpfr.h, for its 64-bit integer functions
#include <mpfr.h>
#include <string>

namespace support {

// The text for a finite nonzero value held exactly in x; x is left as its
// absolute value.
std::string reference_text(mpfr_t x);

// The text for any double: infinities and NaNs with their sign, zero
// without.
std::string reference_text(double v);

}  // namespace support
