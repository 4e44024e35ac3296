// The Fahrenheit entry through the program's own pieces: bytes go into a
// real pipe, the standard input buffer reads them in text mode, and cin's
// number reader stores the double. Expected values are bit patterns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <limits>
#include <mpfr.h>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/entry/decimal_to_extended.h"
#include "console/entry/number_reader.h"
#include "console/stdin_buffer.h"
#include "entry_pipe.h"
#include "entry_reference.h"
#include "extended/bit_copy.h"
#include "hex.h"
#include "long_entries.h"
#include "mpfr_extended.h"
#include "process.h"
#include "pty_run.h"

namespace {

using ftoc::bits_of;
using ftoc::double_from_bits;

using std::ios_base;
using support::escaped;
using support::extract_from_pipe;
using support::hex;
using support::hex_extended;
using support::pipe_feed;
using support::pipe_input;
using support::state_name;

// A NaN that no entry can store: seeing it afterwards means untouched.
constexpr std::uint64_t untouched = 0x7FF80000DEADBEEF;

constexpr ios_base::iostate good = ios_base::goodbit;
constexpr ios_base::iostate fail = ios_base::failbit;
constexpr ios_base::iostate fail_eof = ios_base::failbit | ios_base::eofbit;

constexpr std::size_t stdin_block = console::stdin_buffer::block_size;

std::string repeat(const std::string& s, int n)
{
    std::string r;
    while (n-- > 0)
        r += s;
    return r;
}

// The bytes as a long input shows them in a failure message.
std::string shown(const std::string& bytes)
{
    const std::string e = escaped(bytes);
    return e.size() <= 80 ? e : e.substr(0, 60) + "...(" + std::to_string(bytes.size()) + " bytes)";
}

struct entry {
    std::uint64_t stored;
    ios_base::iostate state;
    std::string unread;
};

// cin >> tempf over the given bytes, then everything the buffer still
// gives until end of input.
entry enter(int fd)
{
    double tempf = double_from_bits(untouched);
    const support::extraction e = support::extract_entry(fd, tempf);
    return {bits_of(tempf), e.state, e.unread};
}

// Long inputs can exceed what a pipe holds, so the writer runs beside the
// reader.
entry enter(const std::string& bytes)
{
    double tempf = double_from_bits(untouched);
    const support::extraction e = extract_from_pipe(bytes, tempf, pipe_feed::beside_reading);
    return {bits_of(tempf), e.state, e.unread};
}

struct row {
    int line;
    std::string input;
    std::uint64_t stored;
    ios_base::iostate state;
    std::string unread;
};

void check(const std::vector<row>& rows)
{
    for (const row& r : rows) {
        const entry e = enter(r.input);
        EXPECT_EQ(hex(e.stored), hex(r.stored)) << "row at line " << r.line << ", input " << shown(r.input);
        EXPECT_EQ(state_name(e.state), state_name(r.state))
            << "row at line " << r.line << ", input " << shown(r.input);
        EXPECT_EQ(escaped(e.unread), escaped(r.unread))
            << "row at line " << r.line << ", input " << shown(r.input);
    }
}

}  // namespace

TEST(Entry, EdgeCases)
{
    const std::uint64_t largest = 0x7FEFFFFFFFFFFFFF;
    check({
        // Accepted forms, and where the scan stops.
        {__LINE__, "98.6\n", 0x4058A66666666666, good, "\n"},
        {__LINE__, "  -40\n", 0xC044000000000000, good, "\n"},
        {__LINE__, "98,6\n", 0x4058800000000000, good, ",6\n"},
        {__LINE__, "\n\n \t32\n", 0x4040000000000000, good, "\n"},
        {__LINE__, "\v\f\r5\n", 0x4014000000000000, good, "\n"},
        {__LINE__, "5.\n", 0x4014000000000000, good, "\n"},
        {__LINE__, ".5\n", 0x3FE0000000000000, good, "\n"},
        {__LINE__, "+.5\n", 0x3FE0000000000000, good, "\n"},
        {__LINE__, "5.e3\n", 0x40B3880000000000, good, "\n"},
        {__LINE__, "-.5E1\n", 0xC014000000000000, good, "\n"},
        {__LINE__, "00012.500\n", 0x4029000000000000, good, "\n"},
        {__LINE__, "1e0000000000000000003\n", 0x408F400000000000, good, "\n"},
        {__LINE__, "12abc\n", 0x4028000000000000, good, "abc\n"},
        {__LINE__, "1.2.3\n", 0x3FF3333333333333, good, ".3\n"},
        {__LINE__, "1e5x\n", 0x40F86A0000000000, good, "x\n"},
        {__LINE__, "1e+5 \n", 0x40F86A0000000000, good, " \n"},
        {__LINE__, "0x1A\n", 0x0000000000000000, good, "x1A\n"},
        {__LINE__, "1\xb2\n", 0x3FF0000000000000, good, "\xb2\n"},
        // End of input ends a number without touching the state.
        {__LINE__, "42", 0x4045000000000000, good, ""},
        {__LINE__, "4.2e1", 0x4045000000000000, good, ""},
        // Failures: what was consumed stays consumed, tempf untouched.
        {__LINE__, "1e\n", untouched, fail, "\n"},
        {__LINE__, "1e+\n", untouched, fail, "\n"},
        {__LINE__, "1ex\n", untouched, fail, "x\n"},
        {__LINE__, "1e", untouched, fail_eof, ""},
        {__LINE__, "1e-", untouched, fail_eof, ""},
        {__LINE__, ".\n", untouched, fail, "\n"},
        {__LINE__, ".e5\n", untouched, fail, "e5\n"},
        {__LINE__, "inf\n", untouched, fail, "inf\n"},
        {__LINE__, "nan\n", untouched, fail, "nan\n"},
        {__LINE__, "abc\n", untouched, fail, "abc\n"},
        {__LINE__, "+-5\n", untouched, fail, "-5\n"},
        {__LINE__, "- 5\n", untouched, fail, " 5\n"},
        {__LINE__, "-", untouched, fail_eof, ""},
        {__LINE__, std::string("\xa0") + "5\n", untouched, fail, std::string("\xa0") + "5\n"},
        {__LINE__, "", untouched, fail_eof, ""},
        {__LINE__, " \n\t\n  ", untouched, fail_eof, ""},
        // Signs of zero, overflow and underflow.
        {__LINE__, "-0\n", 0x8000000000000000, good, "\n"},
        {__LINE__, "0e5000\n", 0x0000000000000000, good, "\n"},
        {__LINE__, "-0e5000\n", 0x8000000000000000, good, "\n"},
        {__LINE__, "1e400\n", largest, good, "\n"},
        {__LINE__, "1e5000\n", largest, good, "\n"},
        {__LINE__, "-1e400\n", 0xFFEFFFFFFFFFFFFF, good, "\n"},
        {__LINE__, "1.7976931348623159e308\n", largest, good, "\n"},
        {__LINE__, "1e-400\n", 0x0000000000000000, good, "\n"},
        {__LINE__, "-1e-400\n", 0x8000000000000000, good, "\n"},
        {__LINE__, "4.9e-324\n", 0x0000000000000001, good, "\n"},
        {__LINE__, "-4.9e-324\n", 0x8000000000000001, good, "\n"},
        {__LINE__, "2e-324\n", 0x0000000000000000, good, "\n"},
        {__LINE__, "1e-5000\n", 0x0000000000000000, good, "\n"},
        // Rounded at every step, so not always the nearest binary64 value.
        {__LINE__, ".76307e-119\n", 0x2733B451DD2BB5F8, good, "\n"},
        {__LINE__, "56.e-261\n", 0x0A1B8D7E32BE6397, good, "\n"},
        // The exponent part and the digits' count add up exactly: this is
        // 10^443885, and e-493205 would be far below the smallest subnormal.
        {__LINE__, "0." + std::string(49319, '0') + "1e493205\n", largest, good, "\n"},
        {__LINE__, "0." + std::string(49319, '0') + "1e-493205\n", 0x0000000000000000, good, "\n"},
        {__LINE__, "1e" + std::string(40, '9') + "\n", largest, good, "\n"},
        {__LINE__, "1e-" + std::string(40, '9') + "\n", 0x0000000000000000, good, "\n"},
        // Mantissas beyond the accumulator's range: digits past it are left
        // out, integer digits still counting ten each.
        {__LINE__, "1." + repeat("2345678901", 500) + "\n", 0x3FF3C0CA428C59FB, good, "\n"},
        {__LINE__, "1." + std::string(5000, '0') + "1\n", 0x3FF0000000000000, good, "\n"},
        {__LINE__, std::string(5000, '9') + "\n", largest, good, "\n"},
        {__LINE__, "-1" + std::string(100000, '0') + "\n", 0xFFEFFFFFFFFFFFFF, good, "\n"},
        {__LINE__, "1" + std::string(5000, '0') + "e-5000\n", 0x3FF0000000000000, good, "\n"},
        {__LINE__, "0." + std::string(5000, '0') + "1e5000\n", 0x3FB999999999999A, good, "\n"},
        {__LINE__, std::string(100000, '0') + "7\n", 0x401C000000000000, good, "\n"},
        // Text mode.
        {__LINE__, "1\r2\n", 0x4028000000000000, good, "\n"},
        {__LINE__, "\r\n\r\n98.6\r\n", 0x4058A66666666666, good, "\n"},
        {__LINE__, std::string("12\x1a") + "34\n", 0x4028000000000000, good, ""},
        {__LINE__, std::string("\x1a") + "12\n", untouched, fail_eof, ""},
        {__LINE__, std::string(" \x1a") + "12\n", untouched, fail_eof, ""},
        {__LINE__, std::string("1e\x1a") + "5\n", untouched, fail_eof, ""},
    });
}

// The reads are 512-byte blocks; a number, a CR or a 0x1A may fall on any
// boundary, and a block holding nothing but CRs is no end of input.
TEST(Entry, TextModeAcrossBlocks)
{
    check({
        {__LINE__, std::string(510, ' ') + "98.6\n", 0x4058A66666666666, good, "\n"},
        {__LINE__, std::string(509, ' ') + "12\r" + "3\n", 0x405EC00000000000, good, "\n"},
        {__LINE__, std::string(511, ' ') + "\r" + "7\n", 0x401C000000000000, good, "\n"},
        {__LINE__, std::string(512, '\r') + "5\n", 0x4014000000000000, good, "\n"},
        {__LINE__, std::string(2000, '\r') + "5\r\n", 0x4014000000000000, good, "\n"},
        {__LINE__, std::string(600, ' ') + "7\x1a" + "8\n", 0x401C000000000000, good, ""},
        {__LINE__, std::string(1024, ' ') + "\x1a" + "8\n", untouched, fail_eof, ""},
        {__LINE__, "4" + std::string(511, '\r') + "2\n", 0x4045000000000000, good, "\n"},
    });

    // A number of 3000 digits over six blocks, a CR in each block.
    std::string digits;
    for (int i = 0; i < 3000; ++i)
        digits += static_cast<char>('0' + (i * 7 + 3) % 10);
    std::string input = "0.";
    for (std::size_t i = 0; i < digits.size(); ++i)
        input += (i % 400 == 0 ? "\r" : "") + std::string(1, digits[i]);
    const entry e = enter(input + "\n");
    const support::entry_outcome ref = support::reference_entry("0." + digits + "\n");
    EXPECT_EQ(hex(e.stored), hex(bits_of(ref.value)));
    EXPECT_EQ(e.state, good);
    EXPECT_EQ(escaped(e.unread), "\\n");
}

// The long entries through a pipe in 512-byte reads, its writer beside the
// reader since an entry may be longer than the pipe holds; both
// extractions, each against the reference and, where it is known by hand,
// its bits.
TEST(Entry, LongEntriesWithTheirExponents)
{
    for (const support::long_entry& r : support::long_entries()) {
        const std::string input = r.text + "\n";
        const std::string where = shown(input);
        const support::entry_outcome want = support::reference_entry(input);
        ASSERT_FALSE(want.fail) << where;
        if (r.pinned) {
            EXPECT_EQ(hex(bits_of(want.value)), hex(r.stored)) << where << ": the reference";
        }

        double d = double_from_bits(untouched);
        long double x = 0;
        const auto got_d = extract_from_pipe(input, d, pipe_feed::beside_reading);
        const auto got_x = extract_from_pipe(input, x, pipe_feed::beside_reading);
        EXPECT_EQ(hex(bits_of(d)), hex(bits_of(want.value))) << where;
        EXPECT_EQ(hex(x), hex(want.extended)) << where;
        for (const auto& got : {got_d, got_x}) {
            EXPECT_EQ(state_name(got.state), state_name(good)) << where;
            EXPECT_EQ(escaped(got.unread), "\\n") << where;
        }
    }
}

// The scan takes a block's bytes many at a time and moves to the next block
// only once it has used one up: a boundary that falls on a sign, a point,
// an exponent letter or its sign, in a run of zeros or of digits, or just
// before end of input must change nothing. Each number is entered with the
// boundary before each of its bytes in turn (for the long one, every 61st)
// and compared with the reference: state, both extractions' bits, and what
// stays unread. The pipe holds every byte before the first read, so that
// each read is a whole block.
TEST(Entry, NumbersAcrossBlockBoundaries)
{
    std::string varied;
    for (int i = 0; i < 4940; ++i)
        varied += static_cast<char>('0' + (i * 7 + i / 10) % 10);
    const struct {
        std::string number;
        std::size_t step;
    } rows[] = {
        // clang-format off
        {"-12.5e-3\n", 1},
        {"+.5E+2x", 1},
        {"98.6", 1},
        {"-0\n", 1},
        {"1e+\n", 1},
        {"1e", 1},
        {"-.", 1},
        {"+-5\n", 1},
        {".e5\n", 1},
        {"0000000000000000000000.00000000000000000000000017e+0022\n", 1},
        {"12345678901234567890123.4567890123456789e-0000000000000000000007\n", 1},
        {"1e" + std::string(20, '9') + "\n", 1},
        {"-1\r2.\r5e\r-\r3\n", 1},
        {std::string("7\x1a") + "8\n", 1},
        // Past the exact integer, through the rounded digits, to the digits
        // left out.
        {"1" + varied + ".5e-4000\n", 61},
        // clang-format on
    };
    const std::string spaces = " \t\n";
    for (const auto& r : rows) {
        for (std::size_t k = 0; k <= r.number.size(); k += r.step) {
            std::string bytes;
            for (std::size_t i = 0; i < (stdin_block - k % stdin_block) % stdin_block; ++i)
                bytes += spaces[i % spaces.size()];
            bytes += r.number;
            const std::string where = "boundary before byte " + std::to_string(k) + " of " + shown(r.number);

            const std::string text = support::text_mode(bytes);
            const support::entry_outcome want = support::reference_entry(text);
            const ios_base::iostate want_state = !want.fail ? good : want.eof ? fail_eof : fail;

            double d = double_from_bits(untouched);
            long double x = 0;
            const auto got_d = extract_from_pipe(bytes, d, pipe_feed::before_reading);
            const auto got_x = extract_from_pipe(bytes, x, pipe_feed::before_reading);
            EXPECT_EQ(state_name(got_d.state), state_name(want_state)) << where;
            EXPECT_EQ(state_name(got_x.state), state_name(want_state)) << where;
            EXPECT_EQ(escaped(got_d.unread), escaped(text.substr(want.consumed))) << where;
            EXPECT_EQ(escaped(got_x.unread), escaped(text.substr(want.consumed))) << where;
            EXPECT_EQ(hex(bits_of(d)), hex(want.fail ? untouched : bits_of(want.value))) << where;
            if (!want.fail) {
                EXPECT_EQ(hex(x), hex(want.extended)) << where;
            }
        }
    }
}

// On a terminal, end of input is a Ctrl+D at the start of a line and
// counts for one read only: the read after it waits for more typing. So
// the scan asks for end of input once: here the number's bytes and two
// Ctrl+D end the entry, and a third is never needed.
TEST(Entry, TerminalEndOfInputIsAskedForOnce)
{
    const struct {
        const char* typed;
        ios_base::iostate state;
    } rows[] = {
        {"4.2", good},
        {"1e", fail_eof},
        {"-", fail_eof},
    };
    for (const auto& r : rows) {
        support::pty_run run([] {
            support::entry_stream s(0);
            double tempf = 0;
            s.in >> tempf;
            return static_cast<int>(s.in.rdstate());
        });
        run.type(std::string(r.typed) + "\x04\x04");
        const int status = run.wait(5000);
        ASSERT_NE(status, -1) << r.typed << ": the entry waited for a third end of input";
        ASSERT_TRUE(WIFEXITED(status)) << r.typed;
        EXPECT_EQ(state_name(static_cast<ios_base::iostate>(WEXITSTATUS(status))), state_name(r.state))
            << r.typed;
    }
}

// One read takes at most 512 bytes and the scan never asks for the next
// block once the number has ended: the rest of the first block is all the
// buffer holds.
TEST(Entry, ReadsOneBlockOfAtMost512Bytes)
{
    pipe_input pipe("5 " + std::string(998, 'x'));
    support::entry_stream s(pipe.reader());
    double tempf = 0;
    s.in >> tempf;
    EXPECT_EQ(tempf, 5);
    EXPECT_EQ(s.buffer.in_avail(), 511);
}

// On a line that has arrived the LF ends the entry; with the writer still
// open, a further read would block and the test would never end.
TEST(Entry, DoesNotWaitForAnotherLine)
{
    pipe_input pipe("98.6\n");
    ::alarm(20);  // a hang ends the test instead of stalling the suite
    support::entry_stream s(pipe.reader());
    double tempf = 0;
    s.in >> tempf;
    ::alarm(0);
    EXPECT_EQ(hex(bits_of(tempf)), hex(std::uint64_t{0x4058A66666666666}));
    EXPECT_EQ(s.in.rdstate(), good);
    EXPECT_EQ(s.buffer.in_avail(), 1);
}

// After a 0x1A every read is end of input, and the platform is not asked:
// bytes written to the pipe afterwards stay in it.
TEST(Entry, CtrlZEndsInputForGood)
{
    pipe_input pipe(std::string("12\x1a") + "34\n");
    ::alarm(20);  // a read that asks the platform would block: fail, not hang
    support::entry_stream s(pipe.reader());
    double tempf = 0;
    s.in >> tempf;
    EXPECT_EQ(tempf, 12);
    EXPECT_EQ(s.in.rdstate(), good);

    EXPECT_EQ(s.buffer.sgetc(), std::char_traits<char>::eof());
    pipe.write("56\n");
    EXPECT_EQ(s.buffer.sgetc(), std::char_traits<char>::eof());
    ::alarm(0);
    char left[8] = {};
    EXPECT_EQ(::read(pipe.reader(), left, sizeof left), 3);
    EXPECT_STREQ(left, "56\n");
}

// A read that fails is end of input: here descriptor 0 is a directory.
TEST(Entry, FailedReadIsEndOfInput)
{
    const int dir = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    const entry e = enter(dir);
    ::close(dir);
    EXPECT_EQ(hex(e.stored), hex(untouched));
    EXPECT_EQ(state_name(e.state), state_name(fail_eof));
}

// A signal that interrupts the blocking read is not end of input.
TEST(Entry, InterruptedReadIsRetried)
{
    struct sigaction action {};
    action.sa_handler = [](int) {};
    action.sa_flags = 0;  // no SA_RESTART: read returns EINTR
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);

    pipe_input pipe("");
    std::atomic<bool> done{false};
    entry e{};
    std::thread reader([&] {
        e = enter(pipe.reader());
        done = true;
    });
    for (int i = 0; i < 20 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::pthread_kill(reader.native_handle(), SIGUSR1);
    }
    pipe.write("42\n");
    pipe.close_writer();
    reader.join();
    ::sigaction(SIGUSR1, &saved, nullptr);

    EXPECT_EQ(hex(e.stored), hex(std::uint64_t{0x4045000000000000}));
    EXPECT_EQ(e.state, good);
}

// Whitespace is the six bytes HT, LF, VT, FF, CR and space; every other
// byte that cannot begin a number is a failure that consumes nothing.
TEST(Entry, WhitespaceIsSixBytes)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        std::istringstream in(std::string(1, c) + "5");
        in.imbue(console::entry_locale());
        double tempf = double_from_bits(untouched);
        in >> tempf;
        const bool space = b == 9 || b == 10 || b == 11 || b == 12 || b == 13 || b == 32;
        const bool starts = (b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.';
        if (space) {
            EXPECT_EQ(tempf, 5) << "byte " << b;
            EXPECT_EQ(in.rdstate(), good) << "byte " << b;
        } else if (!starts) {
            EXPECT_EQ(hex(bits_of(tempf)), hex(untouched)) << "byte " << b;
            EXPECT_EQ(in.rdstate(), fail) << "byte " << b;
            EXPECT_EQ(in.rdbuf()->sgetc(), b) << "byte " << b;
        }
    }
}

// The product test before the scaling overflows exactly where the rounded
// product would: a product just above the largest finite value that
// rounds down to it is kept; one that would round up to infinity gives the
// largest finite double instead. The extended value itself shows which.
TEST(Entry, ScalingOverflowIsTheRoundedProducts)
{
    const std::uint16_t top = 0x7FFE;
    const std::uint64_t ones = 0xFFFFFFFFFFFFFFFF;
    const struct {
        int line;
        const char* input;
        std::uint16_t sign_exponent;
        std::uint64_t significand;
    } rows[] = {
        // clang-format off
        {__LINE__, "11897314953572317684e4913", top, ones},             // just below
        {__LINE__, "118973149535723176840e4912", top, ones},            // 0.03 units above
        {__LINE__, "1189731495357231768350e4911", top, ones},           // 0.37 units above
        {__LINE__, "11897314953572317685e4913", 0x43FE, 0xFFFFFFFFFFFFF800},   // 1.26 units above
        {__LINE__, "-11897314953572317685e4913", 0xC3FE, 0xFFFFFFFFFFFFF800},
        // Here a test against the largest value divided by 10^k, rounded,
        // would let the product through to infinity.
        {__LINE__, "11897314953572317684298824e4907", 0x43FE, 0xFFFFFFFFFFFFF800},
        {__LINE__, "118973149535723176834120e4909", 0x43FE, 0xFFFFFFFFFFFFF800},
        // clang-format on
    };
    for (const auto& r : rows) {
        std::istringstream in(r.input);
        ftoc::extended x;
        console::extract_extended(in, x);
        EXPECT_EQ(hex_extended(x), hex_extended(ftoc::extended_from_bits(r.sign_exponent, r.significand)))
            << "row at line " << r.line;
        EXPECT_FALSE(in.fail()) << "row at line " << r.line;
    }
}

// The factor of the very small case is the extended value nearest to
// 10^-2466, as MPFR rounds it.
TEST(Entry, TenToMinus2466IsNearest)
{
    support::extended_range range;
    mpfr_t x;
    mpfr_init2(x, support::extended_precision);
    mpfr_set_ui(x, 10, MPFR_RNDN);
    mpfr_pow_si(x, x, -2466, MPFR_RNDN);
    const support::extended_fields nearest = support::fields_of(x);
    mpfr_clear(x);
    EXPECT_EQ(hex_extended(console::ten_to_minus_2466),
              hex_extended(ftoc::extended_from_bits(nearest.sign_exponent, nearest.significand)));
}

// The decimal exponent moves by each run's count of digits and stops at its
// hold, however large the count: no count wraps it, and a count past the
// hold leaves it there, in both directions.
TEST(Entry, TheDecimalExponentStopsAtItsHold)
{
    using console::decimal_to_extended;
    constexpr std::int64_t hold = decimal_to_extended::exponent_hold;
    ASSERT_EQ(hold, 8223372036854775807);
    constexpr std::ptrdiff_t most = PTRDIFF_MAX, least = PTRDIFF_MIN;
    const struct {
        int line;
        std::int64_t exponent;
        std::ptrdiff_t n;
        std::int64_t moved;
    } rows[] = {
        // clang-format off
        {__LINE__, 0, 1, 1},
        {__LINE__, -4931, -1, -4932},
        {__LINE__, hold - 1, 1, hold},
        {__LINE__, hold - 1, 2, hold},
        {__LINE__, hold, most, hold},
        {__LINE__, hold, -1, hold - 1},
        {__LINE__, hold, least, hold + least},
        {__LINE__, 1 - hold, -1, -hold},
        {__LINE__, 1 - hold, -2, -hold},
        {__LINE__, -hold, least, -hold},
        {__LINE__, -hold, most, most - hold},
        // clang-format on
    };
    for (const auto& r : rows)
        EXPECT_EQ(decimal_to_extended::moved_exponent(r.exponent, r.n), r.moved) << "line " << r.line;
}
