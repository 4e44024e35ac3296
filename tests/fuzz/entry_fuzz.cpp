// libFuzzer target: arbitrary bytes as standard input to the entry. It
// must not crash, must raise no overflow, division by zero or invalid
// operation, and must agree bit for bit with the reference of its steps,
// both through the number reader alone and through the real standard
// input buffer over a pipe.
#include <cfenv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include "console/entry/number_reader.h"
#include "entry_pipe.h"
#include "entry_reference.h"
#include "extended/bit_copy.h"

namespace {

struct outcome {
    std::ios_base::iostate state;
    std::uint64_t value;
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    std::string unread;
};

[[noreturn]] void disagree(const char* what, const std::string& bytes)
{
    std::fprintf(stderr, "entry disagrees with the reference (%s) on %zu bytes:", what, bytes.size());
    for (const unsigned char c : bytes)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

using support::extraction;

template <typename T>
extraction from_string(const std::string& text, T& v)
{
    std::istringstream in(text);
    in.imbue(console::entry_locale());
    in >> v;
    return {in.rdstate(), std::string(std::istreambuf_iterator<char>(in.rdbuf()), {})};
}

// Both extractions, each on a fresh stream that `extract` makes.
template <typename Extract>
outcome enter(Extract extract)
{
    const double unset = std::numeric_limits<double>::quiet_NaN();
    const long double unset_x = std::numeric_limits<long double>::quiet_NaN();
    double d = unset;
    long double x = unset_x;
    outcome out{};

    std::feclearexcept(FE_ALL_EXCEPT);
    const extraction first = extract(d);
    out.state = first.state;
    out.unread = first.unread;
    if (extract(x).state != out.state)
        out.state = std::ios_base::badbit;  // the two extractions differ
    if (std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID))
        out.state = std::ios_base::badbit;

    out.value = ftoc::bits_of(d);
    out.sign_exponent = ftoc::sign_exponent_of(x);
    out.significand = ftoc::significand_of(x);
    if ((out.state & std::ios_base::failbit) &&
        (out.value != ftoc::bits_of(unset) || out.significand != ftoc::significand_of(unset_x)))
        out.state = std::ios_base::badbit;  // a failure wrote the destination
    return out;
}

void compare(const outcome& got, const support::entry_outcome& want, const std::string& text, const char* how,
             const std::string& bytes)
{
    std::ios_base::iostate state = std::ios_base::goodbit;
    if (want.fail)
        state = want.eof ? std::ios_base::failbit | std::ios_base::eofbit : std::ios_base::failbit;
    if (got.state != state)
        disagree(how, bytes);
    if (got.unread != text.substr(want.consumed))
        disagree(how, bytes);
    if (!want.fail && (got.value != ftoc::bits_of(want.value) ||
                       got.sign_exponent != ftoc::sign_exponent_of(want.extended) ||
                       got.significand != ftoc::significand_of(want.extended)))
        disagree(how, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The number reader on the bytes as they stand.
    compare(enter([&](auto& v) { return from_string(bytes, v); }), support::reference_entry(bytes), bytes,
            "reader", bytes);

    // Standard input in text mode: what a pipe can hold at once.
    if (size <= 32768) {
        const std::string text = support::text_mode(bytes);
        compare(enter([&](auto& v) {
                    return support::extract_from_pipe(bytes, v, support::pipe_feed::before_reading);
                }),
                support::reference_entry(text), text, "stdin", bytes);
    }
    return 0;
}
