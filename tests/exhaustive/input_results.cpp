#include "input_results.h"

#include <charconv>
#include <cstring>

#include "celsius.h"
#include "console/display/number_writer.h"
#include "console/entry/number_reader.h"
#include "extended/bit_copy.h"
#include "extended/extended.h"

namespace exhaustive {

namespace {

void show(ftoc::extended v, text& out)
{
    char shown[console::number_text_size] = {};
    out.size = static_cast<std::uint8_t>(console::number_text(v, shown));
    std::memcpy(out.bytes, shown, sizeof shown);  // a fixed size: a few moves
}

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t infinity_bits = std::uint64_t{0x7FF} << 52;

void set_size(text& t, const char* end)
{
    t.size = static_cast<std::uint8_t>(end - t.bytes);
}

}  // namespace

evaluator::evaluator() : in_(&source_)
{
    in_.imbue(console::entry_locale());
}

void evaluator::enter(entry_result& out)
{
    source_.set(out.typed.bytes, out.typed.size);
    in_.clear();
    ftoc::extended v = ftoc::extended_from_bits(unset_sign_exponent, unset_significand);
    console::extract_extended(in_, v);
    out.state = static_cast<std::uint8_t>((in_.fail() ? 1 : 0) | (in_.eof() ? 2 : 0) | (in_.bad() ? 4 : 0));
    out.consumed = static_cast<std::uint8_t>(source_.consumed());
    out.sign_exponent = ftoc::sign_exponent_of(v);
    out.significand = ftoc::significand_of(v);
}

void evaluator::run(domain d, std::uint32_t index, input_results& out)
{
    out.x = input_bits(d, index);
    const double x = ftoc::double_from_bits(out.x);
    const double c = celsius(x);
    out.celsius = ftoc::bits_of(c);
    show(ftoc::extended(x), out.shown_x);
    show(ftoc::extended(c), out.shown_celsius);

    // The texts, from the standard library's exact conversions: the
    // shortest that reads back as the input's own format, and seventeen
    // significant digits, enough for any double. A NaN's text is each
    // library's own ("nan(snan)" in the LLVM one for a signalling NaN):
    // written here as the GNU library writes every NaN, so that every
    // build enters the same bytes.
    text& shortest = out.entries[shortest_text].typed;
    text& digits = out.entries[seventeen_digits_text].typed;
    char* const shortest_end = shortest.bytes + sizeof shortest.bytes;
    if ((out.x & ~sign_bit) > infinity_bits) {
        const char* const nan = out.x & sign_bit ? "-nan" : "nan";
        shortest.size = digits.size = static_cast<std::uint8_t>(std::strlen(nan));
        std::memcpy(shortest.bytes, nan, shortest.size);
        std::memcpy(digits.bytes, nan, digits.size);
    } else {
        if (d == domain::binary32)
            set_size(shortest, std::to_chars(shortest.bytes, shortest_end, ftoc::bit_copy<float>(index)).ptr);
        else
            set_size(shortest, std::to_chars(shortest.bytes, shortest_end, x).ptr);
        set_size(digits, std::to_chars(digits.bytes, digits.bytes + sizeof digits.bytes, x,
                                       std::chars_format::scientific, 16)
                             .ptr);
    }
    out.entries[celsius_display_text].typed = out.shown_celsius;

    for (entry_result& e : out.entries)
        enter(e);
}

namespace {

unsigned char* put_little_endian(unsigned char* p, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        *p++ = static_cast<unsigned char>(v);
    return p;
}

// The whole of the text's bytes, a copy of fixed size, which compiles to a
// few moves where one of the text's own size takes a string instruction
// slow to start; what follows overwrites the bytes beyond its size.
unsigned char* put_text(unsigned char* p, const text& t)
{
    *p++ = t.size;
    std::memcpy(p, t.bytes, sizeof t.bytes);
    return p + t.size;
}

char* put_hex(char* p, std::uint64_t v, int digits)
{
    static const char hex_digits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *p++ = hex_digits[v >> shift & 0xF];
    return p;
}

char* put_text(char* p, const text& t)
{
    std::memcpy(p, t.bytes, t.size);
    return p + t.size;
}

char* put_state(char* p, std::uint8_t state)
{
    if (state == 0) {
        std::memcpy(p, "good", 4);
        return p + 4;
    }
    if (state & 1)
        *p++ = 'f';
    if (state & 2)
        *p++ = 'e';
    if (state & 4)
        *p++ = 'b';
    return p;
}

}  // namespace

std::size_t write_record(const input_results& r, unsigned char* out)
{
    unsigned char* p = out;
    p = put_little_endian(p, r.x, 8);
    p = put_little_endian(p, r.celsius, 8);
    p = put_text(p, r.shown_x);
    p = put_text(p, r.shown_celsius);
    for (const entry_result& e : r.entries) {
        // The third text is the result's display text, already hashed.
        if (&e != &r.entries[celsius_display_text])
            p = put_text(p, e.typed);
        *p++ = e.state;
        *p++ = e.consumed;
        p = put_little_endian(p, e.sign_exponent, 2);
        p = put_little_endian(p, e.significand, 8);
    }
    return static_cast<std::size_t>(p - out);
}

std::size_t write_line(const input_results& r, char* out)
{
    char* p = out;
    p = put_hex(p, r.x, 16);
    *p++ = ' ';
    p = put_hex(p, r.celsius, 16);
    *p++ = ' ';
    p = put_text(p, r.shown_x);
    *p++ = ' ';
    p = put_text(p, r.shown_celsius);
    for (const entry_result& e : r.entries) {
        std::memcpy(p, " | ", 3);
        p = put_text(p + 3, e.typed);
        *p++ = ' ';
        p = put_state(p, e.state);
        *p++ = ' ';
        p = put_hex(p, e.consumed, 2);
        *p++ = ' ';
        p = put_hex(p, e.sign_exponent, 4);
        *p++ = ':';
        p = put_hex(p, e.significand, 16);
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace exhaustive
