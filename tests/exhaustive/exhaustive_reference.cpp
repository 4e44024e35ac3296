// The exhaustive runs' stride through the exact references: every 4096th
// input of a shard (every index that is a multiple of 4096) worked out by
// the program, as the driver does, and by the MPFR references of the
// conversion's steps, the display's digits and the entry's algorithm.
//
//   exhaustive_reference DOMAIN SHARD...
//
// For each shard, a line for each disagreement,
//   "disagree DOMAIN INDEX WHAT program REFERENCE"
// with the input's bits and both results in hex, then
//   "DOMAIN SHARD CHECKED DISAGREEMENTS".
// The status is 1 when any input disagreed.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "celsius_reference.h"
#include "display_reference.h"
#include "domain.h"
#include "entry_reference.h"
#include "extended/bit_copy.h"
#include "extended/fp_environment.h"
#include "input_results.h"

namespace {

using exhaustive::domain;

constexpr std::uint32_t stride = 4096;

const char* const text_names[] = {"shortest", "17-digits", "celsius-text"};

class checker {
public:
    checker(domain d, std::uint32_t index, const exhaustive::input_results& r) : d_(d), index_(index), r_(r)
    {
    }

    void expect(bool agree, const char* what, const std::string& program, const std::string& reference)
    {
        if (agree)
            return;
        ++disagreements;
        std::printf("disagree %s %" PRIu32 " %s x=%016" PRIX64 " program=%s reference=%s\n",
                    exhaustive::name_of(d_), index_, what, r_.x, program.c_str(), reference.c_str());
    }

    int disagreements = 0;

private:
    domain d_;
    std::uint32_t index_;
    const exhaustive::input_results& r_;
};

std::string hex64(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIX64, v);
    return text;
}

std::string as_string(const exhaustive::text& t)
{
    return std::string(t.bytes, t.size);
}

// An entry's outcome as "TEXT:STATE:CONSUMED:SE:SIGNIFICAND".
std::string entry_text(const std::string& typed, bool fail, bool eof, std::size_t consumed, std::uint16_t se,
                       std::uint64_t significand)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s:%s:%zu:%04X:%016" PRIX64, typed.c_str(),
                  fail ? (eof ? "fe" : "f") : "good", consumed, se, significand);
    return text;
}

int check(const exhaustive::input_results& r, domain d, std::uint32_t index)
{
    checker c(d, index, r);
    const double x = ftoc::double_from_bits(r.x);
    const std::uint64_t celsius = ftoc::bits_of(support::reference_celsius(x));
    c.expect(r.celsius == celsius, "celsius", hex64(r.celsius), hex64(celsius));
    const std::string shown_x = support::reference_text(x);
    c.expect(as_string(r.shown_x) == shown_x, "display-x", as_string(r.shown_x), shown_x);
    const std::string shown_c = support::reference_text(ftoc::double_from_bits(r.celsius));
    c.expect(as_string(r.shown_celsius) == shown_c, "display-celsius", as_string(r.shown_celsius), shown_c);

    for (int i = 0; i < exhaustive::entry_texts; ++i) {
        const exhaustive::entry_result& e = r.entries[i];
        const std::string typed = as_string(e.typed);
        const support::entry_outcome want = support::reference_entry(typed);
        // A failed entry leaves the destination as it was: the driver's NaN.
        const std::uint16_t se = want.fail ? exhaustive::unset_sign_exponent : want.sign_exponent;
        const std::uint64_t significand = want.fail ? exhaustive::unset_significand : want.significand;
        const bool fail = (e.state & 1) != 0, eof = (e.state & 2) != 0;
        c.expect(fail == want.fail && eof == want.eof && e.state < 4 && e.consumed == want.consumed &&
                     e.sign_exponent == se && e.significand == significand,
                 text_names[i], entry_text(typed, fail, eof, e.consumed, e.sign_exponent, e.significand),
                 entry_text(typed, want.fail, want.eof, want.consumed, se, significand));
    }
    return c.disagreements;
}

}  // namespace

int main(int argc, char** argv)
{
    set_fp_environment();
    domain d;
    if (argc < 3 || !exhaustive::parse_domain(argv[1], d)) {
        std::fputs("usage: exhaustive_reference DOMAIN SHARD...\n", stderr);
        return 2;
    }
    exhaustive::evaluator evaluator;
    exhaustive::input_results results;
    int status = 0;
    for (int a = 2; a < argc; ++a) {
        unsigned long long shard;
        if (!exhaustive::parse_number(argv[a], exhaustive::shards_per_domain - 1, shard)) {
            std::fputs("exhaustive_reference: a shard is a number from 0 to 255\n", stderr);
            return 2;
        }
        const std::uint32_t first = static_cast<std::uint32_t>(shard) << exhaustive::shard_bits;
        unsigned checked = 0, disagreements = 0;
        for (std::uint32_t i = 0; i < exhaustive::shard_size; i += stride, ++checked) {
            evaluator.run(d, first + i, results);
            disagreements += static_cast<unsigned>(check(results, d, first + i));
        }
        std::printf("%s %llu %u %u\n", exhaustive::name_of(d), shard, checked, disagreements);
        std::fflush(stdout);
        if (disagreements != 0)
            status = 1;
    }
    return status;
}
