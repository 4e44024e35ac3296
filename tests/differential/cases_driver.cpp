// Every case of the differential through the shared core: one entry per
// input line, read as ftoc reads its entry, converted, and shown. Built
// from the standard library and the core alone, with one small file per
// platform for the descriptor, so that every build of ftoc (each
// processor, the software type, Windows) makes the same program; the
// outputs of two builds must be equal byte for byte.
//
//   cases_driver [CASES [OUT]]   (default: standard input and output)
//
// Both files are opened in binary mode, so that no text-mode translation
// of a platform's C library adds or removes a CR. Per case, one line:
//
//   STATE USED ENTRY TEMPF CELSIUS ENTRY_TEXT CELSIUS_TEXT / STATE USED ENTRY TEMPF
//
// The fields before the "/" come from the path ftoc itself reads: the case
// on a real descriptor (case_input.h), stdin_buffer's 512-byte reads in
// text mode, and the number reader working in the buffer's blocks. Blanks
// in front of the case put a block boundary before its byte N, where N is
// the case's number modulo its length plus one, so that boundaries fall
// everywhere in the cases and in the same places on every run. The fields
// after it come from an istringstream, the reader's character-at-a-time
// path. Text mode belongs to the descriptor alone: for a case holding a CR
// or a 0x1A the two sides differ by design.
//
// STATE is "good" or the set bits of fail, eof and bad ("f", "fe", ...) of
// the double extraction; USED the characters it consumed (on the
// descriptor: those the buffer delivered, less those still unread, less
// the blanks in front); ENTRY the extended value of the extraction into
// the extended type as sign-exponent:significand ("-" on failure), its
// bits taken directly, never through a long double, which may be
// narrower; TEMPF and CELSIUS binary64 bit patterns, tempf starting as a
// quiet NaN as in ftoc's run; then the display texts of the extended entry
// and of the result.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "case_input.h"
#include "celsius.h"
#include "console/display/number_writer.h"
#include "console/entry/number_reader.h"
#include "console/stdin_buffer.h"
#include "extended/bit_copy.h"
#include "extended/extended.h"
#include "extended/fp_environment.h"

namespace {

void put_hex(std::string& out, std::uint64_t value, int digits)
{
    static const char hex_digits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += hex_digits[(value >> shift) & 0xF];
}

void put_text(std::string& out, ftoc::extended x)
{
    char text[console::number_text_size];
    out.append(text, console::number_text(x, text));
}

void put_state(std::string& out, std::ios_base::iostate state)
{
    if (state == std::ios_base::goodbit) {
        out += "good";
        return;
    }
    if (state & std::ios_base::failbit)
        out += 'f';
    if (state & std::ios_base::eofbit)
        out += 'e';
    if (state & std::ios_base::badbit)
        out += 'b';
}

struct outcome {
    std::ios_base::iostate state;
    long long used;
    bool read;  // the extended extraction succeeded
    ftoc::extended entry;
    double tempf;
};

// The characters a stdin_buffer delivers from these bytes: those before the
// first 0x1A, less every CR.
long long text_length(const std::string& bytes)
{
    long long n = 0;
    for (const char c : bytes) {
        if (c == '\x1a')
            break;
        n += c != '\r';
    }
    return n;
}

// One extraction from the case's descriptor; false when there is none.
// Afterwards `unread`, if given, holds what the buffer still delivers:
// stdin_buffer does not seek, so what it used is counted from that.
template <typename Extract>
bool from_descriptor(case_input& input, const std::locale& locale, Extract extract, long long* unread)
{
    const int fd = input.open();
    if (fd < 0)
        return false;
    console::stdin_buffer buffer(fd);
    std::istream in(&buffer);
    in.imbue(locale);
    extract(in);
    if (unread != nullptr)
        for (*unread = 0; buffer.sbumpc() != std::char_traits<char>::eof();)
            ++*unread;
    return true;
}

bool through_descriptor(const std::string& entry, long index, const std::locale& locale, outcome& out)
{
    const std::size_t boundary = static_cast<std::size_t>(index) % (entry.size() + 1);
    const std::size_t block = console::stdin_buffer::block_size;
    const std::size_t padding = (block - boundary % block) % block;
    const std::string bytes = std::string(padding, ' ') + entry;
    case_input input(bytes);

    long long unread = 0;
    out.tempf = ftoc::x87_quiet_nan();
    const auto narrow = [&](std::istream& in) {
        in >> out.tempf;
        out.state = in.rdstate();
    };
    if (!from_descriptor(input, locale, narrow, &unread))
        return false;
    out.used = text_length(bytes) - unread - static_cast<long long>(padding);
    const auto wide = [&](std::istream& in) { out.read = !console::extract_extended(in, out.entry).fail(); };
    return from_descriptor(input, locale, wide, nullptr);
}

void through_string(const std::string& entry, const std::locale& locale, outcome& out)
{
    std::istringstream in(entry);
    in.imbue(locale);
    out.tempf = ftoc::x87_quiet_nan();
    in >> out.tempf;
    out.state = in.rdstate();
    out.used = static_cast<long long>(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));

    std::istringstream wide_in(entry);
    wide_in.imbue(locale);
    out.read = !console::extract_extended(wide_in, out.entry).fail();
}

void put_entry(std::string& out, const outcome& o)
{
    if (o.read) {
        put_hex(out, ftoc::sign_exponent_of(o.entry), 4);
        out += ':';
        put_hex(out, ftoc::significand_of(o.entry), 16);
    } else {
        out += '-';
    }
}

// The fields that both paths give: STATE USED ENTRY TEMPF.
void put_extraction(std::string& out, const outcome& o)
{
    put_state(out, o.state);
    out += ' ';
    out += std::to_string(o.used);
    out += ' ';
    put_entry(out, o);
    out += ' ';
    put_hex(out, ftoc::bits_of(o.tempf), 16);
}

bool run_case(const std::string& entry, long index, const std::locale& locale, std::string& out)
{
    outcome file{}, string{};
    if (!through_descriptor(entry, index, locale, file))
        return false;
    through_string(entry, locale, string);
    const double tempc = celsius(file.tempf);

    put_extraction(out, file);
    out += ' ';
    put_hex(out, ftoc::bits_of(tempc), 16);
    out += ' ';
    if (file.read)
        put_text(out, file.entry);
    else
        out += '-';
    out += ' ';
    put_text(out, ftoc::extended(tempc));

    out += " / ";
    put_extraction(out, string);
    out += '\n';
    return true;
}

int run(std::istream& cases, std::ostream& results)
{
    const std::locale locale = console::entry_locale();
    std::string entry, out;
    for (long index = 0; std::getline(cases, entry); ++index) {
        if (!run_case(entry, index, locale, out)) {
            std::cerr << "cases_driver: no descriptor for case " << index + 1 << '\n';
            return 1;
        }
        if (out.size() >= 1 << 16) {
            results.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    results.write(out.data(), static_cast<std::streamsize>(out.size()));
    results.flush();
    if (cases.bad() || !results) {
        std::cerr << "cases_driver: reading the cases or writing the results failed\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    set_fp_environment();
    if (argc > 3) {
        std::cerr << "usage: cases_driver [CASES [OUT]]\n";
        return 2;
    }
    std::ifstream case_file;
    std::ofstream result_file;
    if (argc > 1) {
        case_file.open(argv[1], std::ios_base::binary);
        if (!case_file) {
            std::cerr << "cases_driver: cannot open " << argv[1] << '\n';
            return 1;
        }
    }
    if (argc > 2) {
        result_file.open(argv[2], std::ios_base::binary | std::ios_base::trunc);
        if (!result_file) {
            std::cerr << "cases_driver: cannot create " << argv[2] << '\n';
            return 1;
        }
    }
    return run(argc > 1 ? static_cast<std::istream&>(case_file) : std::cin,
               argc > 2 ? static_cast<std::ostream&>(result_file) : std::cout);
}
