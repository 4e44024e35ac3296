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

// One key press: a key of the table, or keys::none with the character it
// typed (a character that no key of the table types), and the column that
// the modifiers held choose. `character`, 0 to 255, is -1 unless it
// decides the code.
struct key_press {
    std::int16_t key = keys::none;
    column col = column::alone;
    int character = -1;
};

// The codes of one byte, 0 to 255; a cell past them is a two-code key.
constexpr std::int16_t byte_values = 256;

// A code cell: -1 no code (the press is skipped), byte_values + n a
// two-code key (0 now, n at the next call), anything else the code itself.
struct key_row {
    std::int16_t key, alone, shift, ctrl, alt;
};

constexpr std::int16_t no_code = -1;

// A two-code key, the PC keyboard's own: getch gives 0, then n.
constexpr std::int16_t zero_then(int n)
{
    return static_cast<std::int16_t>(byte_values + n);
}

// A row for each key of the enum, from backspace to pad_slash: 89.
constexpr std::size_t key_rows = keys::pad_slash - keys::backspace + 1;

inline constexpr key_row key_table[] = {
    // clang-format off
    //  key                  alone           Shift           Ctrl            Alt
    {keys::backspace,        8,              8,              127,            zero_then(14)},
    {keys::tab,              9,              zero_then(15),  zero_then(148), zero_then(165)},
    {keys::enter,            13,             13,             10,             zero_then(28)},
    {keys::esc,              27,             27,             27,             zero_then(1)},
    {keys::space,            ' ',            ' ',            ' ',            ' '},
    // Alt with a letter: the letter's position on the keyboard.
    {keys::a,                'a',            'A',            1,              zero_then(30)},
    {keys::b,                'b',            'B',            2,              zero_then(48)},
    {keys::c,                'c',            'C',            3,              zero_then(46)},
    {keys::d,                'd',            'D',            4,              zero_then(32)},
    {keys::e,                'e',            'E',            5,              zero_then(18)},
    {keys::f,                'f',            'F',            6,              zero_then(33)},
    {keys::g,                'g',            'G',            7,              zero_then(34)},
    {keys::h,                'h',            'H',            8,              zero_then(35)},
    {keys::i,                'i',            'I',            9,              zero_then(23)},
    {keys::j,                'j',            'J',            10,             zero_then(36)},
    {keys::k,                'k',            'K',            11,             zero_then(37)},
    {keys::l,                'l',            'L',            12,             zero_then(38)},
    {keys::m,                'm',            'M',            13,             zero_then(50)},
    {keys::n,                'n',            'N',            14,             zero_then(49)},
    {keys::o,                'o',            'O',            15,             zero_then(24)},
    {keys::p,                'p',            'P',            16,             zero_then(25)},
    {keys::q,                'q',            'Q',            17,             zero_then(16)},
    {keys::r,                'r',            'R',            18,             zero_then(19)},
    {keys::s,                's',            'S',            19,             zero_then(31)},
    {keys::t,                't',            'T',            20,             zero_then(20)},
    {keys::u,                'u',            'U',            21,             zero_then(22)},
    {keys::v,                'v',            'V',            22,             zero_then(47)},
    {keys::w,                'w',            'W',            23,             zero_then(17)},
    {keys::x,                'x',            'X',            24,             zero_then(45)},
    {keys::y,                'y',            'Y',            25,             zero_then(21)},
    {keys::z,                'z',            'Z',            26,             zero_then(44)},
    // Ctrl with 2 is NUL, with 6 the record separator; the others type nothing.
    {keys::digit_0,          '0',            ')',            no_code,        zero_then(129)},
    {keys::digit_1,          '1',            '!',            no_code,        zero_then(120)},
    {keys::digit_2,          '2',            '@',            zero_then(3),   zero_then(121)},
    {keys::digit_3,          '3',            '#',            no_code,        zero_then(122)},
    {keys::digit_4,          '4',            '$',            no_code,        zero_then(123)},
    {keys::digit_5,          '5',            '%',            no_code,        zero_then(124)},
    {keys::digit_6,          '6',            '^',            30,             zero_then(125)},
    {keys::digit_7,          '7',            '&',            no_code,        zero_then(126)},
    {keys::digit_8,          '8',            '*',            no_code,        zero_then(127)},
    {keys::digit_9,          '9',            '(',            no_code,        zero_then(128)},
    {keys::grave,            '`',            '~',            no_code,        zero_then(41)},
    {keys::minus,            '-',            '_',            31,             zero_then(130)},
    {keys::equals,           '=',            '+',            no_code,        zero_then(131)},
    {keys::left_bracket,     '[',            '{',            27,             zero_then(26)},
    {keys::right_bracket,    ']',            '}',            29,             zero_then(27)},
    {keys::backslash,        '\\',           '|',            28,             zero_then(43)},
    {keys::semicolon,        ';',            ':',            no_code,        zero_then(39)},
    {keys::apostrophe,       '\'',           '"',            no_code,        zero_then(40)},
    {keys::comma,            ',',            '<',            no_code,        zero_then(51)},
    {keys::period,           '.',            '>',            no_code,        zero_then(52)},
    {keys::slash,            '/',            '?',            no_code,        zero_then(53)},
    {keys::home,             zero_then(71),  zero_then(71),  zero_then(119), zero_then(151)},
    {keys::end,              zero_then(79),  zero_then(79),  zero_then(117), zero_then(159)},
    {keys::page_up,          zero_then(73),  zero_then(73),  zero_then(132), zero_then(153)},
    {keys::page_down,        zero_then(81),  zero_then(81),  zero_then(118), zero_then(161)},
    {keys::insert,           zero_then(82),  zero_then(82),  zero_then(146), zero_then(162)},
    {keys::del,              zero_then(83),  zero_then(83),  zero_then(147), zero_then(163)},
    {keys::up,               zero_then(72),  zero_then(72),  zero_then(141), zero_then(152)},
    {keys::down,             zero_then(80),  zero_then(80),  zero_then(145), zero_then(160)},
    {keys::left,             zero_then(75),  zero_then(75),  zero_then(115), zero_then(155)},
    {keys::right,            zero_then(77),  zero_then(77),  zero_then(116), zero_then(157)},
    {keys::f1,               zero_then(59),  zero_then(84),  zero_then(94),  zero_then(104)},
    {keys::f2,               zero_then(60),  zero_then(85),  zero_then(95),  zero_then(105)},
    {keys::f3,               zero_then(61),  zero_then(86),  zero_then(96),  zero_then(106)},
    {keys::f4,               zero_then(62),  zero_then(87),  zero_then(97),  zero_then(107)},
    {keys::f5,               zero_then(63),  zero_then(88),  zero_then(98),  zero_then(108)},
    {keys::f6,               zero_then(64),  zero_then(89),  zero_then(99),  zero_then(109)},
    {keys::f7,               zero_then(65),  zero_then(90),  zero_then(100), zero_then(110)},
    {keys::f8,               zero_then(66),  zero_then(91),  zero_then(101), zero_then(111)},
    {keys::f9,               zero_then(67),  zero_then(92),  zero_then(102), zero_then(112)},
    {keys::f10,              zero_then(68),  zero_then(93),  zero_then(103), zero_then(113)},
    {keys::f11,              zero_then(133), zero_then(135), zero_then(137), zero_then(139)},
    {keys::f12,              zero_then(134), zero_then(136), zero_then(138), zero_then(140)},
    // The keypad with Num Lock on: Shift turns its digits back into the
    // cursor keys they carry; Alt with a digit is the keyboard's way of
    // composing a character code and gives none.
    {keys::pad_0,            '0',            zero_then(82),  zero_then(146), no_code},
    {keys::pad_1,            '1',            zero_then(79),  zero_then(117), no_code},
    {keys::pad_2,            '2',            zero_then(80),  zero_then(145), no_code},
    {keys::pad_3,            '3',            zero_then(81),  zero_then(118), no_code},
    {keys::pad_4,            '4',            zero_then(75),  zero_then(115), no_code},
    {keys::pad_5,            '5',            zero_then(76),  zero_then(143), no_code},
    {keys::pad_6,            '6',            zero_then(77),  zero_then(116), no_code},
    {keys::pad_7,            '7',            zero_then(71),  zero_then(119), no_code},
    {keys::pad_8,            '8',            zero_then(72),  zero_then(141), no_code},
    {keys::pad_9,            '9',            zero_then(73),  zero_then(132), no_code},
    {keys::pad_star,         '*',            '*',            zero_then(150), zero_then(55)},
    {keys::pad_plus,         '+',            '+',            zero_then(144), zero_then(78)},
    {keys::pad_minus,        '-',            '-',            zero_then(142), zero_then(74)},
    {keys::pad_point,        '.',            zero_then(83),  zero_then(147), zero_then(163)},
    {keys::pad_slash,        '/',            '/',            zero_then(149), zero_then(164)},
    {-1,                     -1,             -1,             -1,             -1},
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

// The cell for a press; a press alone with a character gives that
// character (a letter key alone, so that Caps Lock and the layout's own
// letters count, or a character that no key of the table types).
std::int16_t cell_for(const key_press& press);

}  // namespace console
