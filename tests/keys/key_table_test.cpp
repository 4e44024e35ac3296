// The key table against the rules it implements, with the expectations
// worked out from the keyboard, not copied from the table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "console/keys/key_table.h"

using console::column;
using console::key_row;
using console::key_table;
namespace keys = console::keys;

namespace {

constexpr column columns[] = {column::alone, column::shift, column::ctrl, column::alt};

const char* name(column col)
{
    switch (col) {
    case column::alone: return "alone";
    case column::shift: return "Shift";
    case column::ctrl: return "Ctrl";
    case column::alt: return "Alt";
    }
    return "?";
}

const key_row& row(std::int16_t key)
{
    return console::find_key(key);
}

bool two_code(std::int16_t code)
{
    return code >= 256;
}

}  // namespace

TEST(KeyTable, EveryKeyHasOneRowAndTheEndRowHasNoCode)
{
    std::set<std::int16_t> seen;
    const key_row* r = key_table;
    for (; r->key != -1; ++r)
        EXPECT_TRUE(seen.insert(r->key).second) << "key " << r->key << " has two rows";
    EXPECT_EQ(seen.size(), 89u);
    for (std::int16_t key = keys::backspace; key <= keys::pad_slash; ++key)
        EXPECT_EQ(seen.count(key), 1u) << "key " << key;
    EXPECT_EQ(r->alone, -1);
    EXPECT_EQ(r->shift, -1);
    EXPECT_EQ(r->ctrl, -1);
    EXPECT_EQ(r->alt, -1);
    EXPECT_EQ(&console::find_key(keys::none), r);
}

// Exactly these cells have no code; every other cell has one, and every code
// is a single code 1 to 255 or a two-code key whose second code is 1 to 255.
TEST(KeyTable, CellsWithoutACode)
{
    std::set<std::pair<std::int16_t, column>> none;
    for (std::int16_t digit = keys::digit_0; digit <= keys::digit_9; ++digit)
        if (digit != keys::digit_2 && digit != keys::digit_6)
            none.insert({digit, column::ctrl});
    for (std::int16_t key : {keys::grave, keys::equals, keys::semicolon, keys::apostrophe, keys::comma,
                             keys::period, keys::slash})
        none.insert({key, column::ctrl});
    for (std::int16_t digit = keys::pad_0; digit <= keys::pad_9; ++digit)
        none.insert({digit, column::alt});
    ASSERT_EQ(none.size(), 25u);

    for (const key_row* r = key_table; r->key != -1; ++r) {
        for (const column col : columns) {
            const std::int16_t code = console::cell(*r, col);
            if (none.count({r->key, col})) {
                EXPECT_EQ(code, -1) << "key " << r->key << " " << name(col);
                continue;
            }
            const int value = two_code(code) ? code - 256 : code;
            EXPECT_TRUE(value >= 1 && value <= 255 && code < 512)
                << "key " << r->key << " " << name(col) << " gives " << code;
        }
    }
}

TEST(KeyTable, Letters)
{
    // Alt with a letter: the letter's position, counted along the rows of
    // the keyboard.
    const std::pair<const char*, int> rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
    for (const auto& [letters, first] : rows) {
        for (int i = 0; letters[i]; ++i) {
            const int letter = letters[i] - 'a';
            const key_row& r = row(static_cast<std::int16_t>(keys::a + letter));
            SCOPED_TRACE(std::string(1, letters[i]));
            EXPECT_EQ(r.alone, 'a' + letter);
            EXPECT_EQ(r.shift, 'A' + letter);
            EXPECT_EQ(r.ctrl, 1 + letter);
            EXPECT_EQ(r.alt, 256 + first + i);
        }
    }
    EXPECT_EQ(row(keys::c).ctrl, 3);
}

TEST(KeyTable, KeysThatTypeCharacters)
{
    const struct {
        std::int16_t first, last;
        const char* alone;
    } runs[] = {
        {keys::digit_0, keys::digit_9, "0123456789"},
        {keys::grave, keys::slash, "`-=[]\\;',./"},
        {keys::pad_0, keys::pad_9, "0123456789"},
        {keys::pad_star, keys::pad_slash, "*+-./"},
    };
    for (const auto& run : runs)
        for (std::int16_t key = run.first; key <= run.last; ++key)
            EXPECT_EQ(row(key).alone, run.alone[key - run.first]) << "key " << key;

    const std::string shifted = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(row(static_cast<std::int16_t>(keys::digit_0 + d)).shift, shifted[d]) << "digit " << d;

    const struct {
        std::int16_t key;
        column col;
        int code;
    } own[] = {
        // clang-format off
        {keys::enter, column::alone, 13}, {keys::enter, column::shift, 13}, {keys::enter, column::ctrl, 10},
        {keys::esc, column::alone, 27},   {keys::backspace, column::alone, 8}, {keys::tab, column::alone, 9},
        {keys::space, column::alone, 32}, {keys::space, column::alt, 32},
        // clang-format on
    };
    for (const auto& k : own)
        EXPECT_EQ(console::cell(row(k.key), k.col), k.code) << "key " << k.key << " " << name(k.col);
}

TEST(KeyTable, TwoCodeKeys)
{
    // The PC keyboard's second codes of the keys alone.
    const std::pair<std::int16_t, int> second[] = {
        // clang-format off
        {keys::f1, 59},       {keys::f2, 60},     {keys::f3, 61},      {keys::f4, 62},
        {keys::f5, 63},       {keys::f6, 64},     {keys::f7, 65},      {keys::f8, 66},
        {keys::f9, 67},       {keys::f10, 68},    {keys::f11, 133},    {keys::f12, 134},
        {keys::home, 71},     {keys::up, 72},     {keys::page_up, 73}, {keys::left, 75},
        {keys::right, 77},    {keys::end, 79},    {keys::down, 80},    {keys::page_down, 81},
        {keys::insert, 82},   {keys::del, 83},
        // clang-format on
    };
    for (const auto& [key, code] : second) {
        const key_row& r = row(key);
        EXPECT_EQ(r.alone, 256 + code) << "key " << key;
        // With any modifier these keys still give two codes.
        for (const column col : columns)
            EXPECT_TRUE(two_code(console::cell(r, col))) << "key " << key << " " << name(col);
    }

    // Every Alt combination is a two-code key, but Alt with Space (32) and
    // with a keypad digit (none).
    for (const key_row* r = key_table; r->key != -1; ++r) {
        const bool pad_digit = r->key >= keys::pad_0 && r->key <= keys::pad_9;
        if (r->key != keys::space && !pad_digit) {
            EXPECT_TRUE(two_code(r->alt)) << "key " << r->key;
        }
    }
    EXPECT_EQ(row(keys::digit_2).ctrl, 256 + 3);
}

// The second codes of the Shift, Ctrl and Alt columns, as the PC keyboard
// has them; the letters' Alt codes are tested with the letters.
TEST(KeyTable, SecondCodesWithModifiers)
{
    const struct {
        std::int16_t key;
        column col;
        int second;
    } cells[] = {
        // clang-format off
        {keys::f11, column::shift, 135}, {keys::f12, column::shift, 136},
        {keys::f11, column::ctrl, 137},  {keys::f12, column::ctrl, 138},
        {keys::f11, column::alt, 139},   {keys::f12, column::alt, 140},
        {keys::left, column::ctrl, 115}, {keys::right, column::ctrl, 116}, {keys::end, column::ctrl, 117},
        {keys::page_down, column::ctrl, 118}, {keys::home, column::ctrl, 119}, {keys::page_up, column::ctrl, 132},
        {keys::up, column::ctrl, 141},   {keys::down, column::ctrl, 145},  {keys::insert, column::ctrl, 146},
        {keys::del, column::ctrl, 147},
        {keys::home, column::alt, 151},  {keys::up, column::alt, 152},     {keys::page_up, column::alt, 153},
        {keys::left, column::alt, 155},  {keys::right, column::alt, 157},  {keys::end, column::alt, 159},
        {keys::down, column::alt, 160},  {keys::page_down, column::alt, 161}, {keys::insert, column::alt, 162},
        {keys::del, column::alt, 163},
        {keys::minus, column::alt, 130}, {keys::equals, column::alt, 131},
        {keys::tab, column::shift, 15},  {keys::tab, column::ctrl, 148},   {keys::tab, column::alt, 165},
        {keys::enter, column::alt, 28},  {keys::backspace, column::alt, 14}, {keys::esc, column::alt, 1},
        // clang-format on
    };
    for (const auto& c : cells)
        EXPECT_EQ(console::cell(row(c.key), c.col), 256 + c.second) << "key " << c.key << " " << name(c.col);

    // F1 to F10 run 59-68 alone, 84-93 with Shift, 94-103 with Ctrl and
    // 104-113 with Alt; the digits 1 to 9 and 0 with Alt run 120-129.
    const std::pair<column, int> f_runs[] = {
        {column::alone, 59}, {column::shift, 84}, {column::ctrl, 94}, {column::alt, 104}};
    for (const auto& [col, first] : f_runs)
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(console::cell(row(static_cast<std::int16_t>(keys::f1 + n)), col), 256 + first + n)
                << "F" << n + 1 << " " << name(col);
    const char digits[] = "1234567890";
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(
            console::cell(row(static_cast<std::int16_t>(keys::digit_0 + (digits[n] - '0'))), column::alt),
            256 + 120 + n)
            << "digit " << digits[n];
}

// Every cell of every row, from the keyboard's own rules: the US characters
// of each key alone and with Shift; Ctrl with a sign is the sign's ASCII
// control code, its code with bit 6 cleared (the signs at 0x40 to 0x5F;
// Ctrl+2 is NUL, typed as the two-code key 0, 3), and the other signs give
// none; the Alt column is the key's position on the PC keyboard (its make
// code) but for the digit row, minus and equals, which the PC keyboard
// moves to 120-131. The keypad carries the cursor keys under its digits.
TEST(KeyTable, EveryCellOfTheSignsAndTheKeypad)
{
    const auto ctrl_of = [](char alone, char shifted) -> int {
        for (const char c : {alone, shifted})
            if (c >= 0x40 && c <= 0x5f)
                return c == '@' ? 256 + 3 : c & 0x1f;
        return -1;
    };
    const struct {
        std::int16_t key;
        char alone, shifted;
        int make_code;
    } signs[] = {
        // clang-format off
        {keys::digit_1, '1', '!', 120}, {keys::digit_2, '2', '@', 121}, {keys::digit_3, '3', '#', 122},
        {keys::digit_4, '4', '$', 123},     {keys::digit_5, '5', '%', 124}, {keys::digit_6, '6', '^', 125},
        {keys::digit_7, '7', '&', 126},     {keys::digit_8, '8', '*', 127}, {keys::digit_9, '9', '(', 128},
        {keys::digit_0, '0', ')', 129},     {keys::minus, '-', '_', 130},   {keys::equals, '=', '+', 131},
        {keys::grave, '`', '~', 0x29},      {keys::left_bracket, '[', '{', 0x1a},
        {keys::right_bracket, ']', '}', 0x1b}, {keys::backslash, '\\', '|', 0x2b},
        {keys::semicolon, ';', ':', 0x27},  {keys::apostrophe, '\'', '"', 0x28},
        {keys::comma, ',', '<', 0x33},      {keys::period, '.', '>', 0x34}, {keys::slash, '/', '?', 0x35},
        // clang-format on
    };
    for (const auto& s : signs) {
        const key_row& r = row(s.key);
        SCOPED_TRACE(std::string(1, s.alone));
        EXPECT_EQ(r.alone, s.alone);
        EXPECT_EQ(r.shift, s.shifted);
        EXPECT_EQ(r.ctrl, ctrl_of(s.alone, s.shifted));
        EXPECT_EQ(r.alt, 256 + s.make_code);
    }

    // Backspace, Tab, Enter, Esc and Space in every column.
    const struct {
        std::int16_t key;
        int alone, shift, ctrl, alt;
    } own[] = {
        // clang-format off
        {keys::backspace, 8,  8,        127,      256 + 14},
        {keys::tab,       9,  256 + 15, 256 + 148, 256 + 165},
        {keys::enter,     13, 13,       10,       256 + 28},
        {keys::esc,       27, 27,       27,       256 + 1},
        {keys::space,     32, 32,       32,       32},
        // clang-format on
    };
    for (const auto& k : own) {
        const key_row& r = row(k.key);
        EXPECT_EQ(r.alone, k.alone) << "key " << k.key;
        EXPECT_EQ(r.shift, k.shift) << "key " << k.key;
        EXPECT_EQ(r.ctrl, k.ctrl) << "key " << k.key;
        EXPECT_EQ(r.alt, k.alt) << "key " << k.key;
    }

    // Keypad digits with Num Lock on: Shift gives the cursor key printed
    // under the digit, Ctrl that key's Ctrl code, Alt none. The centre key 5
    // has no key of its own: its codes are 76 and 143.
    const struct {
        std::int16_t pad, under;
    } pad[] = {
        // clang-format off
        {keys::pad_0, keys::insert}, {keys::pad_1, keys::end},  {keys::pad_2, keys::down},
        {keys::pad_3, keys::page_down}, {keys::pad_4, keys::left}, {keys::pad_6, keys::right},
        {keys::pad_7, keys::home},   {keys::pad_8, keys::up},   {keys::pad_9, keys::page_up},
        {keys::pad_point, keys::del},
        // clang-format on
    };
    for (const auto& p : pad) {
        const key_row& r = row(p.pad);
        const key_row& under = row(p.under);
        EXPECT_EQ(r.shift, under.alone) << "key " << p.pad;
        EXPECT_EQ(r.ctrl, under.ctrl) << "key " << p.pad;
        if (p.pad != keys::pad_point) {
            EXPECT_EQ(r.alt, -1) << "key " << p.pad;
        }
    }
    // The cursor and editing keys give the same second code with Shift as
    // alone.
    for (std::int16_t key = keys::home; key <= keys::right; ++key)
        EXPECT_EQ(row(key).shift, row(key).alone) << "key " << key;
    EXPECT_EQ(row(keys::insert).alone, 256 + 82);
    EXPECT_EQ(row(keys::del).ctrl, 256 + 147);
    EXPECT_EQ(row(keys::pad_5).shift, 256 + 76);
    EXPECT_EQ(row(keys::pad_5).ctrl, 256 + 143);
    EXPECT_EQ(row(keys::pad_5).alt, -1);
    EXPECT_EQ(row(keys::pad_point).alt, 256 + 163);

    // The keypad's signs: the same character with Shift; Ctrl and Alt as
    // the PC keyboard has them (Alt with its make code).
    const struct {
        std::int16_t key;
        char sign;
        int ctrl, alt;
    } pad_signs[] = {
        // clang-format off
        {keys::pad_star, '*', 150, 0x37}, {keys::pad_plus, '+', 144, 0x4e},
        {keys::pad_minus, '-', 142, 0x4a}, {keys::pad_slash, '/', 149, 164},
        // clang-format on
    };
    for (const auto& s : pad_signs) {
        const key_row& r = row(s.key);
        EXPECT_EQ(r.alone, s.sign);
        EXPECT_EQ(r.shift, s.sign);
        EXPECT_EQ(r.ctrl, 256 + s.ctrl) << s.sign;
        EXPECT_EQ(r.alt, 256 + s.alt) << s.sign;
    }
    EXPECT_EQ(row(keys::pad_point).alone, '.');
}
