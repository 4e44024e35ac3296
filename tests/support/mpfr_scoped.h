// MPFR state that ends with a scope: a number, and the exponent range.
// Nothing of the program's here, so that the entry's reference can use it
// and still share no constant with the code it checks.
#pragma once

#include <cstdint>  // before mpfr.h, for its 64-bit integer functions
#include <mpfr.h>

namespace support {

// One MPFR number of the given precision, starting at +0.
class mpfr_number {
public:
    explicit mpfr_number(mpfr_prec_t precision)
    {
        mpfr_init2(v_, precision);
        mpfr_set_zero(v_, 1);
    }
    ~mpfr_number() { mpfr_clear(v_); }
    mpfr_number(const mpfr_number&) = delete;
    mpfr_number& operator=(const mpfr_number&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

// MPFR's exponent range set to [emin, emax] while it lives.
class mpfr_exponent_range {
public:
    mpfr_exponent_range(mpfr_exp_t emin, mpfr_exp_t emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~mpfr_exponent_range()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    mpfr_exponent_range(const mpfr_exponent_range&) = delete;
    mpfr_exponent_range& operator=(const mpfr_exponent_range&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

}  // namespace support
