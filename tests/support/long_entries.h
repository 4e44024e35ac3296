// Entries of hundreds of thousands of digits whose exponent part makes up
// for their length, so that only the exact sum of the digits' count and
// the exponent part gives the value. The entry's tests check them against
// the reference; the differential carries them to every build. Where the
// value is known by hand, `stored` pins its binary64 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct long_entry {
    std::string text;  // without a line end
    bool pinned;
    std::uint64_t stored;
};

inline std::vector<long_entry> long_entries()
{
    const auto zeros = [](std::size_t n) { return std::string(n, '0'); };
    std::string varied;
    for (int i = 0; i < 1000000; ++i)
        varied += static_cast<char>('0' + (i * 7 + i / 13 + 1) % 10);
    const std::string nines(30, '9');
    // clang-format off
    return {
        {"0." + zeros(500000) + "1e500000", true, 0x3FB999999999999A},  // 0.1
        {"1" + zeros(500000) + "e-500000", true, 0x3FF0000000000000},   // 1
        // A fraction of a million digits.
        {"0." + zeros(999990) + "9860000000e999992", true, 0x4058A66666666666},  // 98.6
        {"0." + varied + "e3", false, 0},
        {"-" + varied.substr(0, 600000) + "e-599998", false, 0},
        // Exponent parts of 30 digits and more, some of them leading zeros.
        {"0." + zeros(600000) + "5e" + nines, true, 0x7FEFFFFFFFFFFFFF},
        {"0." + zeros(600000) + "5e-" + nines, true, 0x0000000000000000},
        {"0." + zeros(600000) + "5e" + zeros(24) + "600001", true, 0x4014000000000000},  // 5
        {"0." + zeros(600000) + "5E+" + zeros(40) + "599999", true, 0x3FA999999999999A},  // 0.05
        {"-0." + zeros(800000) + "e800000", true, 0x8000000000000000},
        {"-0." + zeros(800000) + "1e800000", true, 0xBFB999999999999A},
        // The ends of binary64 and of the extended format.
        {"0." + zeros(500000) + "17976931348623157e500309", true, 0x7FEFFFFFFFFFFFFF},
        {"17976931348623157" + zeros(500000) + "e-499708", true, 0x7FEFFFFFFFFFFFFF},
        {"0." + zeros(500000) + "17976931348623159e500309", true, 0x7FEFFFFFFFFFFFFF},
        {"0." + zeros(500000) + "49406564584124654e499677", true, 0x0000000000000001},
        {"-4940656458412465" + zeros(500000) + "4e-500340", true, 0x8000000000000001},
        {"0." + zeros(500000) + "22250738585072014e499693", true, 0x0010000000000000},
        {"0." + zeros(500000) + "118973149535723176502e504933", false, 0},
        {"0." + zeros(500000) + "118973149535723176509e504933", false, 0},
        {"0." + zeros(500000) + "36451995318824746025e495050", false, 0},
        {"1" + zeros(500000) + "e-504951", false, 0},
    };
    // clang-format on
}

}  // namespace support
