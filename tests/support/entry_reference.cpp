#include "entry_reference.h"

#include <cstdint>
#include <limits>
#include <mpfr.h>

#include "mpfr_extended.h"

namespace support {

namespace {

// One MPFR number at the extended format's 64-bit precision.
class number {
public:
    number()
    {
        mpfr_init2(v_, extended_precision);
        mpfr_set_zero(v_, 1);
    }
    ~number() { mpfr_clear(v_); }
    number(const number&) = delete;
    number& operator=(const number&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

bool whitespace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// r = 10^m by the written square-and-multiply, each product rounded.
void power_of_ten(mpfr_ptr r, long m)
{
    number q;
    mpfr_set_ui(r, 1, MPFR_RNDN);
    mpfr_set_ui(q.get(), 10, MPFR_RNDN);
    while (m > 0) {
        if (m % 2 == 1)
            round_extended(r, mpfr_mul(r, r, q.get(), MPFR_RNDN));
        m /= 2;
        if (m > 0)
            round_extended(q.get(), mpfr_mul(q.get(), q.get(), q.get(), MPFR_RNDN));
    }
}

}  // namespace

std::string text_mode(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        if (c == '\x1a')
            break;
        if (c != '\r')
            text += c;
    }
    return text;
}

entry_outcome reference_entry(std::string_view s)
{
    extended_range range;
    entry_outcome out;
    std::size_t i = 0;
    const auto failed = [&] {
        out.fail = true;
        out.eof = i == s.size();
        out.consumed = i;
        return out;
    };

    // Preparation: whitespace, then end of input fails.
    while (i < s.size() && whitespace(s[i]))
        ++i;
    if (i == s.size())
        return failed();

    // Scan and mantissa: each digit's multiply-add, rounded twice. A digit
    // whose multiply-add would overflow is left out; an integer digit left
    // out still counts ten, a fraction digit left out counts nothing.
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    number acc, t;
    long long k = 0;
    bool has_digits = false;
    bool fraction = false;
    for (;; ++i) {
        if (!fraction && i < s.size() && s[i] == '.') {
            fraction = true;
            continue;
        }
        if (i == s.size() || !digit(s[i]))
            break;
        has_digits = true;
        round_extended(t.get(), mpfr_mul_ui(t.get(), acc.get(), 10, MPFR_RNDN));
        if (!mpfr_inf_p(t.get()))
            round_extended(t.get(),
                           mpfr_add_ui(t.get(), t.get(), static_cast<unsigned long>(s[i] - '0'), MPFR_RNDN));
        if (mpfr_inf_p(t.get())) {
            if (!fraction)
                ++k;
        } else {
            mpfr_set(acc.get(), t.get(), MPFR_RNDN);
            if (fraction)
                --k;
        }
    }
    if (!has_digits)
        return failed();
    // The decimal exponent is a saturating 32-bit counter; it only ever
    // moves one way during the mantissa.
    k = k < INT32_MIN ? INT32_MIN : k > INT32_MAX ? INT32_MAX : k;

    // Exponent part, capped at 49320 before each digit.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negative_exponent = s[i++] == '-';
        if (i == s.size() || !digit(s[i]))
            return failed();
        long long e = 0;
        for (; i < s.size() && digit(s[i]); ++i)
            if (e < 49320)
                e = e * 10 + (s[i] - '0');
        k += negative_exponent ? -e : e;
    }
    k = k < -493200 ? -493200 : k > 493200 ? 493200 : k;
    out.consumed = i;

    // Conversion: zero, very small, very large, scaling.
    const double largest = std::numeric_limits<double>::max();
    mpfr_ptr x = acc.get();
    bool is_largest = false;
    if (!mpfr_zero_p(x) && k <= -4931) {
        number c;
        mpfr_set_str(c.get(), "1e-2466", 10, MPFR_RNDN);
        round_extended(x, mpfr_mul(x, x, c.get(), MPFR_RNDN));
        k += 2466;
        if (k < -4931)
            mpfr_set_zero(x, 1);
    }
    if (mpfr_zero_p(x)) {
        // zero, whatever the exponent
    } else if (k > 4932) {
        is_largest = true;
    } else if (k < 0) {
        number p;
        power_of_ten(p.get(), -k);
        round_extended(x, mpfr_div(x, x, p.get(), MPFR_RNDN));
    } else if (k > 0) {
        // A product that would round past the largest finite value gives
        // the largest finite double instead.
        number p;
        power_of_ten(p.get(), k);
        round_extended(t.get(), mpfr_mul(t.get(), x, p.get(), MPFR_RNDN));
        if (mpfr_inf_p(t.get()))
            is_largest = true;
        else
            mpfr_set(x, t.get(), MPFR_RNDN);
    }
    if (is_largest)
        mpfr_set_d(x, largest, MPFR_RNDN);
    if (negative)
        mpfr_neg(x, x, MPFR_RNDN);
    out.extended = mpfr_get_ld(x, MPFR_RNDN);
    const extended_fields fields = fields_of(x);
    out.sign_exponent = fields.sign_exponent;
    out.significand = fields.significand;

    // Narrowing.
    if (mpfr_cmp_d(x, largest) > 0)
        out.value = largest;
    else if (mpfr_cmp_d(x, -largest) < 0)
        out.value = -largest;
    else
        out.value = mpfr_get_d(x, MPFR_RNDN);
    return out;
}

}  // namespace support
