#pragma once

// Degrees Fahrenheit to degrees Celsius, bit for bit as ftoc computes it.
double celsius(double f);
