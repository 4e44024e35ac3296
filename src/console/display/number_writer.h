#pragma once

#include <cstddef>
#include <locale>

#include "extended/extended.h"

namespace console {

// Room for the longest text of an extended value, "-1.23457e-4951".
constexpr std::size_t number_text_size = 16;

// ftoc's text for a value: "+INF", "-INF", "+NAN", "-NAN", "0" for
// either zero, otherwise six significant digits rounded exactly, in plain
// notation for decimal exponents -4 to 5 and exponent notation otherwise,
// without trailing zeros. An encoding the extended type does not support is
// its default NaN, "-NAN"; a pseudo-denormal is its value. Writes the text
// to `text`, unterminated, and returns its length.
std::size_t number_text(ftoc::extended x, char (&text)[number_text_size]);

// Writes floating-point values in ftoc's format on the stream whose
// locale holds it. The format is ftoc's one and only: the stream's
// precision and notation are set to match it at start-up, and the field
// width never pads a number.
class number_writer : public std::num_put<char> {
public:
    explicit number_writer(std::size_t refs = 0) : std::num_put<char>(refs) {}

protected:
    iter_type do_put(iter_type out, std::ios_base& io, char fill, double v) const override;
    iter_type do_put(iter_type out, std::ios_base& io, char fill, long double v) const override;

private:
    static iter_type put_text(iter_type out, std::ios_base& io, ftoc::extended x);
};

}  // namespace console
