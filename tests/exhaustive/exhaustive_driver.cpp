// The exhaustive runs' work in one build: every input of a shard through
// the conversion, the display and the entry, built from the core and the
// standard library alone, so that every build of ftoc makes the same
// program (tools/exhaustive runs it in each and compares).
//
//   exhaustive_driver [--inputs N] [--judge] digest DOMAIN SHARD...
//       one line per shard, "DOMAIN SHARD DIGEST": XXH3-128 of the records
//       of its inputs in order (input_results.h); --inputs N takes only
//       the first N inputs of each shard. --judge, in a build with the
//       printf judge (printf_judge.h), also compares both display texts
//       of every input with printf's: a line for each disagreement (the
//       first hundred of a shard),
//         "judge DOMAIN INDEX WHAT x=BITS value=BITS ftoc=TEXT printf=TEXT"
//       and the shard's line ends "JUDGED DISAGREEMENTS", texts judged
//   exhaustive_driver cases DOMAIN FIRST COUNT
//       one line per input from index FIRST on, "INDEX RESULTS", the
//       results in hex and text, for finding the inputs where two builds
//       differ
//   exhaustive_driver judge DOMAIN FIRST COUNT
//       in a build with the printf judge, one line per input,
//       "INDEX X CELSIUS": printf's texts of both values in ftoc's words
//
// DOMAIN is binary32 or binary64; SHARD from 0 to 255.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "domain.h"
#include "extended/bit_copy.h"
#include "extended/fp_environment.h"
#include "input_results.h"
#ifdef FTOC_PRINTF_JUDGE
#include "printf_judge.h"
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using exhaustive::domain;

int usage()
{
    std::fputs("usage: exhaustive_driver [--inputs N] [--judge] digest DOMAIN SHARD...\n"
               "       exhaustive_driver cases DOMAIN FIRST COUNT\n"
               "       exhaustive_driver judge DOMAIN FIRST COUNT\n"
               "  (DOMAIN binary32 or binary64, SHARD 0 to 255)\n",
               stderr);
    return 2;
}

#ifndef FTOC_PRINTF_JUDGE
int no_judge()
{
    std::fputs("exhaustive_driver: this build has no printf judge\n", stderr);
    return 2;
}
#endif

// The judge's verdicts over a shard.
struct judgement {
    unsigned long long judged = 0, disagreements = 0;
};

#ifdef FTOC_PRINTF_JUDGE
constexpr unsigned long long judge_lines_per_shard = 100;

void judge_text(domain d, std::uint32_t index, const char* what, const exhaustive::input_results& r,
                std::uint64_t value, const exhaustive::text& shown, judgement& verdict)
{
    char text[exhaustive::judge_text_size];
    const std::size_t size = exhaustive::printf_text(ftoc::double_from_bits(value), text);
    ++verdict.judged;
    if (size == shown.size && std::memcmp(text, shown.bytes, size) == 0)
        return;
    if (++verdict.disagreements <= judge_lines_per_shard)
        std::printf("judge %s %" PRIu32 " %s x=%016" PRIX64 " value=%016" PRIX64 " ftoc=%.*s printf=%.*s\n",
                    exhaustive::name_of(d), index, what, r.x, value, static_cast<int>(shown.size),
                    shown.bytes, static_cast<int>(size), text);
}
#endif

std::string shard_digest(exhaustive::evaluator& evaluator, domain d, std::uint32_t shard,
                         std::uint32_t inputs, judgement* verdict)
{
    XXH3_state_t hash;
    XXH3_128bits_reset(&hash);
    exhaustive::input_results results{};
    // Records gathered into one buffer, so that the hash takes long runs.
    static unsigned char buffer[1 << 16];
    std::size_t used = 0;
    const std::uint32_t first = shard << exhaustive::shard_bits;
    for (std::uint32_t i = 0; i < inputs; ++i) {
        evaluator.run(d, first + i, results);
        if (sizeof buffer - used < exhaustive::record_room) {
            XXH3_128bits_update(&hash, buffer, used);
            used = 0;
        }
        used += exhaustive::write_record(results, buffer + used);
#ifdef FTOC_PRINTF_JUDGE
        if (verdict != nullptr) {
            judge_text(d, first + i, "display-x", results, results.x, results.shown_x, *verdict);
            judge_text(d, first + i, "display-celsius", results, results.celsius, results.shown_celsius,
                       *verdict);
        }
#else
        (void)verdict;
#endif
    }
    XXH3_128bits_update(&hash, buffer, used);
    // The canonical form: the same bytes on every processor.
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&hash));
    std::string hex;
    for (unsigned char byte : canonical.digest) {
        static const char hex_digits[] = "0123456789abcdef";
        hex += hex_digits[byte >> 4];
        hex += hex_digits[byte & 0xF];
    }
    return hex;
}

int digest(int argc, char** argv, unsigned long long inputs, bool judge)
{
    domain d;
    if (argc < 2 || !exhaustive::parse_domain(argv[0], d))
        return usage();
    exhaustive::evaluator evaluator;
    for (int i = 1; i < argc; ++i) {
        unsigned long long shard;
        if (!exhaustive::parse_number(argv[i], exhaustive::shards_per_domain - 1, shard))
            return usage();
        judgement verdict;
        const std::string digest =
            shard_digest(evaluator, d, static_cast<std::uint32_t>(shard), static_cast<std::uint32_t>(inputs),
                         judge ? &verdict : nullptr);
        if (judge)
            std::printf("%s %llu %s %llu %llu\n", exhaustive::name_of(d), shard, digest.c_str(),
                        verdict.judged, verdict.disagreements);
        else
            std::printf("%s %llu %s\n", exhaustive::name_of(d), shard, digest.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// Runs every input of the range "DOMAIN FIRST COUNT" that argv gives and
// hands each, its index and its results, to `write`.
template <typename Write>
int each_input(int argc, char** argv, Write write)
{
    domain d;
    unsigned long long first, count;
    if (argc != 3 || !exhaustive::parse_domain(argv[0], d) ||
        !exhaustive::parse_number(argv[1], 0xFFFFFFFF, first) ||
        !exhaustive::parse_number(argv[2], 0x100000000 - first, count))
        return usage();
    exhaustive::evaluator evaluator;
    exhaustive::input_results results;
    for (unsigned long long i = first; i < first + count; ++i) {
        evaluator.run(d, static_cast<std::uint32_t>(i), results);
        write(i, results);
    }
    return 0;
}

int cases(int argc, char** argv)
{
    return each_input(argc, argv, [](unsigned long long i, const exhaustive::input_results& results) {
        char line[exhaustive::line_size + 16];
        const int head = std::snprintf(line, sizeof line, "%llu ", i);
        std::size_t size = static_cast<std::size_t>(head) + exhaustive::write_line(results, line + head);
        line[size++] = '\n';
        std::fwrite(line, 1, size, stdout);
    });
}

int judge_cases(int argc, char** argv)
{
#ifdef FTOC_PRINTF_JUDGE
    return each_input(argc, argv, [](unsigned long long i, const exhaustive::input_results& results) {
        char x[exhaustive::judge_text_size], c[exhaustive::judge_text_size];
        const std::size_t x_size = exhaustive::printf_text(ftoc::double_from_bits(results.x), x);
        const std::size_t c_size = exhaustive::printf_text(ftoc::double_from_bits(results.celsius), c);
        std::printf("%llu %.*s %.*s\n", i, static_cast<int>(x_size), x, static_cast<int>(c_size), c);
    });
#else
    (void)argc;
    (void)argv;
    return no_judge();
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    set_fp_environment();
#ifdef _WIN32
    // The lines must be the same bytes as on every other build: no CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    unsigned long long inputs = exhaustive::shard_size;
    bool judge = false;
    int at = 1;
    for (;;) {
        if (at + 1 < argc && std::strcmp(argv[at], "--inputs") == 0) {
            if (!exhaustive::parse_number(argv[at + 1], exhaustive::shard_size, inputs))
                return usage();
            at += 2;
        } else if (at < argc && std::strcmp(argv[at], "--judge") == 0) {
#ifndef FTOC_PRINTF_JUDGE
            return no_judge();
#endif
            judge = true;
            ++at;
        } else {
            break;
        }
    }
    if (at >= argc)
        return usage();
    int status;
    if (std::strcmp(argv[at], "digest") == 0)
        status = digest(argc - at - 1, argv + at + 1, inputs, judge);
    else if (std::strcmp(argv[at], "cases") == 0)
        status = cases(argc - at - 1, argv + at + 1);
    else if (std::strcmp(argv[at], "judge") == 0)
        status = judge_cases(argc - at - 1, argv + at + 1);
    else
        return usage();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("exhaustive_driver: writing the results failed\n", stderr);
        return 1;
    }
    return status;
}
