// The exhaustive runs' work in one build: every input of a shard through
// the conversion, the display and the entry, built from the core and the
// standard library alone, so that every build of ftoc makes the same
// program (tools/exhaustive runs it in each and compares).
//
//   exhaustive_driver [--inputs N] digest DOMAIN SHARD...
//       one line per shard, "DOMAIN SHARD DIGEST": BLAKE2b-256 of the
//       records of its inputs in order (input_results.h); --inputs N
//       takes only the first N inputs of each shard
//   exhaustive_driver cases DOMAIN FIRST COUNT
//       one line per input from index FIRST on, "INDEX RESULTS", the
//       results in hex and text, for finding the inputs where two builds
//       differ
//
// DOMAIN is binary32 or binary64; SHARD from 0 to 255.
#include <cstdio>
#include <cstring>
#include <string>

#include "blake2b.h"
#include "domain.h"
#include "extended/fp_environment.h"
#include "input_results.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using exhaustive::domain;

int usage()
{
    std::fputs("usage: exhaustive_driver [--inputs N] digest DOMAIN SHARD...\n"
               "       exhaustive_driver cases DOMAIN FIRST COUNT\n"
               "  (DOMAIN binary32 or binary64, SHARD 0 to 255)\n",
               stderr);
    return 2;
}

std::string shard_digest(exhaustive::evaluator& evaluator, domain d, std::uint32_t shard,
                         std::uint32_t inputs)
{
    exhaustive::blake2b hash;
    exhaustive::input_results results;
    // Records gathered into one buffer, so that the hash takes long runs.
    static unsigned char buffer[1 << 16];
    std::size_t used = 0;
    const std::uint32_t first = shard << exhaustive::shard_bits;
    for (std::uint32_t i = 0; i < inputs; ++i) {
        evaluator.run(d, first + i, results);
        if (sizeof buffer - used < exhaustive::record_size) {
            hash.update(buffer, used);
            used = 0;
        }
        used += exhaustive::write_record(results, buffer + used);
    }
    hash.update(buffer, used);
    return hash.hex_digest();
}

int digest(int argc, char** argv, unsigned long long inputs)
{
    domain d;
    if (argc < 2 || !exhaustive::parse_domain(argv[0], d))
        return usage();
    exhaustive::evaluator evaluator;
    for (int i = 1; i < argc; ++i) {
        unsigned long long shard;
        if (!exhaustive::parse_number(argv[i], exhaustive::shards_per_domain - 1, shard))
            return usage();
        const std::string digest =
            shard_digest(evaluator, d, static_cast<std::uint32_t>(shard), static_cast<std::uint32_t>(inputs));
        std::printf("%s %llu %s\n", exhaustive::name_of(d), shard, digest.c_str());
        std::fflush(stdout);
    }
    return 0;
}

int cases(int argc, char** argv)
{
    domain d;
    unsigned long long first, count;
    if (argc != 3 || !exhaustive::parse_domain(argv[0], d) ||
        !exhaustive::parse_number(argv[1], 0xFFFFFFFF, first) ||
        !exhaustive::parse_number(argv[2], 0x100000000 - first, count))
        return usage();
    exhaustive::evaluator evaluator;
    exhaustive::input_results results;
    char line[exhaustive::line_size + 16];
    for (unsigned long long i = first; i < first + count; ++i) {
        evaluator.run(d, static_cast<std::uint32_t>(i), results);
        const int head = std::snprintf(line, sizeof line, "%llu ", i);
        std::size_t size = static_cast<std::size_t>(head) + exhaustive::write_line(results, line + head);
        line[size++] = '\n';
        std::fwrite(line, 1, size, stdout);
    }
    return 0;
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
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "--inputs") == 0) {
        if (!exhaustive::parse_number(argv[at + 1], exhaustive::shard_size, inputs))
            return usage();
        at += 2;
    }
    if (at >= argc)
        return usage();
    int status;
    if (std::strcmp(argv[at], "digest") == 0)
        status = digest(argc - at - 1, argv + at + 1, inputs);
    else if (std::strcmp(argv[at], "cases") == 0)
        status = cases(argc - at - 1, argv + at + 1);
    else
        return usage();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("exhaustive_driver: writing the results failed\n", stderr);
        return 1;
    }
    return status;
}
