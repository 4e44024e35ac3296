// How the C++ library drives ftoc's stream buffers and number facets: the
// sentry's flush of the tied stream and its whitespace skip, which buffer
// calls an extraction makes and how many descriptor reads, what it leaves
// unread, and the state bits of a failed extraction or insertion. Two
// libraries, written independently, must give ftoc the same entry; where
// they differ in what ftoc cannot change, the test says which does what.
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <iostream>
#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "console/display/number_writer.h"
#include "console/entry/number_reader.h"
#include "console/stdin_buffer.h"
#include "console/stdout_buffer.h"
#include "console/streams.h"
#include "entry_pipe.h"
#include "extended/bit_copy.h"
#include "process.h"

namespace {

using std::ios_base;
using support::state_name;

// ftoc's input buffer, counting what the library asks of it.
class counting_input : public console::stdin_buffer {
public:
    using console::stdin_buffer::stdin_buffer;
    int reads = 0;  // underflows that had to read the descriptor
    int underflows = 0;
    int uflows = 0;

protected:
    int_type underflow() override
    {
        ++underflows;
        if (gptr() == egptr())
            ++reads;
        return console::stdin_buffer::underflow();
    }
    int_type uflow() override
    {
        ++uflows;
        return console::stdin_buffer::uflow();
    }
};

// The tied stream's buffer: counts its write-outs.
class counting_output : public std::streambuf {
public:
    int syncs = 0;

protected:
    int sync() override
    {
        ++syncs;
        return 0;
    }
    int_type overflow(int_type c) override { return c; }
};

struct extraction {
    std::string state;
    std::uint64_t value;
    int reads, underflows, uflows, syncs;
    std::string unread;
};

// One double extraction from `bytes` as cin makes it in a run: ftoc's
// buffer and locale, tied to a stream that holds text.
extraction extract(const std::string& bytes, ios_base::iostate before = ios_base::goodbit)
{
    // The writing end closed, so that the bytes end the input.
    support::pipe_input input(bytes);
    input.close_writer();
    support::basic_entry_stream<counting_input> s(input.reader());
    counting_output tied_buffer;
    std::ostream tied(&tied_buffer);
    tied << "label";
    s.in.tie(&tied);
    s.in.setstate(before);

    double v = ftoc::double_from_bits(0x7FF80000DEADBEEF);
    s.in >> v;
    extraction e{state_name(s.in.rdstate()),
                 ftoc::bits_of(v),
                 s.buffer.reads,
                 s.buffer.underflows,
                 s.buffer.uflows,
                 tied_buffer.syncs,
                 ""};
    e.unread = s.rest();
    return e;
}

// The tied stream is written out once, before anything is read; the
// whitespace and the number are taken through the buffer's underflow
// alone, one descriptor read a block (one more only to find end of input),
// and what does not belong to the number stays in the buffer.
TEST(StreamLibrary, ExtractionCallsTheBuffersAlike)
{
    const std::string blanks(511, ' ');  // the number starts in the second block
    const struct {
        int line;
        std::string bytes;
        const char* state;
        std::uint64_t value;
        int reads, underflows;
        const char* unread;
    } rows[] = {
        // clang-format off
        {__LINE__, "98.6\n",          "good",      0x4058A66666666666, 1, 1, "\n"},
        {__LINE__, "  \n\t\v\f 42",   "good",      0x4045000000000000, 2, 2, ""},
        {__LINE__, "12abc",           "good",      0x4028000000000000, 1, 1, "abc"},
        {__LINE__, "1e+\n",           "fail ",     0x7FF80000DEADBEEF, 1, 1, "\n"},
        {__LINE__, "1e",              "fail eof ", 0x7FF80000DEADBEEF, 2, 2, ""},
        {__LINE__, "-",               "fail eof ", 0x7FF80000DEADBEEF, 2, 2, ""},
        {__LINE__, "",                "fail eof ", 0x7FF80000DEADBEEF, 1, 1, ""},
        {__LINE__, "   ",             "fail eof ", 0x7FF80000DEADBEEF, 2, 2, ""},
        {__LINE__, "\xa0" "5",        "fail ",     0x7FF80000DEADBEEF, 1, 1, "\xa0" "5"},  // no blank beyond ASCII
        {__LINE__, "\x1a" "5\n",      "fail eof ", 0x7FF80000DEADBEEF, 1, 1, ""},
        {__LINE__, blanks + "5\n",    "good",      0x4014000000000000, 2, 2, "\n"},
        {__LINE__, blanks + " 5\n",   "good",      0x4014000000000000, 2, 2, "\n"},
        // clang-format on
    };
    for (const auto& r : rows) {
        const extraction e = extract(r.bytes);
        const std::string where = "row at line " + std::to_string(r.line);
        EXPECT_EQ(e.state, r.state) << where;
        EXPECT_EQ(e.value, r.value) << where;
        EXPECT_EQ(e.syncs, 1) << where;
        EXPECT_EQ(e.reads, r.reads) << where;
        EXPECT_EQ(e.underflows, r.underflows) << where;
        EXPECT_EQ(e.uflows, 0) << where << ": the library took a byte at the end of a block";
        EXPECT_EQ(support::escaped(e.unread), support::escaped(r.unread)) << where;
    }
}

// A stream already failed does not write out the tied stream, reads
// nothing and leaves the destination as it was.
TEST(StreamLibrary, ExtractionFromAFailedStreamDoesNothing)
{
    for (const ios_base::iostate before : {ios_base::failbit, ios_base::eofbit, ios_base::badbit}) {
        const extraction e = extract("42\n", before);
        EXPECT_EQ(e.syncs, 0) << state_name(before);
        EXPECT_EQ(e.reads, 0) << state_name(before);
        EXPECT_EQ(e.value, 0x7FF80000DEADBEEF) << state_name(before);
        EXPECT_EQ(e.unread, "42\n") << state_name(before);
    }
}

// A write-out that fails leaves the stream bad in both libraries. Text
// that the buffer cannot take (full, and the write fails) fails the
// insertion, and there the bits differ; nothing in ftoc looks at more
// than fail(), and a run's text never fills the buffer.
TEST(StreamLibrary, FailedWriteFailsTheStream)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
#ifdef _LIBCPP_VERSION
    const char* const rejected = "fail bad ";
#else
    const char* const rejected = "bad ";
#endif
    const struct {
        const char* what;
        std::string text;
        const char* state;
    } rows[] = {
        {"a write-out at the end of the insertion", "\nTemperatura em celsius:\t", "bad "},
        {"more text than the buffer holds", std::string(console::stdout_buffer::capacity + 1, 'x'), rejected},
    };
    for (const auto& r : rows) {
        for (const bool number : {false, true}) {
            console::stdout_buffer buffer(full);
            std::ostream out(&buffer);
            out.imbue(std::locale(out.getloc(), new console::number_writer));
            out.setf(ios_base::unitbuf);
            out << r.text;
            if (number) {
                out.clear();
                out << 37.5;
            }
            EXPECT_TRUE(out.fail()) << r.what;
            EXPECT_EQ(state_name(out.rdstate()), r.state) << r.what << (number ? ", then a number" : "");
        }
    }
    ::close(full);
}

// Where standard output is a terminal every insertion ends with a
// write-out. Once a write has failed, the GNU library still writes out at
// the end of each later insertion and flush, among them the tie's before
// the entry is read, so that held text gets another try; the LLVM library
// skips the write-out of a failed stream. Either way the end of the run
// tries it once more, straight on the buffer.
class counting_stdout : public console::stdout_buffer {
public:
    using console::stdout_buffer::stdout_buffer;
    int syncs = 0;

protected:
    int sync() override
    {
        ++syncs;
        return console::stdout_buffer::sync();
    }
};

TEST(StreamLibrary, FailedTerminalStreamIsWrittenOutAgainOnlyByTheGnuLibrary)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    counting_stdout buffer(full);
    std::ostream out(&buffer);
    out.setf(ios_base::unitbuf);
    out << "\nTemperatura em Ferenhiet:\t";
    ASSERT_TRUE(out.fail());
    ASSERT_EQ(buffer.syncs, 1);
    out << "\nTemperatura em celsius:\t";
    out.flush();
#ifdef _LIBCPP_VERSION
    EXPECT_EQ(buffer.syncs, 1);
#else
    EXPECT_EQ(buffer.syncs, 3);
#endif
    ::close(full);
}

// The library flushes cout once more as the process ends, after every
// static of ftoc's start-up, its output buffer among them, is destroyed:
// the normal end of the run writes out what cout holds, then gives cout
// and cin back the library's own buffers, so that nothing is left to use
// the destroyed one. In a child, since the run's set-up takes over the
// process's standard streams.
TEST(StreamLibrary, TheEndOfTheRunGivesTheStreamsBackTheLibrarysBuffers)
{
    support::temp_file output;
    const int out_fd = output.open_for_writing();
    ASSERT_GE(out_fd, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        support::place_standard_descriptors(support::child_fd::inherited, out_fd,
                                            support::child_fd::inherited);
        std::streambuf* const library_out = std::cout.rdbuf();
        std::streambuf* const library_in = std::cin.rdbuf();
        console::setup_streams();
        int wrong = std::cout.rdbuf() == library_out || std::cin.rdbuf() == library_in ? 1 : 0;
        std::cout << "held";
        wrong |= console::finish_streams() ? 0 : 2;
        wrong |= std::cout.rdbuf() != library_out ? 4 : 0;
        wrong |= std::cin.rdbuf() != library_in ? 8 : 0;
        ::_exit(wrong);
    }
    ::close(out_fd);
    const int status = support::wait_for_exit(child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    // 1 not set up, 2 a failed write, 4 cout and 8 cin not given back.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(output.contents(), "held");
}

}  // namespace
