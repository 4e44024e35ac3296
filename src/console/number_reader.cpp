#include "number_reader.h"

#include <limits>

#include "decimal_to_extended.h"

namespace console {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits as long as they come; `add` takes each one's value.
template <typename Add>
std::istreambuf_iterator<char> digits(std::istreambuf_iterator<char> in, std::istreambuf_iterator<char> end,
                                      Add add)
{
    for (char c; in != end && is_digit(c = *in); ++in)
        add(c - '0');
    return in;
}

}  // namespace

std::istreambuf_iterator<char> number_reader::read_extended(iter_type in, iter_type end,
                                                            std::ios_base::iostate& err, ftoc::extended& v)
{
    // The sentry has skipped the whitespace; every character from here on
    // is consumed only once it is known to belong to the number.
    decimal_to_extended number;
    bool negative = false;
    bool has_digits = false;

    if (in != end && (*in == '+' || *in == '-')) {
        negative = *in == '-';
        ++in;
    }
    in = digits(in, end, [&](int d) {
        number.integer_digit(d);
        has_digits = true;
    });
    if (in != end && *in == '.')
        in = digits(++in, end, [&](int d) {
            number.fraction_digit(d);
            has_digits = true;
        });

    bool complete = has_digits;
    if (complete && in != end && (*in == 'e' || *in == 'E')) {
        if (++in != end && (*in == '+' || *in == '-')) {
            if (*in == '-')
                number.exponent_negative();
            ++in;
        }
        complete = in != end && is_digit(*in);
        in = digits(in, end, [&](int d) { number.exponent_digit(d); });
    }

    if (!complete) {
        // A sign, point, letter or sign already read stays consumed.
        err |= std::ios_base::failbit;
        if (in == end)
            err |= std::ios_base::eofbit;
        return in;
    }
    v = number.value(negative);
    return in;
}

number_reader::iter_type number_reader::do_get(iter_type in, iter_type end, std::ios_base&,
                                               std::ios_base::iostate& err, long double& v) const
{
    ftoc::extended x;
    in = read_extended(in, end, err, x);
    if (!(err & std::ios_base::failbit))
        v = ftoc::to_long_double(x);
    return in;
}

number_reader::iter_type number_reader::do_get(iter_type in, iter_type end, std::ios_base&,
                                               std::ios_base::iostate& err, double& v) const
{
    ftoc::extended x;
    in = read_extended(in, end, err, x);
    if (err & std::ios_base::failbit)
        return in;

    // Beyond the binary64 range the largest finite double with the
    // number's sign, tested before the rounding that would overflow.
    const double largest = std::numeric_limits<double>::max();
    if (x > ftoc::extended(largest))
        v = largest;
    else if (x < -ftoc::extended(largest))
        v = -largest;
    else
        v = static_cast<double>(x);
    return in;
}

std::locale entry_locale()
{
    // Not owned by any locale (one reference of its own), so that no
    // locale ever deletes it.
    static number_reader reader(1);
    return std::locale(std::locale::classic(), &reader);
}

}  // namespace console
