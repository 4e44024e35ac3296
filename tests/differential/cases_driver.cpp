// Every case of the differential through the shared core: one entry per
// input line, read as ftoc reads its entry, converted, and shown. Built
// from the standard library and the core alone, so that every build of
// ftoc (each processor, the software type, Windows) makes the same
// program; the outputs of two builds must be equal byte for byte.
//
//   cases_driver [CASES [OUT]]   (default: standard input and output)
//
// Both files are opened in binary mode, so that no text-mode translation
// of a platform's C library adds or removes a CR. Per case, one line:
//
//   STATE USED ENTRY TEMPF CELSIUS ENTRY_TEXT CELSIUS_TEXT
//
// STATE is "good" or the set bits of fail, eof and bad ("f", "fe", ...) of
// the double extraction; USED the characters it consumed; ENTRY the
// extended value of the long double extraction as sign-exponent:significand
// ("-" on failure); TEMPF and CELSIUS binary64 bit patterns, tempf
// starting as a quiet NaN as in ftoc's run; then the display texts of the
// extended entry and of the result.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "bit_copy.h"
#include "celsius.h"
#include "console/number_reader.h"
#include "console/number_writer.h"
#include "extended.h"
#include "fp_environment.h"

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

void run_case(const std::string& entry, const std::locale& locale, std::string& out)
{
    std::istringstream in(entry);
    in.imbue(locale);
    double tempf = std::numeric_limits<double>::quiet_NaN();
    in >> tempf;
    const std::ios_base::iostate state = in.rdstate();
    const auto used = in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    const double tempc = celsius(tempf);

    std::istringstream wide_in(entry);
    wide_in.imbue(locale);
    long double wide = 0;
    wide_in >> wide;
    const bool wide_read = !wide_in.fail();
    const ftoc::extended x = ftoc::from_long_double(wide);

    put_state(out, state);
    out += ' ';
    out += std::to_string(static_cast<long long>(used));
    out += ' ';
    if (wide_read) {
        put_hex(out, ftoc::sign_exponent_of(x), 4);
        out += ':';
        put_hex(out, ftoc::significand_of(x), 16);
    } else {
        out += '-';
    }
    out += ' ';
    put_hex(out, ftoc::bits_of(tempf), 16);
    out += ' ';
    put_hex(out, ftoc::bits_of(tempc), 16);
    out += ' ';
    if (wide_read)
        put_text(out, x);
    else
        out += '-';
    out += ' ';
    put_text(out, ftoc::extended(tempc));
    out += '\n';
}

int run(std::istream& cases, std::ostream& results)
{
    const std::locale locale = console::entry_locale();
    std::string entry, out;
    while (std::getline(cases, entry)) {
        run_case(entry, locale, out);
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
