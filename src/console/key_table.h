// The keys that can end the key wait and the codes they give, by the
// modifier held: one row a key, searched from the top.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// The keys of a US keyboard that have a row, as keys of the keyboard, not
// as the characters they type. The letters and the digits run in order.
namespace keys {
enum : std::int16_t {
    // clang-format off
    none = -1,
    backspace = 1, tab, enter, esc, space,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
    grave, minus, equals, left_bracket, right_bracket, backslash,
    semicolon, apostrophe, comma, period, slash,
    home, end, page_up, page_down, insert, del, up, down, left, right,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    pad_0, pad_1, pad_2, pad_3, pad_4, pad_5, pad_6, pad_7, pad_8, pad_9,
    pad_star, pad_plus, pad_minus, pad_point, pad_slash,
    // clang-format on
};
}  // namespace keys

// Which code of a row a press takes: Alt before Ctrl before Shift.
enum class column { alone, shift, ctrl, alt };

// The column for the modifier keys held, the first that applies.
constexpr column column_for(bool alt, bool ctrl, bool shift)
{
    return alt ? column::alt : ctrl ? column::ctrl : shift ? column::shift : column::alone;
}

// The codes of one byte, 0 to 255; a cell past them is a two-code key.
constexpr std::int16_t byte_values = 256;

// A code cell: -1 no code (the press is skipped), byte_values + n a
// two-code key (0 now, n at the next call), anything else the code itself.
struct key_row {
    std::int16_t key, alone, shift, ctrl, alt;
};

constexpr std::int16_t no_code = -1;

// A two-code key with the second code n, the PC keyboard's own.
constexpr std::int16_t two(int n)
{
    return static_cast<std::int16_t>(byte_values + n);
}

// A row for each key of the enum, from backspace to pad_slash: 89.
constexpr std::size_t key_rows = keys::pad_slash - keys::backspace + 1;

inline constexpr key_row key_table[] = {
    // clang-format off
    //  key                  alone      Shift      Ctrl       Alt
    {keys::backspace,        8,         8,         127,       two(14)},
    {keys::tab,              9,         two(15),   two(148),  two(165)},
    {keys::enter,            13,        13,        10,        two(28)},
    {keys::esc,              27,        27,        27,        two(1)},
    {keys::space,            ' ',       ' ',       ' ',       ' '},
    // Alt with a letter: the letter's position on the keyboard.
    {keys::a,                'a',       'A',       1,         two(30)},
    {keys::b,                'b',       'B',       2,         two(48)},
    {keys::c,                'c',       'C',       3,         two(46)},
    {keys::d,                'd',       'D',       4,         two(32)},
    {keys::e,                'e',       'E',       5,         two(18)},
    {keys::f,                'f',       'F',       6,         two(33)},
    {keys::g,                'g',       'G',       7,         two(34)},
    {keys::h,                'h',       'H',       8,         two(35)},
    {keys::i,                'i',       'I',       9,         two(23)},
    {keys::j,                'j',       'J',       10,        two(36)},
    {keys::k,                'k',       'K',       11,        two(37)},
    {keys::l,                'l',       'L',       12,        two(38)},
    {keys::m,                'm',       'M',       13,        two(50)},
    {keys::n,                'n',       'N',       14,        two(49)},
    {keys::o,                'o',       'O',       15,        two(24)},
    {keys::p,                'p',       'P',       16,        two(25)},
    {keys::q,                'q',       'Q',       17,        two(16)},
    {keys::r,                'r',       'R',       18,        two(19)},
    {keys::s,                's',       'S',       19,        two(31)},
    {keys::t,                't',       'T',       20,        two(20)},
    {keys::u,                'u',       'U',       21,        two(22)},
    {keys::v,                'v',       'V',       22,        two(47)},
    {keys::w,                'w',       'W',       23,        two(17)},
    {keys::x,                'x',       'X',       24,        two(45)},
    {keys::y,                'y',       'Y',       25,        two(21)},
    {keys::z,                'z',       'Z',       26,        two(44)},
    // Ctrl with 2 is NUL, with 6 the record separator; the others type nothing.
    {keys::digit_0,          '0',       ')',       no_code,   two(129)},
    {keys::digit_1,          '1',       '!',       no_code,   two(120)},
    {keys::digit_2,          '2',       '@',       two(3),    two(121)},
    {keys::digit_3,          '3',       '#',       no_code,   two(122)},
    {keys::digit_4,          '4',       '$',       no_code,   two(123)},
    {keys::digit_5,          '5',       '%',       no_code,   two(124)},
    {keys::digit_6,          '6',       '^',       30,        two(125)},
    {keys::digit_7,          '7',       '&',       no_code,   two(126)},
    {keys::digit_8,          '8',       '*',       no_code,   two(127)},
    {keys::digit_9,          '9',       '(',       no_code,   two(128)},
    {keys::grave,            '`',       '~',       no_code,   two(41)},
    {keys::minus,            '-',       '_',       31,        two(130)},
    {keys::equals,           '=',       '+',       no_code,   two(131)},
    {keys::left_bracket,     '[',       '{',       27,        two(26)},
    {keys::right_bracket,    ']',       '}',       29,        two(27)},
    {keys::backslash,        '\\',      '|',       28,        two(43)},
    {keys::semicolon,        ';',       ':',       no_code,   two(39)},
    {keys::apostrophe,       '\'',      '"',       no_code,   two(40)},
    {keys::comma,            ',',       '<',       no_code,   two(51)},
    {keys::period,           '.',       '>',       no_code,   two(52)},
    {keys::slash,            '/',       '?',       no_code,   two(53)},
    {keys::home,             two(71),   two(71),   two(119),  two(151)},
    {keys::end,              two(79),   two(79),   two(117),  two(159)},
    {keys::page_up,          two(73),   two(73),   two(132),  two(153)},
    {keys::page_down,        two(81),   two(81),   two(118),  two(161)},
    {keys::insert,           two(82),   two(82),   two(146),  two(162)},
    {keys::del,              two(83),   two(83),   two(147),  two(163)},
    {keys::up,               two(72),   two(72),   two(141),  two(152)},
    {keys::down,             two(80),   two(80),   two(145),  two(160)},
    {keys::left,             two(75),   two(75),   two(115),  two(155)},
    {keys::right,            two(77),   two(77),   two(116),  two(157)},
    {keys::f1,               two(59),   two(84),   two(94),   two(104)},
    {keys::f2,               two(60),   two(85),   two(95),   two(105)},
    {keys::f3,               two(61),   two(86),   two(96),   two(106)},
    {keys::f4,               two(62),   two(87),   two(97),   two(107)},
    {keys::f5,               two(63),   two(88),   two(98),   two(108)},
    {keys::f6,               two(64),   two(89),   two(99),   two(109)},
    {keys::f7,               two(65),   two(90),   two(100),  two(110)},
    {keys::f8,               two(66),   two(91),   two(101),  two(111)},
    {keys::f9,               two(67),   two(92),   two(102),  two(112)},
    {keys::f10,              two(68),   two(93),   two(103),  two(113)},
    {keys::f11,              two(133),  two(135),  two(137),  two(139)},
    {keys::f12,              two(134),  two(136),  two(138),  two(140)},
    // The keypad with Num Lock on: Shift turns its digits back into the
    // cursor keys they carry; Alt with a digit is the keyboard's way of
    // composing a character code and gives none.
    {keys::pad_0,            '0',       two(82),   two(146),  no_code},
    {keys::pad_1,            '1',       two(79),   two(117),  no_code},
    {keys::pad_2,            '2',       two(80),   two(145),  no_code},
    {keys::pad_3,            '3',       two(81),   two(118),  no_code},
    {keys::pad_4,            '4',       two(75),   two(115),  no_code},
    {keys::pad_5,            '5',       two(76),   two(143),  no_code},
    {keys::pad_6,            '6',       two(77),   two(116),  no_code},
    {keys::pad_7,            '7',       two(71),   two(119),  no_code},
    {keys::pad_8,            '8',       two(72),   two(141),  no_code},
    {keys::pad_9,            '9',       two(73),   two(132),  no_code},
    {keys::pad_star,         '*',       '*',       two(150),  two(55)},
    {keys::pad_plus,         '+',       '+',       two(144),  two(78)},
    {keys::pad_minus,        '-',       '-',       two(142),  two(74)},
    {keys::pad_point,        '.',       two(83),   two(147),  two(163)},
    {keys::pad_slash,        '/',       '/',       two(149),  two(164)},
    {-1,                     -1,        -1,        -1,        -1},
    // clang-format on
};

// The letter keys, whose press alone gives the character typed.
constexpr bool is_letter(std::int16_t key)
{
    return key >= keys::a && key <= keys::z;
}

// The first row from the top for `key`; the end row when it has none.
constexpr const key_row& find_key(std::int16_t key)
{
    const key_row* row = key_table;
    while (row->key != key && row->key != -1)
        ++row;
    return *row;
}

constexpr std::int16_t cell(const key_row& row, column col)
{
    switch (col) {
    case column::alone: return row.alone;
    case column::shift: return row.shift;
    case column::ctrl: return row.ctrl;
    case column::alt: return row.alt;
    }
    return no_code;
}

// The cell for a press. `character` is the character that the press typed
// when that decides the code (a letter key alone, so that Caps Lock and the
// layout's own letters count), else -1.
std::int16_t cell_for(std::int16_t key, column col, int character);

}  // namespace console
