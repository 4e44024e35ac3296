#pragma once

// Degrees Fahrenheit to degrees Celsius: (f - 32) × 5 × k in 80-bit extended
// precision, k the double nearest to 1/9, each step rounded to a 64-bit
// significand and the result once to double.
double celsius(double f);
