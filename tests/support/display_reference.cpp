/*
 * Turns a value into six-digit text in fixed or exponent form. The double overload answers NaN,
 * infinity and zero itself; the MPFR overload sets the sign aside, rounds the magnitude and puts
 * the sign back last.
 */
#include "display_reference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "mpfr_scoped.h"

namespace support {

std::string reference_text(mpfr_t x)
{
    const bool negative = mpfr_signbit(x) != 0;
    mpfr_abs(x, x, MPFR_RNDN);
    char buffer[16];
    mpfr_exp_t point;  // x rounds to 0.d1d2d3d4d5d6 × 10^point
    mpfr_get_str(buffer, &point, 10, 6, x, MPFR_RNDN);
    std::string digits(buffer);
    const long e = static_cast<long>(point) - 1;

    std::string text, exponent;
    // 98.6 gives digits 986000 and e = 1, so 98.6000; 0.0001 has e = -4 and gets three zeros after
    // the point.
    if (e >= -4 && e <= 5) {
        text = e >= 0 ? digits.substr(0, e + 1) + "." + digits.substr(e + 1)
                      : "0." + std::string(-e - 1, '0') + digits;
    } else {
        text = digits.substr(0, 1) + "." + digits.substr(1);
        char part[32];
        std::snprintf(part, sizeof part, "e%c%02ld", e < 0 ? '-' : '+', std::labs(e));
        exponent = part;
    }
    // The text always holds a point, which stops the trimming: 100000. loses its point but keeps
    // its zeros.
    const std::size_t last = text.find_last_not_of('0');
    text.erase(text[last] == '.' ? last : last + 1);
    return (negative ? "-" : "") + text + exponent;
}

std::string reference_text(double v)
{
    if (std::isnan(v))
        return std::signbit(v) ? "-NAN" : "+NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "+INF";
    if (v == 0)
        return "0";
    mpfr_number x(53);
    mpfr_set_d(x.get(), v, MPFR_RNDN);
    return reference_text(x.get());
}

}  // namespace support
