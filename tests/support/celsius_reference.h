// The conversion worked out with MPFR: each of the three extended
// roundings and the final one to binary64 carried out on its own, so that
// the reference shares nothing with the code under test but the order of
// the roundings.
#pragma once

namespace support {

// celsius(f) from its steps. A NaN comes back as the x87 unit passes a NaN
// operand through: quieted, its sign and payload kept.
double reference_celsius(double f);

}  // namespace support
