// Where runs of digits and of zeros end, with the stopping byte at every
// place in and around an eight-byte word, against the digits' own
// definition: the bytes 0x30 to 0x39 and nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/entry/byte_runs.h"

namespace {

struct run_case {
    const char* name;
    const char* (*end)(const char*, const char*);
    char filler;               // a byte the run goes on over
    bool (*continues)(int b);  // whether the run goes on over byte b
};

const run_case cases[] = {
    {"digits", console::digits_end, '7', [](int b) { return b >= '0' && b <= '9'; }},
    {"zeros", console::zeros_end, '0', [](int b) { return b == '0'; }},
};

}  // namespace

TEST(ByteRuns, StopAtTheFirstByteOutsideTheRun)
{
    for (const run_case& c : cases) {
        for (int b = 0; b < 256; ++b) {
            for (std::size_t at = 0; at < 24; ++at) {
                // 24 bytes of the run, then what stands beyond it; the
                // byte under test replaces one of them.
                std::string bytes(24, c.filler);
                bytes += 'x';
                bytes[at] = static_cast<char>(b);
                const char* first = bytes.data();
                const std::size_t want = c.continues(b) ? 24 : at;
                EXPECT_EQ(static_cast<std::size_t>(c.end(first, first + 24) - first), want)
                    << c.name << ", byte " << b << " at " << at;
            }
        }
    }
}

// A run never reaches past the end it is given, even where the bytes beyond
// it would continue it, and an empty stretch ends where it begins.
TEST(ByteRuns, StopAtTheGivenEnd)
{
    const std::string digits(40, '0');
    for (const run_case& c : cases)
        for (std::size_t n = 0; n <= 17; ++n)
            EXPECT_EQ(static_cast<std::size_t>(c.end(digits.data(), digits.data() + n) - digits.data()), n)
                << c.name << ", " << n << " bytes";
}

// Eight digits' value, each digit in each place, against the digits read
// one at a time; the word read from an odd address as well.
TEST(ByteRuns, EightDigitsValue)
{
    for (int place = 0; place < 8; ++place) {
        for (char d = '0'; d <= '9'; ++d) {
            std::string text = "x31415926";
            text[1 + place] = d;
            std::uint32_t want = 0;
            for (int i = 1; i <= 8; ++i)
                want = want * 10 + static_cast<std::uint32_t>(text[i] - '0');
            EXPECT_EQ(console::eight_digits_value(text.data() + 1), want) << text;
        }
    }
    EXPECT_EQ(console::eight_digits_value("99999999"), 99999999u);
    EXPECT_EQ(console::eight_digits_value("00000000"), 0u);
    EXPECT_EQ(console::eight_digits_value("10000001"), 10000001u);
}
