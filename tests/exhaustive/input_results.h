// What one input gives: the conversion, the display texts of the input
// and of the result, and the entry's value of three texts of the input,
// each read through the block scan that ftoc runs on standard input. The
// results are bits and texts, compared between builds as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>

#include "console/entry/block_source.h"
#include "domain.h"

namespace exhaustive {

struct text {
    char bytes[32];
    std::uint8_t size;
};

// The entry's outcome for one text.
struct entry_result {
    text typed;
    std::uint8_t state;     // the stream's fail and eof bits: 1 fail, 2 eof
    std::uint8_t consumed;  // the bytes the scan took
    // The entry's extended value, or on failure the destination as it was
    // left (set to a NaN of its own beforehand, so a write shows).
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

// A NaN that no entry stores, in the destination before each entry, so
// that a failed one that writes it shows.
constexpr std::uint16_t unset_sign_exponent = 0x7FFF;
constexpr std::uint64_t unset_significand = 0xC0DEC0DEC0DEC0DE;

// The three texts each input is entered as.
enum { shortest_text, seventeen_digits_text, celsius_display_text, entry_texts };

struct input_results {
    std::uint64_t x;        // the input's binary64 bits
    std::uint64_t celsius;  // celsius(x)'s bits
    text shown_x, shown_celsius;
    entry_result entries[entry_texts];
};

// A text in memory as one block of standard input, which it is
// entirely: its end is the end of input.
class memory_entry final : public console::block_source {
public:
    void set(const char* text, std::size_t size)
    {
        char* first = const_cast<char*>(text);  // read only, never written
        setg(first, first, first + size);
    }
    std::size_t consumed() const { return static_cast<std::size_t>(gptr() - eback()); }

    const char* unread_begin() const override { return gptr(); }
    const char* unread_end() const override { return egptr(); }
    void consume(const char* to) override { gbump(static_cast<int>(to - gptr())); }
    bool next_block() override { return sgetc() != traits_type::eof(); }
};

// Works out input_results, reusing one stream for every entry: nothing is
// allocated per input.
class evaluator {
public:
    evaluator();
    evaluator(const evaluator&) = delete;
    evaluator& operator=(const evaluator&) = delete;

    void run(domain d, std::uint32_t index, input_results& out);

private:
    void enter(entry_result& out);

    memory_entry source_;
    std::istream in_;
};

// The results as the bytes the digest hashes: fixed-width fields,
// little-endian, each text after its length. Returns the bytes written,
// at most record_size; the bytes up to record_room may be written over.
constexpr std::size_t record_size = 16 + 2 * 17 + entry_texts * (33 + 12);
constexpr std::size_t record_room = record_size + sizeof(text::bytes);
std::size_t write_record(const input_results& r, unsigned char* out);

// The results as one line of text, the fields in hex, for comparing
// builds case by case; no line feed. Returns its length, at most
// line_size.
constexpr std::size_t line_size = 400;
std::size_t write_line(const input_results& r, char* out);

}  // namespace exhaustive
