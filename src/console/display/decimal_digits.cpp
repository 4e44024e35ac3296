#include "console/display/decimal_digits.h"

namespace console {

namespace {

// An unsigned integer of fixed size, big enough for every product below:
// the largest is the smallest 80-bit subnormal's 64-bit significand times
// 10^4958 (scaling 2^-16445 to six digits, with two steps of slack in the
// exponent estimate), under 16 540 bits. It lives on the stack: no heap.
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

    void multiply_by_power_of_ten(int n)
    {
        constexpr std::uint32_t powers[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
        for (; n >= 9; n -= 9)
            multiply(powers[9]);
        multiply(powers[n]);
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

    void shift_right_one()
    {
        for (int i = 0; i < size_; ++i)
            limbs_[i] = limbs_[i] >> 1 | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
        trim();
    }

    // Only for a smaller or equal value.
    void subtract(const fixed_size_big_unsigned& other)
    {
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t o = i < other.size_ ? other.limbs_[i] : 0;
            const std::uint64_t d = std::uint64_t{limbs_[i]} - o - borrow;
            limbs_[i] = static_cast<std::uint32_t>(d);
            borrow = d >> 63;
        }
        trim();
    }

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
    void trim()
    {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    static constexpr int capacity = 530;  // 32-bit limbs, 16 960 bits

    int size_ = 0;  // limbs in use; the highest one in use is not 0
    std::uint32_t limbs_[capacity];
};

// floor(e × log10 2), near enough to start from: the exact comparisons
// below correct it.
int estimate_log10_of_power_of_two(int e)
{
    const std::int64_t p = std::int64_t{e} * 1292913986;  // log10 2 × 2^32
    return static_cast<int>(p >= 0 ? p >> 32 : -((-p + 0xFFFFFFFF) >> 32));
}

int bit_length(std::uint64_t v)
{
    int n = 0;
    for (; v != 0; v >>= 1)
        ++n;
    return n;
}

// m × 10^(5 − x) as its integer part and where the rest stands.
struct integer_part_and_rest {
    std::uint32_t whole;  // floor(m × 10^(5 − x))
    int half;             // the rest against one half: -1 below, 0 a tie, 1 above
};

// m × 10^(5 − x) as the exact fraction num / den, then its integer part by
// binary long division. The caller keeps x within two of the true decimal
// exponent, so the integer part stays below 10^8 < 2^32.
integer_part_and_rest scale(std::uint64_t significand, int binary_exponent, int x)
{
    fixed_size_big_unsigned num(significand);
    fixed_size_big_unsigned den(1);
    if (binary_exponent >= 0)
        num.shift_left(binary_exponent);
    else
        den.shift_left(-binary_exponent);
    if (5 - x >= 0)
        num.multiply_by_power_of_ten(5 - x);
    else
        den.multiply_by_power_of_ten(x - 5);

    std::uint32_t whole = 0;
    fixed_size_big_unsigned step = den;
    step.shift_left(31);
    for (int bit = 31; bit >= 0; --bit) {
        if (compare(num, step) >= 0) {
            num.subtract(step);
            whole |= std::uint32_t{1} << bit;
        }
        step.shift_right_one();
    }
    num.shift_left(1);  // twice the rest, against the whole denominator
    return {whole, compare(num, den)};
}

}  // namespace

six_digits round_to_six_digits(std::uint64_t significand, int binary_exponent)
{
    // Step 1: the decimal exponent X with 10^X <= m < 10^(X+1). The bit
    // length puts m in [2^(b-1), 2^b), which leaves two candidates; the
    // integer part of the scaled value tells which one holds.
    const int b = binary_exponent + bit_length(significand);
    int x = estimate_log10_of_power_of_two(b - 1);
    integer_part_and_rest s = scale(significand, binary_exponent, x);
    while (s.whole >= 1000000 || s.whole < 100000) {
        x += s.whole >= 1000000 ? 1 : -1;
        s = scale(significand, binary_exponent, x);
    }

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
