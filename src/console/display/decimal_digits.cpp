#include "console/display/decimal_digits.h"

#include "extended/wide_integer.h"

namespace console {

namespace {

int bit_length(std::uint64_t v)
{
    return v == 0 ? 0 : 64 - ftoc::detail::leading_zeros(v);
}

constexpr std::uint32_t small_powers_of_five[] = {
    1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};

// 5^(13 j) for j up to power_steps, worked out as the program is compiled:
// enough to scale every binary64 value in one step (5^351 and below).
constexpr int power_steps = 27;
struct power_of_five_table {
    std::uint32_t limbs[power_steps + 1][26];  // 5^351 < 2^816
    int size[power_steps + 1];
};

constexpr power_of_five_table make_powers_of_five()
{
    power_of_five_table t{};
    t.limbs[0][0] = 1;
    t.size[0] = 1;
    for (int j = 1; j <= power_steps; ++j) {
        std::uint64_t carry = 0;
        for (int i = 0; i < t.size[j - 1]; ++i) {
            const std::uint64_t p = std::uint64_t{t.limbs[j - 1][i]} * small_powers_of_five[13] + carry;
            t.limbs[j][i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        t.size[j] = t.size[j - 1];
        if (carry != 0)
            t.limbs[j][t.size[j]++] = static_cast<std::uint32_t>(carry);
    }
    return t;
}

constexpr power_of_five_table powers_of_five = make_powers_of_five();

// An unsigned integer of fixed size, big enough for every product below:
// the largest is a 64-bit significand times 5^4957 (scaling the smallest
// 80-bit subnormals, near 2^-16445, to six digits from an estimate one
// below their decimal exponent), under 11 600 bits. It lives on the stack:
// no heap.
class fixed_size_big_unsigned {
public:
    explicit fixed_size_big_unsigned(std::uint64_t value)
    {
        while (value != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(value);
            value >>= 32;
        }
    }

    // Copies the limbs in use only.
    fixed_size_big_unsigned(const fixed_size_big_unsigned& other) : size_(other.size_)
    {
        for (int i = 0; i < size_; ++i)
            limbs_[i] = other.limbs_[i];
    }
    fixed_size_big_unsigned& operator=(const fixed_size_big_unsigned&) = delete;

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t p = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // Multiplies by a factor of up to 64 bits in one pass: limb i of the
    // product takes limb i times the factor's low word and limb i - 1
    // times its high word, and both products' high halves carry on.
    void multiply(std::uint64_t factor)
    {
        const std::uint64_t low = factor & 0xFFFFFFFF, high = factor >> 32;
        std::uint64_t carry = 0;  // below 2^34
        std::uint64_t below = 0;  // the limb under this one, as it was
        for (int i = 0; i < size_ + 2; ++i) {
            const std::uint64_t limb = i < size_ ? limbs_[i] : 0;
            const std::uint64_t a = limb * low, b = below * high;
            const std::uint64_t sum = (a & 0xFFFFFFFF) + (b & 0xFFFFFFFF) + carry;
            limbs_[i] = static_cast<std::uint32_t>(sum);
            carry = (sum >> 32) + (a >> 32) + (b >> 32);
            below = limb;
        }
        size_ += 2;
        trim();
    }

    void multiply_by_power_of_five(int n)
    {
        // A value of one or two limbs (a significand, or 1) takes the
        // largest power of 5^13 the table has whole, times itself.
        if (size_ <= 2 && n >= 2 * 13) {
            const std::uint64_t factor = bits_from(0);
            const int steps = n / 13 < power_steps ? n / 13 : power_steps;
            size_ = powers_of_five.size[steps];
            for (int i = 0; i < size_; ++i)
                limbs_[i] = powers_of_five.limbs[steps][i];
            n -= 13 * steps;
            if (factor != 1)
                multiply(factor);
        }
        for (; n >= 13; n -= 13)
            multiply(small_powers_of_five[13]);
        multiply(small_powers_of_five[n]);
    }

    void shift_left(int bits)
    {
        if (size_ == 0)
            return;
        const int words = bits / 32;
        const int rest = bits % 32;
        limbs_[size_] = 0;
        for (int i = size_; i >= 0; --i) {
            const std::uint32_t high = limbs_[i];
            const std::uint32_t low = i > 0 ? limbs_[i - 1] : 0;
            limbs_[i + words] = rest == 0 ? high : high << rest | low >> (32 - rest);
        }
        for (int i = 0; i < words; ++i)
            limbs_[i] = 0;
        size_ += words + 1;
        trim();
    }

    // Only for a smaller or equal value.
    void subtract(const fixed_size_big_unsigned& other) { subtract_product(other, 1); }

    // Subtracts other × factor, which must not exceed this value, in one
    // pass.
    void subtract_product(const fixed_size_big_unsigned& other, std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t p = (i < other.size_ ? std::uint64_t{other.limbs_[i]} * factor : 0) + carry;
            carry = p >> 32;
            const std::uint64_t d = std::uint64_t{limbs_[i]} - static_cast<std::uint32_t>(p) - borrow;
            limbs_[i] = static_cast<std::uint32_t>(d);
            borrow = d >> 63;
        }
        trim();
    }

    int bit_length() const
    {
        return size_ == 0 ? 0 : 32 * (size_ - 1) + console::bit_length(limbs_[size_ - 1]);
    }

    // floor(value / 2^position) modulo 2^64; a negative position shifts
    // left instead, for a value short enough.
    std::uint64_t bits_from(int position) const
    {
        if (position < 0)
            return bits_from(0) << -position;
        const int word = position / 32, rest = position % 32;
        const std::uint64_t low = limb(word) | limb(word + 1) << 32;
        return rest == 0 ? low : low >> rest | limb(word + 2) << (64 - rest);
    }

    // Whether any bit below 2^position is set.
    bool any_below(int position) const
    {
        const int word = position / 32, rest = position % 32;
        for (int i = 0; i < word && i < size_; ++i)
            if (limbs_[i] != 0)
                return true;
        return rest != 0 && word < size_ && (limbs_[word] & ((std::uint32_t{1} << rest) - 1)) != 0;
    }

    bool is_zero() const { return size_ == 0; }

    friend int compare(const fixed_size_big_unsigned& a, const fixed_size_big_unsigned& b)
    {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    std::uint64_t limb(int i) const { return i < size_ ? limbs_[i] : 0; }

    void trim()
    {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    static constexpr int capacity = 530;  // 32-bit limbs, 16 960 bits

    int size_ = 0;  // limbs in use; the highest one in use is not 0
    std::uint32_t limbs_[capacity];
};

// floor(e × log10 2), from a factor a little below log10 2: never above the
// decimal exponent of a value in [2^e, 2^(e+1)), and at most one below it,
// since no e of the 80-bit range has e × log10 2 that close above an
// integer.
int estimate_log10_of_power_of_two(int e)
{
    const std::int64_t p = std::int64_t{e} * 1292913986;  // log10 2 × 2^32
    return static_cast<int>(p >= 0 ? p >> 32 : -((-p + 0xFFFFFFFF) >> 32));
}

// m × 10^(5 − x) as its integer part and where the rest stands.
struct integer_part_and_rest {
    std::uint32_t whole;  // floor(m × 10^(5 − x))
    int half;             // the rest against one half: -1 below, 0 a tie, 1 above
    bool exact;           // no rest at all
};

// The integer part of num / 2^k and the rest, read off the bits.
integer_part_and_rest split_at_bit(const fixed_size_big_unsigned& num, int k)
{
    const auto whole = static_cast<std::uint32_t>(num.bits_from(k));
    const bool half_bit = (num.bits_from(k - 1) & 1) != 0;
    const bool below = num.any_below(k - 1);
    return {whole, half_bit ? (below ? 1 : 0) : -1, !half_bit && !below};
}

// The integer part of num / den, below 2^32, and the rest: a quotient
// estimated from the top 32 bits of den, at most three below the true
// one, then corrected by exact subtractions. num is left as the rest.
integer_part_and_rest divide(fixed_size_big_unsigned& num, const fixed_size_big_unsigned& den)
{
    // With s = 2^(32 − bits of den), D = floor(den × s) is in [2^31, 2^32)
    // and N = floor(num × s) below 2^64, since num < 2^32 × den. N / (D + 1)
    // is then at most num / den and less than three below it.
    const int shift = den.bit_length() - 32;
    const std::uint64_t d = den.bits_from(shift);
    std::uint64_t whole = num.bits_from(shift) / (d + 1);
    num.subtract_product(den, static_cast<std::uint32_t>(whole));
    while (compare(num, den) >= 0) {
        num.subtract(den);
        ++whole;
    }
    const bool exact = num.is_zero();
    num.shift_left(1);  // twice the rest, against the whole denominator
    return {static_cast<std::uint32_t>(whole), compare(num, den), exact};
}

// m × 10^(5 − x), that is significand × 5^(5 − x) × 2^(binary_exponent +
// 5 − x), as the exact fraction num / den: one of them holds the power of
// five and the other, where the value is no integer, the power of two,
// which then needs no division. The caller keeps x within one below the
// true decimal exponent, so the integer part stays below 10^7 < 2^32.
integer_part_and_rest scale(std::uint64_t significand, int binary_exponent, int x)
{
    const int fives = 5 - x;
    const int twos = binary_exponent + fives;
    fixed_size_big_unsigned num(significand);
    if (fives >= 0) {
        num.multiply_by_power_of_five(fives);
        if (twos < 0)
            return split_at_bit(num, -twos);
        num.shift_left(twos);
        return {static_cast<std::uint32_t>(num.bits_from(0)), -1, true};
    }
    fixed_size_big_unsigned den(1);
    den.multiply_by_power_of_five(-fives);
    if (twos >= 0)
        num.shift_left(twos);
    else
        den.shift_left(-twos);
    return divide(num, den);
}

// The same value scaled by one power of ten less: the last digit of the
// integer part joins the rest.
integer_part_and_rest drop_last_digit(integer_part_and_rest s)
{
    const std::uint32_t digit = s.whole % 10;
    const int half = digit > 5 ? 1 : digit < 5 ? -1 : s.exact ? 0 : 1;
    return {s.whole / 10, half, digit == 0 && s.exact};
}

}  // namespace

six_digits round_to_six_digits(std::uint64_t significand, int binary_exponent)
{
    // Step 1: the decimal exponent X with 10^X <= m < 10^(X+1). The bit
    // length puts m in [2^(b-1), 2^b), which leaves two candidates, the
    // estimate and the one above it; scaled for the lower one, an integer
    // part of seven digits tells that it is the upper one, and then
    // already holds its six digits and the rest. The estimate is never
    // above the lower one: it is floor((b-1) × log10 2) exactly for every
    // b-1 of the format, -16445 to 16383, so the integer part has six digits
    // at least (NumberFormatReference.EveryBinadeOfTheFormat measures them
    // all against MPFR).
    const int b = binary_exponent + bit_length(significand);
    int x = estimate_log10_of_power_of_two(b - 1);
    integer_part_and_rest s = scale(significand, binary_exponent, x);
    for (; s.whole >= 1000000; ++x)
        s = drop_last_digit(s);

    // Step 2: the nearest integer, a tie to the even one.
    std::uint32_t digits = s.whole;
    if (s.half > 0 || (s.half == 0 && digits % 2 != 0))
        ++digits;

    // Step 3: 999999.5 and above carry into the next power of ten.
    if (digits == 1000000) {
        digits = 100000;
        ++x;
    }
    return {digits, x};
}

}  // namespace console
