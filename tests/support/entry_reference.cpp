// The entry worked out from its rules alone. Nothing here comes from the
// program: the extended format is described afresh in MPFR's terms, MPFR
// carries out every rounding, and GMP integers hold the exponent part and
// the decimal exponent exactly, however many digits they take.
#include "entry_reference.h"

#include <cstdint>
#include <gmp.h>
#include <limits>
#include <mpfr.h>

#include "mpfr_scoped.h"

namespace support {

namespace {

// The 80-bit extended format: a 64-bit significand and, as MPFR writes
// exponents (of 0.1b × 2^e), from its smallest subnormal, 2^-16445, up
// to just below 2^16384.
constexpr mpfr_prec_t precision = 64;
constexpr mpfr_exp_t lowest_exponent = -16444;
constexpr mpfr_exp_t highest_exponent = 16384;

// MPFR's exponent range set to the format's while it lives.
struct format_range : mpfr_exponent_range {
    format_range() : mpfr_exponent_range(lowest_exponent, highest_exponent) {}
};

// The format's fields of x, a finite value of it: the sign and the
// biased exponent, 1 for the smallest normal exponent (2^-16382) and 0
// for the subnormals below it, then the significand, its integer bit on
// top.
void set_fields(entry_outcome& out, mpfr_srcptr x)
{
    out.sign_exponent = mpfr_signbit(x) ? 0x8000 : 0;
    out.significand = 0;
    if (mpfr_zero_p(x))
        return;
    const mpfr_exp_t smallest_normal = lowest_exponent + precision - 2;
    const mpfr_exp_t top = mpfr_get_exp(x) - 1 > smallest_normal ? mpfr_get_exp(x) - 1 : smallest_normal;
    mpfr_t s;
    mpfr_init2(s, precision);
    mpfr_abs(s, x, MPFR_RNDN);
    mpfr_mul_2si(s, s, precision - 1 - top, MPFR_RNDN);  // exact: an integer below 2^64
    out.significand = mpfr_get_uj(s, MPFR_RNDN);
    mpfr_clear(s);
    if (out.significand >> (precision - 1) != 0)
        out.sign_exponent |= static_cast<std::uint16_t>(top - smallest_normal + 1);
}

// One MPFR number at the format's precision.
struct number : mpfr_number {
    number() : mpfr_number(precision) {}
};

// One GMP integer.
class integer {
public:
    integer() { mpz_init(v_); }
    ~integer() { mpz_clear(v_); }
    integer(const integer&) = delete;
    integer& operator=(const integer&) = delete;
    mpz_ptr get() { return v_; }

private:
    mpz_t v_;
};

// Completes one rounding: overflow and gradual underflow as the format
// has them, nearest-even.
void rounded(mpfr_ptr x, int ternary)
{
    mpfr_subnormalize(x, mpfr_check_range(x, ternary, MPFR_RNDN), MPFR_RNDN);
}

bool whitespace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// r = 10^m by the written square-and-multiply, each product rounded.
void power_of_ten(mpfr_ptr r, unsigned long m)
{
    number q;
    mpfr_set_ui(r, 1, MPFR_RNDN);
    mpfr_set_ui(q.get(), 10, MPFR_RNDN);
    while (m > 0) {
        if (m % 2 == 1)
            rounded(r, mpfr_mul(r, r, q.get(), MPFR_RNDN));
        m /= 2;
        if (m > 0)
            rounded(q.get(), mpfr_mul(q.get(), q.get(), q.get(), MPFR_RNDN));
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
    format_range range;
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
    integer k;  // the decimal exponent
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
        rounded(t.get(), mpfr_mul_ui(t.get(), acc.get(), 10, MPFR_RNDN));
        if (!mpfr_inf_p(t.get()))
            rounded(t.get(),
                    mpfr_add_ui(t.get(), t.get(), static_cast<unsigned long>(s[i] - '0'), MPFR_RNDN));
        if (mpfr_inf_p(t.get())) {
            if (!fraction)
                mpz_add_ui(k.get(), k.get(), 1);
        } else {
            mpfr_set(acc.get(), t.get(), MPFR_RNDN);
            if (fraction)
                mpz_sub_ui(k.get(), k.get(), 1);
        }
    }
    if (!has_digits)
        return failed();

    // Exponent part: every digit counts, and it moves the decimal exponent
    // by its whole value.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negative_exponent = s[i++] == '-';
        if (i == s.size() || !digit(s[i]))
            return failed();
        integer e;
        for (; i < s.size() && digit(s[i]); ++i) {
            mpz_mul_ui(e.get(), e.get(), 10);
            mpz_add_ui(e.get(), e.get(), static_cast<unsigned long>(s[i] - '0'));
        }
        (negative_exponent ? mpz_sub : mpz_add)(k.get(), k.get(), e.get());
    }
    out.consumed = i;

    // Conversion. Zero: zero, whatever the exponent. Very small: one factor
    // of 10^-2466 (the nearest extended value) and the exponent raised by
    // 2466; still below -4931, zero. Very large: above 4932, the largest
    // finite double. Scaling: divided or multiplied by 10^|k|; a product
    // beyond the largest finite extended value gives the largest finite
    // double instead.
    const double largest = std::numeric_limits<double>::max();
    mpfr_ptr x = acc.get();
    bool is_largest = false;
    if (mpfr_zero_p(x)) {
        // zero
    } else {
        if (mpz_cmp_si(k.get(), -4931) <= 0) {
            number c;
            mpfr_set_str(c.get(), "1e-2466", 10, MPFR_RNDN);  // a normal number: one rounding
            rounded(x, mpfr_mul(x, x, c.get(), MPFR_RNDN));
            mpz_add_ui(k.get(), k.get(), 2466);
        }
        if (mpz_cmp_si(k.get(), -4931) < 0) {
            mpfr_set_zero(x, 1);
        } else if (mpz_cmp_si(k.get(), 4932) > 0) {
            is_largest = true;
        } else if (mpz_sgn(k.get()) < 0) {
            number p;
            power_of_ten(p.get(), mpz_get_ui(k.get()));  // |k|
            rounded(x, mpfr_div(x, x, p.get(), MPFR_RNDN));
        } else if (mpz_sgn(k.get()) > 0) {
            number p;
            power_of_ten(p.get(), mpz_get_ui(k.get()));
            rounded(t.get(), mpfr_mul(t.get(), x, p.get(), MPFR_RNDN));
            if (mpfr_inf_p(t.get()))
                is_largest = true;
            else
                mpfr_set(x, t.get(), MPFR_RNDN);
        }
    }
    if (is_largest)
        mpfr_set_d(x, largest, MPFR_RNDN);
    if (negative)
        mpfr_neg(x, x, MPFR_RNDN);
    out.extended = mpfr_get_ld(x, MPFR_RNDN);
    set_fields(out, x);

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
