#pragma once

// Sets the floating-point environment for the whole run: a 64-bit
// significand for every extended intermediate, rounding to nearest-even.
void set_fp_environment();
