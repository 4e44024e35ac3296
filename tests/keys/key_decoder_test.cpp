// The key decoder as a function of bytes: what getch returns for the bytes
// of one press, the second code it leaves pending, and how many bytes the
// press takes. No terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "console/keys/getch.h"
#include "console/keys/key_decoder.h"
#include "console/keys/key_table.h"
#include "process.h"

using console::decoded;
using support::escaped;

namespace {

// What the bytes at the start amount to, as getch sees them.
struct outcome {
    enum kind_t { more, skip, no_code, key } kind;
    int code = 0;      // key: getch's result
    int pending = -1;  // key: the second code left pending
    std::size_t consumed = 0;
};

bool operator==(const outcome& a, const outcome& b)
{
    return a.kind == b.kind && a.code == b.code && a.pending == b.pending && a.consumed == b.consumed;
}

std::ostream& operator<<(std::ostream& out, const outcome& o)
{
    const char* kinds[] = {"need more", "skip", "no code", "key"};
    out << kinds[o.kind];
    if (o.kind == outcome::key)
        out << " " << o.code << " pending " << o.pending;
    if (o.kind != outcome::more)
        out << ", " << o.consumed << " bytes";
    return out;
}

outcome decode(const std::string& bytes, bool more_may_come)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const decoded d = console::decode_key(data, bytes.size(), more_may_come);
    switch (d.kind) {
    case decoded::need_more: return {outcome::more};
    case decoded::skip: return {outcome::skip, 0, -1, d.consumed};
    case decoded::press: break;
    }
    const console::key_codes codes = console::codes_for(d.pressed);
    if (codes.first == -1)
        return {outcome::no_code, 0, -1, d.consumed};
    return {outcome::key, codes.first, codes.second, d.consumed};
}

outcome key(int code, std::size_t consumed)
{
    return {outcome::key, code, -1, consumed};
}

outcome two(int second, std::size_t consumed)
{
    return {outcome::key, 0, second, consumed};
}

outcome skip(std::size_t consumed)
{
    return {outcome::skip, 0, -1, consumed};
}

// A press of a combination without a code: getch skips it.
outcome no_code(std::size_t consumed)
{
    return {outcome::no_code, 0, -1, consumed};
}

const outcome more{outcome::more};

constexpr bool in_time = true;  // more bytes may still come
constexpr bool late = false;    // the Esc wait has passed

struct row {
    int line;
    std::string bytes;
    bool more_may_come;
    outcome expected;
};

void check(const row& r)
{
    EXPECT_EQ(decode(r.bytes, r.more_may_come), r.expected)
        << "line " << r.line << ": " << escaped(r.bytes) << (r.more_may_come ? "" : " (late)");
}

}  // namespace

TEST(KeyDecoder, Characters)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "a", in_time, key('a', 1)},
        {__LINE__, "z", in_time, key('z', 1)},
        {__LINE__, "A", in_time, key('A', 1)},   // Shift, or Caps Lock: the capital either way
        {__LINE__, "Q", in_time, key('Q', 1)},
        {__LINE__, "\x01", in_time, key(1, 1)},  // Ctrl with a letter
        {__LINE__, "\x03", in_time, key(3, 1)},  // Ctrl+C: a key, not an interrupt
        {__LINE__, "\x1a", in_time, key(26, 1)},
        {__LINE__, "0", in_time, key('0', 1)},
        {__LINE__, "7", in_time, key('7', 1)},
        {__LINE__, "!", in_time, key('!', 1)},
        {__LINE__, "@", in_time, key('@', 1)},
        {__LINE__, "~", in_time, key('~', 1)},
        {__LINE__, "\\", in_time, key('\\', 1)},
        {__LINE__, "\"", in_time, key('"', 1)},
        {__LINE__, "?", in_time, key('?', 1)},
        {__LINE__, "*", in_time, key('*', 1)},
        {__LINE__, " ", in_time, key(' ', 1)},
        {__LINE__, "\r", in_time, key(13, 1)},    // Enter, read untranslated
        {__LINE__, "\n", in_time, key(10, 1)},    // Ctrl+Enter
        {__LINE__, "\x7f", in_time, key(8, 1)},   // Backspace as most terminals send it
        {__LINE__, "\x08", in_time, key(8, 1)},   // Ctrl+H, Backspace on some terminals
        {__LINE__, "\t", in_time, key(9, 1)},
        {__LINE__, std::string(1, '\0'), in_time, two(3, 1)},  // Ctrl+2
        {__LINE__, "\x1e", in_time, key(30, 1)},  // Ctrl+6
        {__LINE__, "\x1f", in_time, key(31, 1)},  // Ctrl+minus
        {__LINE__, "\x1c", in_time, key(28, 1)},  // Ctrl+backslash
        {__LINE__, "ab", in_time, key('a', 1)},   // one key at a time
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, EscAndAlt)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b", in_time, more},
        {__LINE__, "\x1b", late, key(27, 1)},
        {__LINE__, "\x1b" "a", in_time, two(30, 2)},
        {__LINE__, "\x1b" "A", in_time, two(30, 2)},      // Alt before Shift
        {__LINE__, "\x1b\x01", in_time, two(30, 2)},      // Alt before Ctrl
        {__LINE__, "\x1b" "1", in_time, two(120, 2)},
        {__LINE__, "\x1b" "!", in_time, two(120, 2)},
        {__LINE__, "\x1b\x7f", in_time, two(14, 2)},
        {__LINE__, "\x1b\r", in_time, two(28, 2)},
        {__LINE__, "\x1b ", in_time, key(32, 2)},         // Alt+Space has a single code
        {__LINE__, "\x1b\x1b", in_time, more},
        {__LINE__, "\x1b\x1b", late, two(1, 2)},          // Alt+Esc
        {__LINE__, "\x1b[", late, two(26, 2)},            // Alt+[, not the start of a sequence
        {__LINE__, "\x1bO", late, two(24, 2)},            // Alt+O
        {__LINE__, "\x1b\x1b[A", in_time, two(152, 4)},   // Alt with a cursor key
        {__LINE__, "\x1b\x1bOp", in_time, no_code(4)},  // Alt with keypad 0
        {__LINE__, "\x1b" "ab", in_time, two(30, 2)},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, CursorAndEditingKeys)
{
    const row rows[] = {
        {__LINE__, "\x1b[A", in_time, two(72, 3)},
        {__LINE__, "\x1b[B", in_time, two(80, 3)},
        {__LINE__, "\x1b[C", in_time, two(77, 3)},
        {__LINE__, "\x1b[D", in_time, two(75, 3)},
        {__LINE__, "\x1bOA", in_time, two(72, 3)},  // application cursor mode
        {__LINE__, "\x1bOB", in_time, two(80, 3)},
        {__LINE__, "\x1bOC", in_time, two(77, 3)},
        {__LINE__, "\x1bOD", in_time, two(75, 3)},
        {__LINE__, "\x1b[H", in_time, two(71, 3)},
        {__LINE__, "\x1bOH", in_time, two(71, 3)},
        {__LINE__, "\x1b[1~", in_time, two(71, 4)},
        {__LINE__, "\x1b[7~", in_time, two(71, 4)},
        {__LINE__, "\x1b[F", in_time, two(79, 3)},
        {__LINE__, "\x1bOF", in_time, two(79, 3)},
        {__LINE__, "\x1b[4~", in_time, two(79, 4)},
        {__LINE__, "\x1b[8~", in_time, two(79, 4)},
        {__LINE__, "\x1b[2~", in_time, two(82, 4)},
        {__LINE__, "\x1b[3~", in_time, two(83, 4)},
        {__LINE__, "\x1b[5~", in_time, two(73, 4)},
        {__LINE__, "\x1b[6~", in_time, two(81, 4)},
        {__LINE__, "\x1b[Z", in_time, two(15, 3)},  // Shift+Tab
        // Keypad in application mode.
        {__LINE__, "\x1bOp", in_time, key('0', 3)},
        {__LINE__, "\x1bOy", in_time, key('9', 3)},
        {__LINE__, "\x1bOj", in_time, key('*', 3)},
        {__LINE__, "\x1bOM", in_time, key(13, 3)},
        // Incomplete, in time and late.
        {__LINE__, "\x1b[", in_time, more},
        {__LINE__, "\x1b[1", in_time, more},
        {__LINE__, "\x1b[1;", in_time, more},
        {__LINE__, "\x1b[1;5", late, skip(5)},
        {__LINE__, "\x1bO", in_time, more},
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, FunctionKeys)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1bOP", in_time, two(59, 3)},
        {__LINE__, "\x1bOQ", in_time, two(60, 3)},
        {__LINE__, "\x1bOR", in_time, two(61, 3)},
        {__LINE__, "\x1bOS", in_time, two(62, 3)},
        {__LINE__, "\x1b[11~", in_time, two(59, 5)},
        {__LINE__, "\x1b[12~", in_time, two(60, 5)},
        {__LINE__, "\x1b[13~", in_time, two(61, 5)},
        {__LINE__, "\x1b[14~", in_time, two(62, 5)},
        {__LINE__, "\x1b[[A", in_time, two(59, 4)},  // the Linux console
        {__LINE__, "\x1b[[B", in_time, two(60, 4)},
        {__LINE__, "\x1b[[E", in_time, two(63, 4)},
        {__LINE__, "\x1b[15~", in_time, two(63, 5)},
        {__LINE__, "\x1b[17~", in_time, two(64, 5)},
        {__LINE__, "\x1b[18~", in_time, two(65, 5)},
        {__LINE__, "\x1b[19~", in_time, two(66, 5)},
        {__LINE__, "\x1b[20~", in_time, two(67, 5)},
        {__LINE__, "\x1b[21~", in_time, two(68, 5)},
        {__LINE__, "\x1b[23~", in_time, two(133, 5)},
        {__LINE__, "\x1b[24~", in_time, two(134, 5)},
        {__LINE__, "\x1b[16~", in_time, skip(5)},  // no key sends it
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, Modifiers)
{
    const row rows[] = {
        // clang-format off
        // xterm's parameter: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
        {__LINE__, "\x1b[1;2A", in_time, two(72, 6)},
        {__LINE__, "\x1b[1;5A", in_time, two(141, 6)},
        {__LINE__, "\x1b[1;3A", in_time, two(152, 6)},
        {__LINE__, "\x1b[1;6A", in_time, two(141, 6)},   // Ctrl before Shift
        {__LINE__, "\x1b[1;7A", in_time, two(152, 6)},   // Alt before Ctrl
        {__LINE__, "\x1b[1;9A", in_time, two(152, 6)},   // Meta is Alt
        {__LINE__, "\x1b[1;5H", in_time, two(119, 6)},
        {__LINE__, "\x1b[3;5~", in_time, two(147, 6)},
        {__LINE__, "\x1b[15;2~", in_time, two(88, 7)},
        {__LINE__, "\x1b[24;3~", in_time, two(140, 7)},
        {__LINE__, "\x1b[1;5P", in_time, two(94, 6)},
        {__LINE__, "\x1b[1;2S", in_time, two(87, 6)},
        {__LINE__, "\x1bO5A", in_time, two(141, 4)},     // older xterm
        {__LINE__, "\x1bO2P", in_time, two(84, 4)},
        // rxvt: the final byte carries the modifier.
        {__LINE__, "\x1b[2^", in_time, two(146, 4)},
        {__LINE__, "\x1b[3$", in_time, two(83, 4)},
        {__LINE__, "\x1b[11@", in_time, two(94, 5)},
        {__LINE__, "\x1b[a", in_time, two(72, 3)},
        {__LINE__, "\x1bOc", in_time, two(116, 3)},
        {__LINE__, "\x1b[25~", in_time, two(86, 5)},     // F13: Shift+F3
        {__LINE__, "\x1b[34~", in_time, two(93, 5)},     // F20: Shift+F10
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// ESC [ code ; modifiers u, with the keyboard protocol's modifier bits
// (Shift 1, Alt 2, Ctrl 4, Super 8, Hyper 16, Meta 32, Caps Lock 64, Num
// Lock 128, plus 1), and its progressive form with sub-parameters and
// event types (1 press, 2 repeat, 3 release).
TEST(KeyDecoder, CsiU)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[97u", in_time, key('a', 5)},
        {__LINE__, "\x1b[97;2u", in_time, key('A', 7)},
        {__LINE__, "\x1b[97;5u", in_time, key(1, 7)},          // Ctrl+A
        {__LINE__, "\x1b[97;3u", in_time, two(30, 7)},         // Alt+A
        {__LINE__, "\x1b[97;33u", in_time, two(30, 8)},        // Meta is Alt
        {__LINE__, "\x1b[97;9u", in_time, key('a', 7)},        // Super: ignored
        {__LINE__, "\x1b[97;17u", in_time, key('a', 8)},       // Hyper: ignored
        {__LINE__, "\x1b[97;69u", in_time, key(1, 8)},         // Ctrl with Caps Lock on
        {__LINE__, "\x1b[97;65u", in_time, key('A', 8)},       // Caps Lock types the capital
        {__LINE__, "\x1b[97;66u", in_time, key('A', 8)},       // with Shift too: the Shift column
        {__LINE__, "\x1b[97;129u", in_time, key('a', 9)},      // Num Lock on
        {__LINE__, "\x1b[27u", in_time, key(27, 5)},
        {__LINE__, "\x1b[27;3u", in_time, two(1, 7)},
        {__LINE__, "\x1b[13;5u", in_time, key(10, 7)},         // Ctrl+Enter
        {__LINE__, "\x1b[13;3u", in_time, two(28, 7)},
        {__LINE__, "\x1b[9;2u", in_time, two(15, 6)},          // Shift+Tab
        {__LINE__, "\x1b[127u", in_time, key(8, 6)},
        {__LINE__, "\x1b[127;3u", in_time, two(14, 8)},
        {__LINE__, "\x1b[50;5u", in_time, two(3, 7)},          // Ctrl+2
        {__LINE__, "\x1b[49;5u", in_time, no_code(7)},         // Ctrl+1
        {__LINE__, "\x1b[61;5u", in_time, no_code(7)},         // Ctrl+=
        {__LINE__, "\x1b[233u", in_time, key(0xe9, 6)},        // é, a key not in the table
        {__LINE__, "\x1b[8364;5u", in_time, key('?', 9)},      // €, with Ctrl
        // The progressive form.
        {__LINE__, "\x1b[97;5:1u", in_time, key(1, 9)},
        {__LINE__, "\x1b[97;5:2u", in_time, key(1, 9)},        // a repeat is a press
        {__LINE__, "\x1b[97;5:3u", in_time, skip(9)},          // a release is none
        {__LINE__, "\x1b[97:65;2u", in_time, key('A', 10)},    // with the shifted code
        {__LINE__, "\x1b[97;2;65u", in_time, key('A', 10)},    // with the text typed
        {__LINE__, "\x1b[97::97;1:1;97:98:99:100u", in_time, key('a', 26)},
        {__LINE__, "\x1b[1;5:1A", in_time, two(141, 8)},       // the older forms too
        {__LINE__, "\x1b[1;1:3A", in_time, skip(8)},
        {__LINE__, "\x1b[3;1:2~", in_time, two(83, 8)},
        // The protocol's private-use codes: the keypad, with Num Lock on and
        // off; the modifier and lock keys themselves, F13 and the keypad's
        // Begin are keys without a row.
        {__LINE__, "\x1b[57399u", in_time, key('0', 8)},
        {__LINE__, "\x1b[57408u", in_time, key('9', 8)},
        {__LINE__, "\x1b[57399;2u", in_time, two(82, 10)},
        {__LINE__, "\x1b[57399;3u", in_time, no_code(10)},     // Alt with a keypad digit
        {__LINE__, "\x1b[57409u", in_time, key('.', 8)},
        {__LINE__, "\x1b[57410u", in_time, key('/', 8)},
        {__LINE__, "\x1b[57411u", in_time, key('*', 8)},
        {__LINE__, "\x1b[57412u", in_time, key('-', 8)},
        {__LINE__, "\x1b[57413u", in_time, key('+', 8)},
        {__LINE__, "\x1b[57414u", in_time, key(13, 8)},
        {__LINE__, "\x1b[57417u", in_time, two(75, 8)},
        {__LINE__, "\x1b[57426;5u", in_time, two(147, 10)},
        {__LINE__, "\x1b[57427u", in_time, skip(8)},
        {__LINE__, "\x1b[57441;2u", in_time, skip(10)},        // left Shift
        {__LINE__, "\x1b[57448;5:3u", in_time, skip(12)},      // right Ctrl, released
        {__LINE__, "\x1b[57358;65u", in_time, skip(11)},       // Caps Lock
        {__LINE__, "\x1b[57376u", in_time, skip(8)},
        // The protocol's answer to a query, and numbers no key has.
        {__LINE__, "\x1b[?1u", in_time, skip(5)},
        {__LINE__, "\x1b[u", in_time, skip(3)},
        {__LINE__, "\x1b[1114111u", in_time, key('?', 10)},     // U+10FFFF, the last code point
        {__LINE__, "\x1b[1114112u", in_time, skip(10)},
        {__LINE__, "\x1b[97;5;97;1u", in_time, skip(12)},
        {__LINE__, "\x1b[97;5", in_time, more},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// xterm's modifyOtherKeys: ESC [ 27 ; modifiers ; code ~, with xterm's
// modifier bits (Meta 8).
TEST(KeyDecoder, ModifyOtherKeys)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[27;5;13~", in_time, key(10, 10)},     // Ctrl+Enter
        {__LINE__, "\x1b[27;5;97~", in_time, key(1, 10)},
        {__LINE__, "\x1b[27;6;65~", in_time, key(1, 10)},      // Ctrl before Shift
        {__LINE__, "\x1b[27;9;97~", in_time, two(30, 10)},     // Meta is Alt
        {__LINE__, "\x1b[27;2;9~", in_time, two(15, 9)},
        {__LINE__, "\x1b[27;5;9~", in_time, two(148, 9)},      // Ctrl+Tab
        {__LINE__, "\x1b[27;5;50~", in_time, two(3, 10)},
        {__LINE__, "\x1b[27;5;49~", in_time, no_code(10)},     // Ctrl+1
        {__LINE__, "\x1b[27;5;233~", in_time, key(0xe9, 11)},
        {__LINE__, "\x1b[27;1;1114111~", in_time, key('?', 15)},  // U+10FFFF, the last code point
        {__LINE__, "\x1b[27;1;1114112~", in_time, skip(15)},
        {__LINE__, "\x1b[27;5~", in_time, skip(7)},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// st's editing keys in its default keypad mode. Bare ESC [ P is st's
// Delete, not F1 as the keyboard protocol has it once an application asks;
// ESC [ M alone is Ctrl+Delete, with three bytes at once a mouse report.
TEST(KeyDecoder, StEditingKeys)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[4h", in_time, two(82, 4)},            // Insert
        {__LINE__, "\x1b[P", in_time, two(83, 3)},             // Delete
        {__LINE__, "\x1b[2J", in_time, two(71, 4)},            // Shift+Home
        {__LINE__, "\x1b[K", in_time, two(79, 3)},             // Shift+End
        {__LINE__, "\x1b[2K", in_time, two(83, 4)},            // Shift+Delete
        {__LINE__, "\x1b[J", in_time, two(117, 3)},            // Ctrl+End
        {__LINE__, "\x1b[L", in_time, two(146, 3)},            // Ctrl+Insert
        {__LINE__, "\x1b[M", late, two(147, 3)},               // Ctrl+Delete
        {__LINE__, "\x1b[M !", late, skip(5)},                 // a mouse report broken off
        {__LINE__, "\x1b[1;5P", in_time, two(94, 6)},          // Ctrl+F1 still
        {__LINE__, "\x1b[Pk", in_time, two(83, 3)},
        {__LINE__, "\x1b[3h", in_time, skip(4)},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, SequencesThatAreNoKeyAreSkippedWhole)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[99~", in_time, skip(5)},
        {__LINE__, "\x1b[200~", in_time, skip(6)},         // start of a paste
        {__LINE__, "\x1b[<0;10;5M", in_time, skip(10)},    // mouse, SGR form
        {__LINE__, "\x1b[M", in_time, more},               // mouse, oldest form
        {__LINE__, "\x1b[M !!", in_time, skip(6)},
        {__LINE__, "\x1b[I", in_time, skip(3)},            // focus in
        {__LINE__, "\x1b[E", in_time, skip(3)},            // keypad 5 with Num Lock off
        {__LINE__, "\x1bOz", in_time, skip(3)},
        {__LINE__, "\x1b[?1;2c", in_time, skip(7)},
        {__LINE__, "\x1b[99999999999~", in_time, skip(14)},
        {__LINE__, "\x1b[[", late, skip(3)},
        // Broken off by a byte that no sequence holds: that byte begins the
        // next press.
        {__LINE__, "\x1b[1\x03", in_time, skip(3)},
        {__LINE__, "\x1b[1\x1b", in_time, skip(3)},
        // Far too long: dropped rather than waited on for ever.
        {__LINE__, "\x1b[" + std::string(console::longest_press - 2, '1'), in_time, skip(console::longest_press)},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, APressTakesOnlyItsOwnBytes)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\x1b[Ax", in_time, two(72, 3)},
        {__LINE__, "\x1b[1;5Ck", in_time, two(116, 6)},
        {__LINE__, "\x1bOPk", in_time, two(59, 3)},
        {__LINE__, "\x1b[[Ak", in_time, two(59, 4)},
        {__LINE__, "\x1b[3~\x1b[A", in_time, two(83, 4)},
        {__LINE__, "\x1b[99~k", in_time, skip(5)},
        {__LINE__, "\xc3\xa9k", in_time, key(0xe9, 2)},
        {__LINE__, "a\x1b[A", in_time, key('a', 1)},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

TEST(KeyDecoder, Utf8)
{
    const row rows[] = {
        // clang-format off
        {__LINE__, "\xc3\xa9", in_time, key(0xe9, 2)},          // é: one press, its Latin-1 code
        {__LINE__, "\xc3\x87", in_time, key(0xc7, 2)},          // Ç
        {__LINE__, "\xe2\x82\xac", in_time, key('?', 3)},       // € has no single-byte code here
        {__LINE__, "\xf0\x9f\x98\x80", in_time, key('?', 4)},
        {__LINE__, "\x1b\xc3\xa9", in_time, key(0xe9, 3)},      // Alt with a key not in the table
        {__LINE__, "\xc3", in_time, more},
        {__LINE__, "\xe2\x82", in_time, more},
        // A lone byte of a single-byte set.
        {__LINE__, "\xc3", late, key(0xc3, 1)},
        {__LINE__, "\xe9", late, key(0xe9, 1)},
        {__LINE__, "\xa9", in_time, key(0xa9, 1)},
        {__LINE__, "\xff", in_time, key(0xff, 1)},
        {__LINE__, "\xc0\x80", in_time, key(0xc0, 1)},
        // Broken characters are dropped.
        {__LINE__, "\xe2\x82", late, skip(2)},
        {__LINE__, "\xc3" "a", in_time, skip(1)},
        {__LINE__, "\xed\xa0\x80", in_time, skip(1)},           // a surrogate
        {__LINE__, "\xf4\x90\x80\x80", in_time, skip(1)},       // beyond U+10FFFF
        {__LINE__, "\xe0\x80\x80", in_time, skip(1)},           // overlong
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}

// getch reads a byte only when the decoder asks for one and decides after
// each. Fed that way, whatever the bytes and wherever the Esc wait runs out,
// the decoder must never ask past the end of getch's buffer, never leave a
// late decision open, and end a press exactly at the last byte read: a
// press that ended earlier would have taken a byte of the next press from
// the terminal, one that ended later would still be waiting.
TEST(KeyDecoder, FedByteByByteAPressEndsAtTheLastByteRead)
{
    const unsigned char alphabet[] = {0x1b, '[',  'O',  '1',  '2',  '5',  '7',  ';',  ':',  '~',  'A',
                                      'P',  'M',  'J',  'u',  'h',  'a',  '$',  '<',  ' ',  0x03, 0x7f,
                                      '\r', 0xc3, 0xa9, 0xe2, 0x82, 0xf0, 0x9f, 0xff, 0x80, 0x00};
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<int> late_one_in(0, 7);
    unsigned char bytes[console::longest_press];
    std::string history;
    int presses = 0;
    for (int step = 0; step < 200000; ++step) {
        std::size_t count = 0;
        bool more_may_come = true;
        history.clear();
        for (;;) {
            const decoded d = console::decode_key(bytes, count, more_may_come);
            if (d.kind == decoded::need_more) {
                ASSERT_LT(count, console::longest_press) << escaped(history);
                ASSERT_TRUE(more_may_come || count == 0) << escaped(history);
                if (count > 0 && late_one_in(random) == 0) {
                    more_may_come = false;
                    history += "(late)";
                } else {
                    bytes[count++] = alphabet[pick(random)];
                    history += static_cast<char>(bytes[count - 1]);
                }
                continue;
            }
            ASSERT_GE(d.consumed, 1u) << escaped(history);
            ASSERT_LE(d.consumed, count) << escaped(history);
            if (d.kind == decoded::press) {
                ASSERT_EQ(d.consumed, count) << escaped(history);
                const int code = console::cell_for(d.pressed);
                ASSERT_TRUE(code == -1 || (code >= 1 && code <= 255) || (code > 256 && code < 512))
                    << escaped(history) << " gives " << code;
                ++presses;
                break;
            }
            count -= d.consumed;
            std::memmove(bytes, bytes + d.consumed, count);
            more_may_come = true;
        }
    }
    EXPECT_GT(presses, 100000);
}

// A count beyond the longest press is decided on that press's worth of
// bytes: a run of a million Esc bytes, as a caller with a large buffer might
// hand over, is one Alt+Esc once late, and dropped a press's worth at a
// time while more may come, in bounded work and stack.
TEST(KeyDecoder, ACountBeyondTheLongestPressIsBounded)
{
    const std::string escs(1000000, '\x1b');
    const std::string tail = std::string(console::longest_press, '\x1b') + "x";
    const row rows[] = {
        // clang-format off
        {__LINE__, escs, in_time, skip(console::longest_press)},
        {__LINE__, escs, late, two(1, console::longest_press)},  // Alt+Esc
        {__LINE__, tail, in_time, skip(console::longest_press)},
        {__LINE__, "\x1b[" + std::string(300, '1') + "~", in_time, skip(console::longest_press)},
        // clang-format on
    };
    for (const auto& r : rows)
        check(r);
}
