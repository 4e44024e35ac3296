#pragma once

#include <cstddef>
#include <cstdint>

#include "console/entry/byte_runs.h"
#include "extended/extended.h"

namespace console {

// The extended value nearest to 10^-2466, which brings the smallest
// mantissas back into the range where 10^|k| can still be built.
extern const ftoc::extended ten_to_minus_2466;

// Decimal text to an extended value, digit by digit in the order the scan
// reads them: constant memory and one pass for a mantissa of any length. Every
// operation rounds to the extended format, nearest-even.
class decimal_to_extended {
public:
    // Each digit makes the accumulator accumulator × 10 + d, unless that
    // would carry it past the largest finite extended value: from then on
    // digits are left out, and the value each stood for is far below the
    // accumulator's last bit. A left-out integer digit still multiplies the
    // number by ten, through the decimal exponent; a left-out fraction digit
    // changes nothing. The digits come in runs, [first, last) a run, as the
    // scan finds them; zeros in front of the first other digit leave the
    // accumulator at zero and are passed over whole, as are the digits left
    // out.
    void integer_digits(const char* first, const char* last)
    {
        if (stage_ == exact && exact_ == 0)
            first = zeros_end(first, last);
        while (last - first >= 8 && takes_eight_digits()) {
            add_eight_digits(first);
            first += 8;
        }
        for (; first != last; ++first)
            if (!accumulate(*first - '0')) {
                move_exponent(last - first);
                return;
            }
    }

    void fraction_digits(const char* first, const char* last)
    {
        if (stage_ == exact && exact_ == 0) {
            const char* digit = zeros_end(first, last);
            move_exponent(first - digit);
            first = digit;
        }
        while (last - first >= 8 && takes_eight_digits()) {
            add_eight_digits(first);
            first += 8;
            move_exponent(-8);
        }
        for (; first != last && accumulate(*first - '0'); ++first)
            move_exponent(-1);
    }

    // The exponent part: later digits are read but no longer change the
    // value once it has reached 10^17. The digits of an entry shorter than
    // 10^16 bytes move the decimal exponent by less than 10^16, so it is
    // then far beyond both ends of the finite results, whatever follows.
    void exponent_digits(const char* first, const char* last)
    {
        for (; first != last && exponent_part_ < exponent_part_limit; ++first)
            exponent_part_ = exponent_part_ * 10 + (*first - '0');
    }

    void exponent_negative() { exponent_negative_ = true; }

    // The number's value, negated for an entry that began with "-". Only
    // values leave this object, never its address, so that the scan can
    // keep it in registers.
    ftoc::extended value(bool negative) const
    {
        return convert(stage_ == exact ? to_extended(exact_) : accumulator_, exponent_,
                       exponent_negative_ ? -exponent_part_ : exponent_part_, negative);
    }

    // The decimal exponent moved by n digits. It moves by one for each
    // digit at most, so in 64 bits it holds the exact count of any entry
    // that can be typed or piped; held at +-exponent_hold all the same, so
    // that no count can wrap it. A count at the hold, and its sum with any
    // exponent part, is far beyond both ends of the finite results, as the
    // count itself would be.
    static constexpr std::int64_t moved_exponent(std::int64_t exponent, std::ptrdiff_t n)
    {
        return n > 0 && exponent > exponent_hold - n    ? exponent_hold
               : n < 0 && exponent < -exponent_hold - n ? -exponent_hold
                                                        : exponent + n;
    }

    // Its sum with an exponent part, below 10^18, stays exact in 64 bits.
    static constexpr std::int64_t exponent_hold = INT64_MAX - 1000000000000000000;

private:
    void move_exponent(std::ptrdiff_t n) { exponent_ = moved_exponent(exponent_, n); }

    // Whether eight more digits, one at a time, would each find the
    // accumulator an exact integer below exact_limit: then the eight at
    // once make the same integer.
    bool takes_eight_digits() const { return stage_ == exact && exact_ <= eight_digits_limit; }
    void add_eight_digits(const char* digits) { exact_ = exact_ * 100000000 + eight_digits_value(digits); }

    bool accumulate(int d)
    {
        // While the accumulator is an integer below 2^64 the multiply-add
        // is exact in a 64-bit significand: nothing rounds, and a machine
        // integer does the same work in a fraction of the time, in the
        // digit loop itself.
        if (stage_ == exact && exact_ < exact_limit) {
            exact_ = exact_ * 10 + static_cast<unsigned>(d);
            return true;
        }
        return accumulate_rounded(d);
    }

    // The digits past those a 64-bit integer holds, in the extended format.
    bool accumulate_rounded(int d)
    {
        if (stage_ == exact) {
            accumulator_ = to_extended(exact_);
            stage_ = rounded;
        }
        if (stage_ == rounded) {
            // Above max/10 the product by 10 alone is beyond the largest
            // finite value; at or below it the product is at most that
            // value, and adding a digit moves it by less than half a unit.
            // max/10 is exact: the all-ones significand times 8/10 is
            // 0xCCCCCCCCCCCCCCCC, three binades down. Built from its bits,
            // so that no division runs per digit.
            const ftoc::extended carry_limit =
                ftoc::extended_from_bits(ftoc::layout::exponent_mask - 1 - 3, 0xCCCCCCCCCCCCCCCC);
            if (!(accumulator_ > carry_limit)) {
                accumulator_ = accumulator_ * ftoc::extended(10) + ftoc::extended(d);
                return true;
            }
            stage_ = full;
        }
        return false;
    }

    static ftoc::extended to_extended(std::uint64_t n);
    static ftoc::extended convert(ftoc::extended accumulator, std::int64_t exponent,
                                  std::int64_t exponent_part, bool negative);

    // exact_ × 10 + 9 stays below 2^64.
    static constexpr std::uint64_t exact_limit = 1844674407370955161;
    // At or below it, exact_ × 10^7 + 9999999 is still below exact_limit.
    static constexpr std::uint64_t eight_digits_limit = (exact_limit - 10000000) / 10000000;

    enum { exact, rounded, full } stage_ = exact;
    std::uint64_t exact_ = 0;
    ftoc::extended accumulator_ = ftoc::extended(0);
    // The exponent part takes a digit while below this, so it stays below
    // 10^18: exact in 64 bits, with room to add the decimal exponent.
    static constexpr std::int64_t exponent_part_limit = 100000000000000000;
    static_assert(10 * exponent_part_limit <= INT64_MAX - exponent_hold, "the exponents' sum is exact");
    std::int64_t exponent_ = 0;       // the decimal exponent of the digits, exact
    std::int64_t exponent_part_ = 0;  // below 10^18
    bool exponent_negative_ = false;
};

}  // namespace console
