// The key decoder at the edges of its rules: the longest press, parameters
// of shapes that no key sends, the ends of the keyboard protocol's keypad
// codes, and UTF-8 at the bounds of every byte. No terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/keys/getch.h"
#include "console/keys/key_decoder.h"
#include "process.h"

using console::decoded;
using support::escaped;

namespace {

// What getch makes of the first `count` bytes, as text: "more", "skip N",
// "no code N", or "CODE N" with "+SECOND" for a two-code key, N the bytes
// taken.
std::string decode(const std::string& bytes, std::size_t count, bool more_may_come)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const decoded d = console::decode_key(data, count, more_may_come);
    const std::string taken = " " + std::to_string(d.consumed);
    switch (d.kind) {
    case decoded::need_more: return "more";
    case decoded::skip: return "skip" + taken;
    case decoded::press: break;
    }
    const console::key_codes codes = console::codes_for(d.pressed);
    if (codes.first == -1)
        return "no code" + taken;
    std::string result = std::to_string(codes.first);
    if (codes.second != -1)
        result += "+" + std::to_string(codes.second);
    return result + taken;
}

std::string decode(const std::string& bytes, bool more_may_come)
{
    return decode(bytes, bytes.size(), more_may_come);
}

constexpr bool in_time = true;
constexpr bool late = false;

struct row {
    int line;
    std::string bytes;
    bool more_may_come;
    std::string expected;
};

void check(const row& r)
{
    EXPECT_EQ(decode(r.bytes, r.more_may_come), r.expected)
        << "line " << r.line << ": " << escaped(r.bytes) << (r.more_may_come ? "" : " (late)");
}

// Ctrl+A in the keyboard protocol's progressive form, with `extra`
// code points of text, 3 bytes each: 10 + 3 * extra bytes.
std::string with_text(int extra)
{
    std::string s = "\x1b[97;1;97";
    for (int i = 0; i < extra; ++i)
        s += ":98";
    return s + "u";
}

}  // namespace

// 64 bytes is the longest press that getch reads whole; a sequence still
// open at 64 bytes is dropped, one byte short of it the decoder waits on.
TEST(KeyDecoderEdges, TheLongestPress)
{
    ASSERT_EQ(with_text(18).size(), 64u);
    const std::string open_63 = "\x1b[" + std::string(61, '1');
    const row rows[] = {
        // clang-format off
        {__LINE__, with_text(18), in_time, "97 64"},
        {__LINE__, with_text(17), in_time, "97 61"},
        {__LINE__, open_63, in_time, "more"},
        {__LINE__, open_63 + "1", in_time, "skip 64"},
        {__LINE__, open_63 + "~", in_time, "skip 64"},   // a number beyond any key's
        {__LINE__, with_text(18).substr(0, 63), in_time, "more"},
        {__LINE__, with_text(18).substr(0, 63), late, "skip 63"},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// Shapes of parameters: a first parameter other than 1 before a final
// letter, a second after ESC O, sub-parameters where only the event type
// may stand, or none at all (in any of modifyOtherKeys' three), a third
// parameter after a final letter, and the event types themselves.
TEST(KeyDecoderEdges, ParameterShapes)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[1;5A", in_time, "0+141 6"},        // Ctrl+Up
        {__LINE__, "\x1b[2;5A", in_time, "skip 6"},         // a first parameter past 1
        {__LINE__, "\x1b[2A", in_time, "skip 4"},
        {__LINE__, "\x1bO5A", in_time, "0+141 4"},          // ESC O takes one parameter
        {__LINE__, "\x1bO1;2A", in_time, "skip 6"},         // and no second
        {__LINE__, "\x1b[1:2A", in_time, "skip 6"},
        {__LINE__, "\x1b[1;1;107A", in_time, "skip 10"},
        {__LINE__, "\x1b[1;5:1A", in_time, "0+141 8"},      // a press
        {__LINE__, "\x1b[1;5:2A", in_time, "0+141 8"},      // a repeat counts
        {__LINE__, "\x1b[1;5:3A", in_time, "skip 8"},       // a release does not
        {__LINE__, "\x1b[1;5:1:1A", in_time, "skip 10"},
        {__LINE__, "\x1b[3;5~", in_time, "0+147 6"},        // Ctrl+Delete
        {__LINE__, "\x1b[3:1~", in_time, "skip 6"},
        {__LINE__, "\x1b[3;5;1~", in_time, "skip 8"},
        {__LINE__, "\x1b[97;5:3u", in_time, "skip 9"},
        {__LINE__, "\x1b[97;5:2u", in_time, "1 9"},
        {__LINE__, "\x1b[97;5:1:1u", in_time, "skip 11"},
        {__LINE__, "\x1b[27;5;13~", in_time, "10 10"},      // modifyOtherKeys: Ctrl+Enter
        {__LINE__, "\x1b[27;5:1;13~", in_time, "skip 12"},
        {__LINE__, "\x1b[27;5;13:1~", in_time, "skip 12"},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// The keyboard protocol's keypad codes run from 57399 (keypad 0) to 57414
// (keypad Enter), and with Num Lock off from 57417 (Left) to 57426
// (Delete); the codes beside both runs are keys without a row.
TEST(KeyDecoderEdges, KeypadCodesOfTheKeyboardProtocol)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[57398u", in_time, "skip 8"},
        {__LINE__, "\x1b[57399u", in_time, "48 8"},       // keypad 0
        {__LINE__, "\x1b[57408u", in_time, "57 8"},       // keypad 9
        {__LINE__, "\x1b[57409u", in_time, "46 8"},       // keypad point
        {__LINE__, "\x1b[57413u", in_time, "43 8"},       // keypad plus
        {__LINE__, "\x1b[57414u", in_time, "13 8"},       // keypad Enter
        {__LINE__, "\x1b[57415u", in_time, "skip 8"},
        {__LINE__, "\x1b[57416u", in_time, "skip 8"},
        {__LINE__, "\x1b[57417u", in_time, "0+75 8"},     // Left
        {__LINE__, "\x1b[57426u", in_time, "0+83 8"},     // Delete
        {__LINE__, "\x1b[57427u", in_time, "skip 8"},
        {__LINE__, "\x1b[57399;3u", in_time, "no code 10"},  // Alt with a keypad digit
        {__LINE__, "\x1b[57399;5u", in_time, "0+146 10"},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// UTF-8 at the bounds: the first and last lead byte of each length, the
// smallest and largest continuation byte in every place, the first and
// last code point of each length up to U+10FFFF, and each length cut
// short. A character up to U+00FF gives its own code, from U+0100 on '?'.
TEST(KeyDecoderEdges, Utf8AtItsBounds)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\xc2\x80", in_time, "128 2"},            // U+0080
        {__LINE__, "\xc3\xbf", in_time, "255 2"},            // U+00FF
        {__LINE__, "\xc4\x80", in_time, "63 2"},             // U+0100
        {__LINE__, "\xdf\xbf", in_time, "63 2"},             // U+07FF
        {__LINE__, "\xc2\x7f", in_time, "skip 1"},
        {__LINE__, "\xc2\xc0", in_time, "skip 1"},
        {__LINE__, "\xc1\xbf", in_time, "193 1"},            // no lead byte: a single-byte character
        {__LINE__, "\xe0\xa0\x80", in_time, "63 3"},         // U+0800
        {__LINE__, "\xe0\x9f\xbf", in_time, "skip 1"},       // overlong
        {__LINE__, "\xe1\x80\x80", in_time, "63 3"},
        {__LINE__, "\xec\xbf\xbf", in_time, "63 3"},
        {__LINE__, "\xed\x9f\xbf", in_time, "63 3"},         // U+D7FF, below the surrogates
        {__LINE__, "\xee\x80\x80", in_time, "63 3"},         // U+E000, above them
        {__LINE__, "\xef\xbf\xbf", in_time, "63 3"},         // U+FFFF
        {__LINE__, "\xe1\x80\x7f", in_time, "skip 2"},
        {__LINE__, "\xe1\x80\xc0", in_time, "skip 2"},
        {__LINE__, "\xe1\xc0\x80", in_time, "skip 1"},
        {__LINE__, "\xf0\x90\x80\x80", in_time, "63 4"},     // U+10000
        {__LINE__, "\xf0\x8f\xbf\xbf", in_time, "skip 1"},   // overlong
        {__LINE__, "\xf1\x80\x80\x80", in_time, "63 4"},
        {__LINE__, "\xf3\xbf\xbf\xbf", in_time, "63 4"},
        {__LINE__, "\xf4\x8f\xbf\xbf", in_time, "63 4"},     // U+10FFFF
        {__LINE__, "\xf4\x90\x80\x80", in_time, "skip 1"},
        {__LINE__, "\xf5\x80\x80\x80", in_time, "245 1"},    // no lead byte
        {__LINE__, "\xf1\x80\x80\x7f", in_time, "skip 3"},
        {__LINE__, "\xf1\x80\x80\xc0", in_time, "skip 3"},
        // Cut short: waited on in time, dropped once the wait has passed.
        {__LINE__, "\xdf", in_time, "more"},
        {__LINE__, "\xe1\x80", in_time, "more"},
        {__LINE__, "\xe1\x80", late, "skip 2"},
        {__LINE__, "\xe1", late, "225 1"},
        {__LINE__, "\xf1\x80\x80", in_time, "more"},
        {__LINE__, "\xf1\x80\x80", late, "skip 3"},
        {__LINE__, "\xf4\x80", late, "skip 2"},
        // A broken character is dropped up to the byte that broke it, which
        // begins the next press whole.
        {__LINE__, "\xc3\x1b[A", in_time, "skip 1"},
        {__LINE__, "\xe1\x80\x1b[A", in_time, "skip 2"},
        {__LINE__, "\x1b[A", in_time, "0+72 3"},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// The second byte that each run of lead bytes takes, as Unicode's table of
// well-formed sequences gives it: the narrower runs shut out overlong
// forms (E0, F0), the surrogates (ED) and code points past U+10FFFF (F4).
// For the first and the last lead of each run, a second byte at each bound
// and one past it, the rest continuation bytes: inside, the character is
// one press, whole (its own code up to U+00FF, '?' beyond); outside, the
// lead alone is dropped and the byte past the bound begins the next press.
TEST(KeyDecoderEdges, EveryLeadBytesSecondByteBounds)
{
    const struct {
        unsigned char first_lead, last_lead;
        std::size_t length;
        unsigned char low, high;  // the second byte's bounds
    } runs[] = {
        // clang-format off
        {0xC2, 0xDF, 2, 0x80, 0xBF},
        {0xE0, 0xE0, 3, 0xA0, 0xBF},
        {0xE1, 0xEC, 3, 0x80, 0xBF},
        {0xED, 0xED, 3, 0x80, 0x9F},
        {0xEE, 0xEF, 3, 0x80, 0xBF},
        {0xF0, 0xF0, 4, 0x90, 0xBF},
        {0xF1, 0xF3, 4, 0x80, 0xBF},
        {0xF4, 0xF4, 4, 0x80, 0x8F},
        // clang-format on
    };
    for (const auto& run : runs) {
        for (const unsigned char lead : {run.first_lead, run.last_lead}) {
            const int seconds[] = {run.low - 1, run.low, run.high, run.high + 1};
            for (const int second : seconds) {
                std::string bytes = {static_cast<char>(lead), static_cast<char>(second)};
                bytes.append(run.length - 2, '\x80');
                const bool inside = second >= run.low && second <= run.high;
                // Only C2 begins characters below U+0100 here: U+0080 to U+00BF.
                const std::string code = lead == 0xC2 ? std::to_string(second) : "63";
                const std::string press = code + " " + std::to_string(run.length);
                check({__LINE__, bytes, in_time, inside ? press : "skip 1"});
            }
        }
    }
}

// getch's buffer still holds the bytes of earlier presses past those read
// for this one; they are no part of it. ESC [, ESC O and ESC [ [ read so far
// wait for their next byte whatever lies beyond.
TEST(KeyDecoderEdges, BytesPastTheCountAreNoPartOfThePress)
{
    const struct {
        int line;
        std::string read, beyond;
        bool more_may_come;
        const char* expected;
    } rows[] = {
        // clang-format off
        {__LINE__, "\x1b[", "[A", in_time, "more"},
        {__LINE__, "\x1b[", "[A", late, "0+26 2"},   // Alt+[
        {__LINE__, "\x1bO", "P", in_time, "more"},
        {__LINE__, "\x1b[[", "A", in_time, "more"},
        // clang-format on
    };
    for (const auto& r : rows)
        EXPECT_EQ(decode(r.read + r.beyond, r.read.size(), r.more_may_come), r.expected)
            << "line " << r.line << ": " << escaped(r.read) << " before " << escaped(r.beyond);
}

// Every keypad key as it comes in application mode (ESC O and a letter)
// and as the keyboard protocol numbers it: keypad 0 to 9 from 57399, then
// point, slash, star, minus, plus and Enter; with Num Lock off, 57417 to
// 57426 are Left, Right, Up, Down, Page Up, Page Down, Home, End, Insert
// and Delete.
TEST(KeyDecoderEdges, EveryKeypadKey)
{
    const std::string digits = "0123456789";
    for (int n = 0; n < 10; ++n) {
        const std::string code = std::to_string('0' + n) + " ";
        check({__LINE__, std::string("\x1bO") + static_cast<char>('p' + n), in_time, code + "3"});
        check({__LINE__, "\x1b[" + std::to_string(57399 + n) + "u", in_time, code + "8"});
    }
    const struct {
        char ss3;
        int protocol;
        const char* expected;
    } signs[] = {
        {'n', 57409, "46"}, {'o', 57410, "47"}, {'j', 57411, "42"},
        {'m', 57412, "45"}, {'k', 57413, "43"}, {'M', 57414, "13"},
    };
    for (const auto& s : signs) {
        check({__LINE__, std::string("\x1bO") + s.ss3, in_time, std::string(s.expected) + " 3"});
        check(
            {__LINE__, "\x1b[" + std::to_string(s.protocol) + "u", in_time, std::string(s.expected) + " 8"});
    }
    const int cursor_seconds[] = {75, 77, 72, 80, 73, 81, 71, 79, 82, 83};
    for (int n = 0; n < 10; ++n)
        check({__LINE__, "\x1b[" + std::to_string(57417 + n) + "u", in_time,
               "0+" + std::to_string(cursor_seconds[n]) + " 8"});
}

// Codes in the keyboard protocol that no key of the table sends: control
// characters below the space have their own keys, C1 controls (0x80 to
// 0x9F) and the private-use area (U+E000 to U+F8FF) are no characters; from
// U+00A0 on, outside that area, a code is the character it names.
TEST(KeyDecoderEdges, CodesBesideTheCharacters)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[159u", in_time, "skip 6"},
        {__LINE__, "\x1b[160u", in_time, "160 6"},
        {__LINE__, "\x1b[255u", in_time, "255 6"},
        {__LINE__, "\x1b[256u", in_time, "63 6"},
        {__LINE__, "\x1b[57343u", in_time, "63 8"},    // U+DFFF
        {__LINE__, "\x1b[57344u", in_time, "skip 8"},  // U+E000
        {__LINE__, "\x1b[63743u", in_time, "skip 8"},  // U+F8FF
        {__LINE__, "\x1b[63744u", in_time, "63 8"},    // U+F900
        // A control character inside a sequence breaks it off: the
        // sequence up to it is dropped, and it begins the next press.
        {__LINE__, "\x1b[1\x1f", in_time, "skip 3"},
        {__LINE__, "\x1b[1 ", in_time, "more"},         // an intermediate byte
        {__LINE__, "\x1b[1\x7f", in_time, "skip 3"},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// st's editing keys come without a modifier parameter: with one, the same
// final byte is no key. The Linux console's ESC [ [ waits for its letter;
// one past its F1 to F5 is no key, and is dropped without what follows. A
// byte that is no final breaks it off: the three bytes are dropped alone.
TEST(KeyDecoderEdges, FormsWithoutRoomForAModifier)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[4h", in_time, "0+82 4"},      // Insert
        {__LINE__, "\x1b[4;5h", in_time, "skip 6"},
        {__LINE__, "\x1b[2;5J", in_time, "skip 6"},
        {__LINE__, "\x1b[;5K", in_time, "skip 5"},
        {__LINE__, "\x1b[[", in_time, "more"},
        {__LINE__, "\x1b[[A", in_time, "0+59 4"},      // F1
        {__LINE__, "\x1b[[Fk", in_time, "skip 4"},
        {__LINE__, "\x1b[[1k", in_time, "skip 3"},     // no final: the 1 is the next press
        {__LINE__, "\x1b[[\x1b[A", in_time, "skip 3"},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}
