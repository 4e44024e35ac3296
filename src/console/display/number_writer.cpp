#include "console/display/number_writer.h"

#include <algorithm>
#include <cstdint>

#include "console/display/decimal_digits.h"

namespace console {

namespace {

// Appends to a fixed text, which number_text_size keeps large enough.
class text_builder {
public:
    explicit text_builder(char* text) : text_(text) {}
    void put(char c) { text_[size_++] = c; }
    void put(const char* s)
    {
        while (*s != '\0')
            put(*s++);
    }
    void put_digits(const char* digits, int count)
    {
        for (int i = 0; i < count; ++i)
            put(digits[i]);
    }
    std::size_t size() const { return size_; }

private:
    char* text_;
    std::size_t size_ = 0;
};

}  // namespace

std::size_t number_text(ftoc::extended x, char (&text)[number_text_size])
{
    text_builder out(text);
    const std::uint16_t sign_exponent = ftoc::sign_exponent_of(x);
    const std::uint64_t significand = ftoc::significand_of(x);
    const bool negative = (sign_exponent & ftoc::layout::sign_bit) != 0;
    const unsigned biased = sign_exponent & ftoc::layout::exponent_mask;

    // Step 1: infinities and NaNs carry their sign always; zero never does.
    // An encoding the type does not support (a clear integer bit above
    // field 0: unnormals, pseudo-zeros, pseudo-infinities, pseudo-NaNs) is
    // what the type makes of it as an operand, the default NaN, negative.
    // A pseudo-denormal (field 0, integer bit set) is the value it stands
    // for, as field 0 is read below.
    const bool supported = biased == 0 || (significand & ftoc::layout::integer_bit) != 0;
    if (!supported) {
        out.put("-NAN");
        return out.size();
    }
    if (biased == ftoc::layout::exponent_mask) {
        out.put(negative ? '-' : '+');
        out.put(significand == ftoc::layout::integer_bit ? "INF" : "NAN");
        return out.size();
    }
    if (significand == 0) {
        out.put('0');
        return out.size();
    }

    // Step 2: six digits from the exact binary value. Subnormals share the
    // smallest normal exponent.
    const int binary_exponent = (biased == 0 ? 1 : static_cast<int>(biased)) - ftoc::layout::exponent_bias -
                                ftoc::layout::fraction_bits;
    const six_digits rounded = round_to_six_digits(significand, binary_exponent);
    char digits[6];
    std::uint32_t d = rounded.digits;
    for (int i = 5; i >= 0; --i, d /= 10)
        digits[i] = static_cast<char>('0' + d % 10);
    int kept = 6;  // digits left once trailing zeros go
    while (kept > 1 && digits[kept - 1] == '0')
        --kept;
    const int e = rounded.exponent;

    if (negative)
        out.put('-');

    // Steps 3 and 4: plain notation for exponents -4 to 5.
    if (e >= -4 && e <= 5) {
        if (e >= 0) {
            out.put_digits(digits, e + 1);
            if (kept > e + 1) {
                out.put('.');
                out.put_digits(digits + e + 1, kept - (e + 1));
            }
        } else {
            out.put("0.");
            for (int i = 0; i < -e - 1; ++i)
                out.put('0');
            out.put_digits(digits, kept);
        }
        return out.size();
    }

    // Step 5: exponent notation, at least two exponent digits.
    out.put(digits[0]);
    if (kept > 1) {
        out.put('.');
        out.put_digits(digits + 1, kept - 1);
    }
    out.put('e');
    out.put(e < 0 ? '-' : '+');
    char magnitude[5];
    int n = 0;
    for (int m = e < 0 ? -e : e; m != 0 || n < 2; m /= 10)
        magnitude[n++] = static_cast<char>('0' + m % 10);
    while (n > 0)
        out.put(magnitude[--n]);
    return out.size();
}

auto number_writer::put_text(iter_type out, std::ios_base& io, ftoc::extended x) -> iter_type
{
    // A number is never padded: the width is spent, not applied.
    io.width(0);
    char text[number_text_size];
    const std::size_t size = number_text(x, text);
    return std::copy(text, text + size, out);
}

auto number_writer::do_put(iter_type out, std::ios_base& io, char, double v) const -> iter_type
{
    // The widening is exact: the digits are those of the binary64 value.
    return put_text(out, io, ftoc::extended(v));
}

auto number_writer::do_put(iter_type out, std::ios_base& io, char, long double v) const -> iter_type
{
    return put_text(out, io, ftoc::from_long_double(v));
}

}  // namespace console
