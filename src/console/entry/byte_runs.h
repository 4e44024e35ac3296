// Where a run of digits, or of zeros, ends in a stretch of bytes, and the
// value of eight digits. An entry may be millions of digits long, so the
// runs are measured eight bytes a step: a word is tested whole and only the
// word where the run ends is looked at byte by byte, which keeps the test
// free of byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace console {

namespace byte_runs_detail {

constexpr std::uint64_t every_byte(unsigned char b)
{
    return std::uint64_t{b} * 0x0101010101010101;
}

inline std::uint64_t word_at(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether each byte is one of 0x30 to 0x39. No byte carries into the next
// when 6 is added unless its high half is already other than 3.
inline bool all_digits(std::uint64_t w)
{
    const std::uint64_t high = every_byte(0xF0);
    return (w & high) == every_byte(0x30) && ((w + every_byte(0x06)) & high) == every_byte(0x30);
}

}  // namespace byte_runs_detail

// The first byte in [first, last) that is not a digit, or last.
inline const char* digits_end(const char* first, const char* last)
{
    using namespace byte_runs_detail;
    while (last - first >= 8 && all_digits(word_at(first)))
        first += 8;
    while (first != last && static_cast<unsigned char>(*first - '0') < 10)
        ++first;
    return first;
}

// The value of the eight digits at p, the first the most significant: in
// three steps of multiplies on the word, pairs of digits, then fours, then
// all eight, with the first digit in its lowest byte.
inline std::uint32_t eight_digits_value(const char* p)
{
    using namespace byte_runs_detail;
    std::uint64_t w = word_at(p);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    w -= every_byte('0');
    w = w * 10 + (w >> 8);  // byte 2i: 10 × digit 2i + digit 2i+1
    const std::uint64_t pairs = 0x000000FF000000FF;
    w = ((w & pairs) * (100 + (std::uint64_t{1000000} << 32)) +
         (w >> 16 & pairs) * (1 + (std::uint64_t{10000} << 32))) >>
        32;
    return static_cast<std::uint32_t>(w);
}

// The first byte in [first, last) that is not "0", or last.
inline const char* zeros_end(const char* first, const char* last)
{
    using namespace byte_runs_detail;
    while (last - first >= 8 && word_at(first) == every_byte('0'))
        first += 8;
    while (first != last && *first == '0')
        ++first;
    return first;
}

}  // namespace console
