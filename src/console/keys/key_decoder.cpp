#include "console/keys/key_decoder.h"

#include <array>
#include <optional>

namespace console {

namespace {

constexpr unsigned char esc = 0x1b;

// Modifier keys as xterm counts them in its modifier parameter, less one.
constexpr unsigned mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8;

// Meta is the Alt key on many keyboards.
constexpr column column_for(unsigned mods)
{
    return console::column_for(mods & (mod_alt | mod_meta), mods & mod_ctrl, mods & mod_shift);
}

// ---- Single bytes ---------------------------------------------------------

struct byte_key {
    std::int16_t key;
    column col;
};

struct control_byte {
    unsigned char byte;
    std::int16_t key;
    column col;
};

// The control characters that are not Ctrl with a letter, and those of
// Ctrl with a letter that a key of their own sends too.
constexpr control_byte control_bytes[] = {
    // clang-format off
    {0x00, keys::digit_2, column::ctrl},  // Ctrl with 2, @ or Space
    {0x08, keys::h, column::ctrl},        // some terminals' Backspace: the same code
    {0x09, keys::tab, column::alone},
    {0x0a, keys::enter, column::ctrl},
    {0x0d, keys::enter, column::alone},
    {0x1b, keys::esc, column::alone},
    {0x1c, keys::backslash, column::ctrl},
    {0x1d, keys::right_bracket, column::ctrl},
    {0x1e, keys::digit_6, column::ctrl},
    {0x1f, keys::minus, column::ctrl},
    {0x7f, keys::backspace, column::alone},  // most terminals' Backspace
    // clang-format on
};

constexpr std::array<byte_key, 128> make_ascii_keys()
{
    std::array<byte_key, 128> map{};
    for (auto& entry : map)
        entry = {keys::none, column::alone};
    for (int i = 0; i < 26; ++i)
        map[1 + i] = {static_cast<std::int16_t>(keys::a + i), column::ctrl};
    for (const auto& c : control_bytes)
        map[c.byte] = {c.key, c.col};
    // A printable character: the first key from the top that types it,
    // alone or with Shift (the main block before the keypad).
    for (int ch = ' '; ch < 0x7f; ++ch) {
        for (const key_row* row = key_table; row->key != -1; ++row) {
            if (row->alone == ch) {
                map[ch] = {row->key, column::alone};
                break;
            }
            if (row->shift == ch) {
                map[ch] = {row->key, column::shift};
                break;
            }
        }
    }
    return map;
}

constexpr std::array<byte_key, 128> ascii_keys = make_ascii_keys();

constexpr bool every_byte_has_a_key()
{
    for (const auto& entry : ascii_keys)
        if (entry.key == keys::none)
            return false;
    return true;
}
static_assert(every_byte_has_a_key(), "every 7-bit byte is some key press");

decoded pressed(std::int16_t key, column col, std::size_t consumed, int character = -1)
{
    decoded d;
    d.kind = decoded::press;
    d.consumed = consumed;
    d.pressed = {key, col, character};
    return d;
}

decoded typed(int character, std::size_t consumed)
{
    return pressed(keys::none, column::alone, consumed, character);
}

decoded skipped(std::size_t consumed)
{
    decoded d;
    d.kind = decoded::skip;
    d.consumed = consumed;
    return d;
}

decoded need_more()
{
    return decoded{};
}

// The key table gives a letter alone the letter's own code, so the byte
// needs no character beside its key.
decoded ascii_press(unsigned char byte)
{
    const byte_key& k = ascii_keys[byte];
    return pressed(k.key, k.col, 1);
}

// ---- UTF-8 ----------------------------------------------------------------

// The bytes that may follow each lead byte: the second byte's range shuts
// out overlong forms, surrogates and code points beyond U+10FFFF.
struct utf8_lead {
    unsigned char first, last;
    std::size_t length;
    unsigned char second_min, second_max;
};

constexpr utf8_lead utf8_leads[] = {
    // clang-format off
    {0xc2, 0xdf, 2, 0x80, 0xbf},
    {0xe0, 0xe0, 3, 0xa0, 0xbf},
    {0xe1, 0xec, 3, 0x80, 0xbf},
    {0xed, 0xed, 3, 0x80, 0x9f},
    {0xee, 0xef, 3, 0x80, 0xbf},
    {0xf0, 0xf0, 4, 0x90, 0xbf},
    {0xf1, 0xf3, 4, 0x80, 0xbf},
    {0xf4, 0xf4, 4, 0x80, 0x8f},
    // clang-format on
};

// The code of a character in a single-byte set: Latin-1, whose characters
// keep their numbers in Unicode; '?' for the others, as a conversion to a
// single-byte set writes what it cannot show.
int single_byte(char32_t code_point)
{
    return code_point <= 0xff ? static_cast<int>(code_point) : '?';
}

decoded decode_utf8(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    const unsigned char lead = bytes[0];
    const utf8_lead* form = nullptr;
    for (const auto& f : utf8_leads)
        if (lead >= f.first && lead <= f.last)
            form = &f;
    // A byte that begins no UTF-8 character: a terminal with a single-byte
    // set sends its characters so.
    if (!form)
        return typed(lead, 1);

    const std::size_t have = count < form->length ? count : form->length;
    for (std::size_t i = 1; i < have; ++i) {
        const unsigned char lo = i == 1 ? form->second_min : 0x80;
        const unsigned char hi = i == 1 ? form->second_max : 0xbf;
        // A broken character is dropped; the byte that broke it begins the
        // next press.
        if (bytes[i] < lo || bytes[i] > hi)
            return skipped(i);
    }
    if (count < form->length) {
        if (more_may_come)
            return need_more();
        // A lead byte on its own is a single-byte character, as above.
        return count == 1 ? typed(lead, 1) : skipped(count);
    }

    char32_t code_point = lead & (0x7f >> form->length);
    for (std::size_t i = 1; i < form->length; ++i)
        code_point = code_point << 6 | (bytes[i] & 0x3f);
    return typed(single_byte(code_point), form->length);
}

// ---- Escape sequences -----------------------------------------------------

struct final_key {
    unsigned char final;
    std::int16_t key;
    unsigned mods;  // modifiers that the final byte itself stands for
};

// The finals that ESC [ and ESC O share: the cursor keys, and F1 to F4
// (after ESC [ as xterm sends them with a modifier: ESC [ 1 ; 2 P).
constexpr final_key cursor_and_f1_to_f4_finals[] = {
    // clang-format off
    {'A', keys::up, 0},    {'B', keys::down, 0}, {'C', keys::right, 0}, {'D', keys::left, 0},
    {'H', keys::home, 0},  {'F', keys::end, 0},
    {'P', keys::f1, 0},    {'Q', keys::f2, 0},   {'R', keys::f3, 0},    {'S', keys::f4, 0},
    // clang-format on
};

// ESC [ and a final byte, with xterm's optional "1;m" modifier in front.
constexpr final_key csi_finals[] = {
    // clang-format off
    {'Z', keys::tab, mod_shift},  // back tab
    // rxvt's Shift with the arrows.
    {'a', keys::up, mod_shift}, {'b', keys::down, mod_shift},
    {'c', keys::right, mod_shift}, {'d', keys::left, mod_shift},
    // clang-format on
};

// ESC O and a final byte: besides the shared finals (the cursor keys in
// application mode, F1 to F4), the keypad in application mode.
constexpr final_key ss3_finals[] = {
    // clang-format off
    // rxvt's Ctrl with the arrows.
    {'a', keys::up, mod_ctrl}, {'b', keys::down, mod_ctrl},
    {'c', keys::right, mod_ctrl}, {'d', keys::left, mod_ctrl},
    {'M', keys::enter, 0},
    {'j', keys::pad_star, 0}, {'k', keys::pad_plus, 0}, {'m', keys::pad_minus, 0},
    {'n', keys::pad_point, 0}, {'o', keys::pad_slash, 0},
    {'p', keys::pad_0, 0}, {'q', keys::pad_1, 0}, {'r', keys::pad_2, 0}, {'s', keys::pad_3, 0},
    {'t', keys::pad_4, 0}, {'u', keys::pad_5, 0}, {'v', keys::pad_6, 0}, {'w', keys::pad_7, 0},
    {'x', keys::pad_8, 0}, {'y', keys::pad_9, 0},
    // clang-format on
};

// The Linux console's F1 to F5: ESC [ [ and a letter.
constexpr final_key linux_finals[] = {
    {'A', keys::f1, 0}, {'B', keys::f2, 0}, {'C', keys::f3, 0}, {'D', keys::f4, 0}, {'E', keys::f5, 0},
};

// The finals of the numbered keys: VT220's ~, and rxvt's $, ^ and @, which
// stand for Shift, Ctrl and both.
constexpr final_key numbered_finals[] = {
    {'~', keys::none, 0},
    {'$', keys::none, mod_shift},
    {'^', keys::none, mod_ctrl},
    {'@', keys::none, mod_ctrl | mod_shift},
};

struct numbered_key {
    int number;
    std::int16_t key;
    unsigned mods;
};

// ESC [ n ~, with xterm's optional ";m" modifier after n.
constexpr numbered_key numbered_keys[] = {
    // clang-format off
    {1, keys::home, 0},    {2, keys::insert, 0},  {3, keys::del, 0},
    {4, keys::end, 0},     {5, keys::page_up, 0}, {6, keys::page_down, 0},
    {7, keys::home, 0},    {8, keys::end, 0},  // rxvt
    {11, keys::f1, 0},  {12, keys::f2, 0},  {13, keys::f3, 0},  {14, keys::f4, 0},
    {15, keys::f5, 0},  {17, keys::f6, 0},  {18, keys::f7, 0},  {19, keys::f8, 0},
    {20, keys::f9, 0},  {21, keys::f10, 0}, {23, keys::f11, 0}, {24, keys::f12, 0},
    // F13 to F20: what rxvt and the Linux console send for Shift with F3 to
    // F10 (their Shift with F1 and F2 is F11 and F12).
    {25, keys::f3, mod_shift}, {26, keys::f4, mod_shift}, {28, keys::f5, mod_shift},
    {29, keys::f6, mod_shift}, {31, keys::f7, mod_shift}, {32, keys::f8, mod_shift},
    {33, keys::f9, mod_shift}, {34, keys::f10, mod_shift},
    // clang-format on
};

// st's editing keys in its default keypad mode: the terminal's own editor
// functions (insert mode, delete character, erase in display and in line,
// insert line) sent back as keys, each with its number or none (0).
// Bare ESC [ P is also F1 in the keyboard protocol of the CSI u form, but
// only once an application asks for that protocol, and ftoc never does;
// st sends it unasked. ESC [ M, Ctrl+Delete, is decided with the mouse
// report below.
struct editor_function_key {
    unsigned char final;
    int number;
    std::int16_t key;
    unsigned mods;
};

constexpr editor_function_key editor_function_keys[] = {
    // clang-format off
    {'h', 4, keys::insert, 0},
    {'P', 0, keys::del, 0},
    {'J', 2, keys::home, mod_shift},
    {'K', 0, keys::end, mod_shift},
    {'K', 2, keys::del, mod_shift},
    {'J', 0, keys::end, mod_ctrl},
    {'L', 0, keys::insert, mod_ctrl},
    // clang-format on
};

// Keys that the CSI u form and xterm's modifyOtherKeys name by a number
// that is not the character they type: control characters, and the
// keyboard protocol's private-use codes of the keypad. Other private-use
// codes (the modifier and lock keys themselves, F13 and beyond, media
// keys) are keys without a row.
struct code_key {
    long code;
    std::int16_t key;
};

constexpr code_key code_keys[] = {
    // clang-format off
    {8, keys::backspace},     {9, keys::tab},         {13, keys::enter},      {27, keys::esc},
    {127, keys::backspace},
    {57399, keys::pad_0},     {57400, keys::pad_1},   {57401, keys::pad_2},   {57402, keys::pad_3},
    {57403, keys::pad_4},     {57404, keys::pad_5},   {57405, keys::pad_6},   {57406, keys::pad_7},
    {57407, keys::pad_8},     {57408, keys::pad_9},   {57409, keys::pad_point}, {57410, keys::pad_slash},
    {57411, keys::pad_star},  {57412, keys::pad_minus}, {57413, keys::pad_plus}, {57414, keys::enter},
    // The keypad with Num Lock off is its cursor keys.
    {57417, keys::left},      {57418, keys::right},   {57419, keys::up},      {57420, keys::down},
    {57421, keys::page_up},   {57422, keys::page_down}, {57423, keys::home},  {57424, keys::end},
    {57425, keys::insert},    {57426, keys::del},
    // clang-format on
};

constexpr long private_use_first = 0xe000, private_use_last = 0xf8ff;

template <class Entry, std::size_t N>
const Entry* find_final(const Entry (&table)[N], unsigned char final)
{
    for (const auto& entry : table)
        if (entry.final == final)
            return &entry;
    return nullptr;
}

// A final of ESC [ or ESC O: one of the finals they share, or of `own`.
template <std::size_t N>
const final_key* find_key_final(const final_key (&own)[N], unsigned char final)
{
    const final_key* k = find_final(cursor_and_f1_to_f4_finals, final);
    return k ? k : find_final(own, final);
}

// rxvt ends its Shift sequences with $, which is otherwise an
// intermediate byte; no key sends an intermediate.
constexpr bool is_final(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7e) || b == '$';
}

// Parameter and intermediate bytes: digits, ; : < = > ? and space to /.
constexpr bool is_parameter_or_intermediate(unsigned char b)
{
    return b >= 0x20 && b <= 0x3f && !is_final(b);
}

// The numbers of a sequence: up to three parameters split by ';', each
// with sub-parameters split by ':' ("97:65;2:1"). An empty or missing
// number is 0, which means the default. Private markers, intermediates, a
// fourth parameter or a number beyond any code point make a sequence that
// no key sends.
struct parameters {
    static constexpr int most = 3;
    long value[most][most] = {};
    int count = 0;        // parameters given
    int subs[most] = {};  // sub-parameters after the first, per parameter
    bool known = true;
};

constexpr long largest_number = 0x10ffff;

parameters parse_parameters(const unsigned char* p, std::size_t n)
{
    parameters result;
    result.count = n > 0 ? 1 : 0;
    int sub = 0;
    for (std::size_t i = 0; i < n && result.known; ++i) {
        const int at = result.count - 1;
        if (p[i] >= '0' && p[i] <= '9') {
            // Sub-parameters past the third (a key's text, one code point
            // each) are read but not kept.
            if (sub < parameters::most) {
                long& v = result.value[at][sub];
                v = v * 10 + (p[i] - '0');
                result.known = v <= largest_number;
            }
        } else if (p[i] == ':') {
            result.subs[at] = ++sub;
        } else if (p[i] == ';' && result.count < parameters::most) {
            ++result.count;
            sub = 0;
        } else {
            result.known = false;
        }
    }
    return result;
}

// xterm's modifier parameter: 1 plus the modifier bits; 0 or 1 for none.
// Bits beyond Meta (some terminals add lock keys there) play no part.
constexpr unsigned modifiers(long parameter)
{
    return parameter > 1 ? static_cast<unsigned>(parameter - 1) & 0xf : 0;
}

// The modifier parameter of the CSI u form's keyboard protocol: 1 plus
// Shift 1, Alt 2, Ctrl 4, Super 8, Hyper 16, Meta 32, Caps Lock 64, Num
// Lock 128. Meta is the Alt key on many keyboards; Super and Hyper belong
// to the desktop, and the lock keys choose no column.
constexpr unsigned protocol_modifiers(long parameter)
{
    constexpr unsigned protocol_meta = 32;
    const unsigned bits = parameter > 1 ? static_cast<unsigned>(parameter - 1) : 0;
    return (bits & (mod_shift | mod_alt | mod_ctrl)) | (bits & protocol_meta ? mod_alt : 0);
}

// The event type after the modifier, "m:e", in the protocol's progressive
// form: a release is no press, a repeat is one (a held key's first repeat
// ends the wait). Without it the sequence is a press.
enum : long { no_event = 0, press_event = 1, repeat_event = 2, release_event = 3 };

constexpr bool is_press(const parameters& params)
{
    const long event = params.value[1][1];
    return event == no_event || event == press_event || event == repeat_event;
}

// A key named by its number: a character, a control character or one of
// the protocol's private-use codes, with the modifiers held.
decoded code_press(long code, unsigned mods, std::size_t length)
{
    for (const auto& k : code_keys)
        if (k.code == code)
            return pressed(k.key, column_for(mods), length);
    if (code >= ' ' && code < 0x7f) {
        const byte_key& k = ascii_keys[code];
        return pressed(k.key, column_for(mods | (k.col == column::shift ? mod_shift : 0)), length);
    }
    // A character that no key types keeps its own code, whatever is held.
    if (code >= 0xa0 && (code < private_use_first || code > private_use_last))
        return typed(single_byte(static_cast<char32_t>(code)), length);
    return skipped(length);
}

// The older forms, a key's number and xterm's modifier: no sub-parameter
// but the event type.
constexpr bool is_number_and_modifier(const parameters& params)
{
    return params.count <= 2 && params.subs[0] == 0 && params.subs[1] <= 1;
}

// A control sequence read to its final byte, and how many bytes are at hand.
struct sequence {
    std::size_t count;
    bool more_may_come;
    unsigned char final;
    std::size_t length;  // its bytes, the final one included
    parameters params;
};

// After ESC [ or ESC O: the parameters up to the final byte, read into
// `seq`. What the bytes amount to when they hold no such sequence, whole
// and with numbers that a key may send; nothing when they do.
std::optional<decoded> read_sequence(const unsigned char* bytes, std::size_t count, bool more_may_come,
                                     sequence& seq)
{
    std::size_t i = 2;
    while (i < count && is_parameter_or_intermediate(bytes[i]))
        ++i;
    if (i == count)
        return more_may_come ? need_more() : skipped(count);
    // A byte that no sequence holds breaks it off: what came before is
    // dropped and that byte begins the next press.
    if (!is_final(bytes[i]))
        return skipped(i);
    seq = {count, more_may_come, bytes[i], i + 1, parse_parameters(bytes + 2, i - 2)};
    if (!seq.params.known)
        return skipped(seq.length);
    return std::nullopt;
}

// ESC O and a final byte. Older xterms put the modifier right after ESC O:
// ESC O 5 A.
decoded decode_ss3(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    sequence seq;
    if (const auto undecided = read_sequence(bytes, count, more_may_come, seq))
        return *undecided;
    const final_key* k = find_key_final(ss3_finals, seq.final);
    if (!k || seq.params.count > 1 || seq.params.subs[0] != 0)
        return skipped(seq.length);
    return pressed(k->key, column_for(k->mods | modifiers(seq.params.value[0][0])), seq.length);
}

// Each form of ESC [ sequence decodes the sequences it claims and gives
// nothing for the others.
using csi_form = std::optional<decoded> (*)(const sequence& seq);

// ESC [ M alone is st's Ctrl+Delete. The oldest mouse report is ESC [ M
// and three bytes of button and position, sent at once: ftoc never asks
// for mouse reports, but a terminal left reporting by another program
// sends them, and they must not be taken for keys.
std::optional<decoded> decode_mouse_report(const sequence& seq)
{
    if (seq.final != 'M' || seq.length != 3)
        return std::nullopt;
    const std::size_t report_length = seq.length + 3;
    if (seq.count == seq.length)
        return seq.more_may_come ? need_more() : pressed(keys::del, column_for(mod_ctrl), seq.length);
    if (seq.count < report_length)
        return seq.more_may_come ? need_more() : skipped(seq.count);
    return skipped(report_length);
}

// ESC [ code ; modifiers u, and the protocol's progressive form of it:
// ESC [ code:shifted:base ; modifiers:event ; text u. The code is the key's
// own, unshifted; the alternate codes and the text add nothing here.
std::optional<decoded> decode_csi_u(const sequence& seq)
{
    if (seq.final != 'u')
        return std::nullopt;
    const parameters& params = seq.params;
    if (params.count == 0 || params.subs[1] > 1 || !is_press(params))
        return skipped(seq.length);
    const long mods = params.value[1][0];
    decoded d = code_press(params.value[0][0], protocol_modifiers(mods), seq.length);
    // Caps Lock chooses no column, but a letter alone types its capital,
    // and the character typed is what such a press gives: the one letter
    // from a terminal whose code is not the key table's.
    constexpr unsigned protocol_caps_lock = 64;
    const bool caps_lock = mods > 1 && (static_cast<unsigned>(mods - 1) & protocol_caps_lock);
    if (caps_lock && d.pressed.col == column::alone && is_letter(d.pressed.key))
        d.pressed.character = 'A' + (d.pressed.key - keys::a);
    return d;
}

// xterm's modifyOtherKeys: ESC [ 27 ; modifiers ; code ~.
std::optional<decoded> decode_modify_other_keys(const sequence& seq)
{
    const parameters& params = seq.params;
    if (seq.final != '~' || params.value[0][0] != 27 || params.count != 3)
        return std::nullopt;
    if (params.subs[0] || params.subs[1] || params.subs[2])
        return skipped(seq.length);
    return code_press(params.value[2][0], modifiers(params.value[1][0]), seq.length);
}

// The older forms below take only a number and a modifier, and only for
// a press: every other sequence is dropped here.
std::optional<decoded> drop_other_shapes(const sequence& seq)
{
    if (!is_number_and_modifier(seq.params) || !is_press(seq.params))
        return skipped(seq.length);
    return std::nullopt;
}

std::optional<decoded> decode_editor_function(const sequence& seq)
{
    if (seq.params.count > 1)
        return std::nullopt;
    for (const auto& k : editor_function_keys)
        if (k.final == seq.final && k.number == seq.params.value[0][0])
            return pressed(k.key, column_for(k.mods), seq.length);
    return std::nullopt;
}

std::optional<decoded> decode_numbered_key(const sequence& seq)
{
    const final_key* f = find_final(numbered_finals, seq.final);
    if (!f)
        return std::nullopt;
    const unsigned mods = modifiers(seq.params.value[1][0]);
    for (const auto& k : numbered_keys)
        if (k.number == seq.params.value[0][0])
            return pressed(k.key, column_for(k.mods | f->mods | mods), seq.length);
    return skipped(seq.length);
}

// The last form claims every sequence left.
std::optional<decoded> decode_final_letter(const sequence& seq)
{
    const final_key* k = find_key_final(csi_finals, seq.final);
    if (!k || seq.params.value[0][0] > 1)
        return skipped(seq.length);
    return pressed(k->key, column_for(k->mods | modifiers(seq.params.value[1][0])), seq.length);
}

// In order, the first to claim decides: newer forms before the shape check, st's ESC [ P before F1.
constexpr csi_form csi_forms[] = {
    decode_mouse_report,    decode_csi_u,        decode_modify_other_keys, drop_other_shapes,
    decode_editor_function, decode_numbered_key, decode_final_letter,
};

decoded decode_csi(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    sequence seq;
    if (const auto undecided = read_sequence(bytes, count, more_may_come, seq))
        return *undecided;
    for (const csi_form form : csi_forms)
        if (const auto d = form(seq))
            return *d;
    return skipped(seq.length);
}

// The Linux console's F1 to F5: ESC [ [ and a letter.
decoded decode_linux_function_key(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    if (count == 3)
        return more_may_come ? need_more() : skipped(3);
    if (!is_final(bytes[3]))
        return skipped(3);
    const final_key* k = find_final(linux_finals, bytes[3]);
    return k ? pressed(k->key, column::alone, 4) : skipped(4);
}

decoded decode(const unsigned char* bytes, std::size_t count, bool more_may_come);

decoded decode_escape(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    // Esc alone, once nothing has followed it in time.
    if (count == 1)
        return more_may_come ? need_more() : pressed(keys::esc, column::alone, 1);

    // ESC [ and ESC O begin the keys that send sequences; when nothing
    // follows in time, they were Alt with [ or with O.
    const bool may_be_sequence = count > 2 || more_may_come;
    if (bytes[1] == '[' && may_be_sequence) {
        if (count == 2)
            return need_more();
        return bytes[2] == '[' ? decode_linux_function_key(bytes, count, more_may_come)
                               : decode_csi(bytes, count, more_may_come);
    }
    if (bytes[1] == 'O' && may_be_sequence)
        return count == 2 ? need_more() : decode_ss3(bytes, count, more_may_come);

    // Esc before any other press, a sequence included, is that press with
    // Alt. A character that no key types keeps its own code.
    decoded inner = decode(bytes + 1, count - 1, more_may_come);
    if (inner.kind == decoded::need_more)
        return inner;
    inner.consumed += 1;
    if (inner.kind == decoded::press && inner.pressed.key != keys::none) {
        inner.pressed.col = column::alt;
        inner.pressed.character = -1;
    }
    return inner;
}

decoded decode(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    if (count == 0)
        return need_more();
    if (bytes[0] == esc)
        return decode_escape(bytes, count, more_may_come);
    if (bytes[0] < 0x80)
        return ascii_press(bytes[0]);
    return decode_utf8(bytes, count, more_may_come);
}

}  // namespace

decoded decode_key(const unsigned char* bytes, std::size_t count, bool more_may_come)
{
    // Each Esc prefix is one level of decode_escape: past the longest press
    // nothing more can be decided, and the depth stays bounded.
    if (count > longest_press)
        count = longest_press;
    decoded d = decode(bytes, count, more_may_come);
    if (d.kind == decoded::need_more && count >= longest_press)
        return skipped(count);
    return d;
}

}  // namespace console
