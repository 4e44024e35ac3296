#pragma once

// Degrees Fahrenheit to degrees Celsius, bit for bit as the system computes it.
double celsius(double f);
