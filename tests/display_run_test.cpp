// When the program's output becomes visible, and what it is, with a real
// pseudo-terminal as the controlling terminal: output to a file or a pipe
// is held during the key wait, output to the terminal is not, and output
// that cannot be written ends the run with 2 and changes nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/keys/key_decoder.h"
#include "key_wait_steps.h"
#include "process.h"
#include "pty_run.h"

using support::available;
using support::escaped;
using support::killed_by;
using support::pty_run;
using support::temp_file;

namespace {

const std::string first_label = "\r\nTemperatura em Ferenhiet:\t";
const std::string whole_text = first_label + "\r\nTemperatura em celsius:\t37.7778";

// The exit status, or below -1000 for a death by a signal.
int exited_with(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// A pipe's reader that takes the first label, which the run writes at the
// entry's read, and closes its end.
void leave_after_the_first_label(int reader)
{
    std::string got;
    char block[256];
    ssize_t n;
    while (got.size() < first_label.size() && (n = ::read(reader, block, sizeof block)) > 0)
        got.append(block, static_cast<std::size_t>(n));
    EXPECT_EQ(escaped(got), escaped(first_label));
    ::close(reader);
}

// Reaches the key wait with output to a pipe, then fills the pipe behind
// the first label and makes it blocking again for the run; its reading end
// goes to `reader`.
void reach_wait_with_full_pipe(std::unique_ptr<pty_run>& run, termios& before, int& reader)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    reader = ends[0];
    run = std::make_unique<pty_run>(support::child_fd::inherited, ends[1]);
    before = run->mode();
    run->type("100\n");
    ASSERT_TRUE(run->wait_for_raw_mode());
    support::fill_pipe(ends[1]);
    ::fcntl(ends[1], F_SETFL, 0);
    ::close(ends[1]);
}

// Whether a handler runs with its sa_mask blocked, as the kernel has it:
// SIGUSR2, raised inside a SIGUSR1 handler whose mask holds it, must wait
// until that handler returns. This process runs under the same emulator as
// the program, and qemu 7.2's RISC-V user mode delivers it at once.
volatile std::sig_atomic_t in_first = 0;
volatile std::sig_atomic_t cut_in = 0;

bool handlers_run_with_their_mask()
{
    struct sigaction first = {};
    struct sigaction second = {};
    struct sigaction old_first;
    struct sigaction old_second;
    first.sa_handler = [](int) {
        in_first = 1;
        ::raise(SIGUSR2);
        in_first = 0;
    };
    ::sigemptyset(&first.sa_mask);
    ::sigaddset(&first.sa_mask, SIGUSR2);
    second.sa_handler = [](int) { cut_in = in_first; };
    ::sigemptyset(&second.sa_mask);
    ::sigaction(SIGUSR1, &first, &old_first);
    ::sigaction(SIGUSR2, &second, &old_second);
    ::raise(SIGUSR1);
    ::sigaction(SIGUSR1, &old_first, nullptr);
    ::sigaction(SIGUSR2, &old_second, nullptr);
    return cut_in == 0;
}

}  // namespace

TEST(DisplayRun, OutputToAFileIsHeldUntilTheEndOfTheRun)
{
    temp_file out;
    const int out_fd = out.open_for_writing();
    pty_run run(support::child_fd::inherited, out_fd);
    ::close(out_fd);
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    EXPECT_EQ(escaped(out.contents()), escaped(first_label)) << "during the key wait";
    run.type("x");
    const int status = run.wait();
    EXPECT_EQ(escaped(out.contents()), escaped(whole_text));
    EXPECT_EQ(exited_with(status), 0);
}

TEST(DisplayRun, OutputToAPipeIsHeldUntilTheEndOfTheRun)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    pty_run run(support::child_fd::inherited, ends[1]);
    ::close(ends[1]);
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(escaped(available(ends[0])), escaped(first_label)) << "during the key wait";
    run.type("x");
    const int status = run.wait();
    ::fcntl(ends[0], F_SETFL, 0);
    EXPECT_EQ(escaped(available(ends[0])), escaped(whole_text.substr(first_label.size())));
    EXPECT_EQ(exited_with(status), 0);
    ::close(ends[0]);
}

// On the terminal each insertion is written at once: the second label and
// the result stand on the screen before the key wait, with nothing after
// them. The terminal's own output processing adds a CR before each LF.
TEST(DisplayRun, OutputOnTheTerminalIsVisibleBeforeTheKeyWait)
{
    const std::string screen =
        "\r\r\nTemperatura em Ferenhiet:\t100\r\n\r\r\nTemperatura em celsius:\t37.7778";
    pty_run run;
    ASSERT_TRUE(run.wait_for_output("Ferenhiet:\t"));
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    // Written before the terminal left line mode, so already readable.
    run.wait_for_output("celsius:\t37.7778", 2000);
    EXPECT_EQ(escaped(run.screen()), escaped(screen)) << "during the key wait";
    run.type("x");
    EXPECT_EQ(exited_with(run.wait()), 0);
    EXPECT_EQ(escaped(run.screen()), escaped(screen)) << "the key is not echoed, nothing follows";
}

// The first write-out, at the read, finds the file at the run's size limit
// and fails; the stream stays failed, so the second label and the result
// are never held; the end of the wait tries the held first label again
// and, the limit raised meanwhile, writes it. Text was lost all the same:
// status 2.
TEST(DisplayRun, FailedTextIsTriedAgainAtTheEndOfTheRun)
{
    temp_file file;
    const int out_fd = file.open_for_writing();
    rlimit limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    pty_run run([out_fd, limit] {
        const rlimit none{0, limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
        support::place_standard_descriptors(support::child_fd::inherited, out_fd,
                                            support::child_fd::inherited);
        support::exec_program();
        return 127;
    });
    ::close(out_fd);
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    EXPECT_EQ(escaped(file.contents()), "") << "nothing written at the limit";
    ASSERT_EQ(::prlimit(run.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    run.type("x");
    const int status = run.wait();
    EXPECT_EQ(escaped(file.contents()), escaped(first_label));
    EXPECT_EQ(exited_with(status), 2) << "the second label and the result were lost";
}

// Output that cannot be written, wholly or from some point on, ends the
// run with 2 whatever the entry gave, and with no message: the run still
// reads its entry and, with a terminal, still waits for the key, and
// nothing of it leaks onto the terminal. A pipe without a reader must fail
// the write, not end the run by SIGPIPE. A working file, for comparison,
// gets the whole text and the entry's own status.
TEST(DisplayRun, UnwritableOutputEndsTheRunWith2)
{
    // The child inherits the disposition: start it with SIGPIPE's default.
    std::signal(SIGPIPE, SIG_DFL);
    enum output_kind { working_file, dev_full, closed, no_reader, reader_leaves };
    const struct {
        const char* name;
        output_kind kind;
    } outputs[] = {
        {"a working file", working_file},
        {"/dev/full", dev_full},
        {"descriptor 1 closed", closed},
        {"a pipe without a reader", no_reader},
        {"a pipe whose reader leaves after the first label", reader_leaves},
    };
    const struct {
        const char* entry;
        const char* result;
        int status;
    } entries[] = {{"100\n", "37.7778", 0}, {"abc\n", "+NAN", 1}};

    for (const auto& output : outputs)
        for (const auto& entry : entries)
            for (const bool terminal : {true, false}) {
                SCOPED_TRACE(testing::Message() << output.name << ", entry " << escaped(entry.entry)
                                                << (terminal ? ", on a terminal" : ", no terminal"));
                temp_file file;
                int out_fd = support::child_fd::closed;
                int reader = -1;
                switch (output.kind) {
                case working_file: out_fd = file.open_for_writing(); break;
                case dev_full: out_fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC); break;
                case closed: break;
                case no_reader:
                case reader_leaves: {
                    int ends[2];
                    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
                    reader = ends[0];
                    out_fd = ends[1];
                    if (output.kind == no_reader) {
                        ::close(reader);
                        reader = -1;
                    }
                }
                }
                ASSERT_TRUE(output.kind == closed || out_fd >= 0);
                // The entry comes through a pipe, once the reader has had its
                // first label.
                int in[2];
                ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
                std::unique_ptr<pty_run> run;
                pid_t pid = -1;
                if (terminal)
                    run = std::make_unique<pty_run>(in[0], out_fd);
                else
                    pid = support::spawn_detached(in[0], out_fd);
                ::close(in[0]);
                if (out_fd >= 0)
                    ::close(out_fd);
                if (output.kind == reader_leaves) {
                    leave_after_the_first_label(reader);
                    reader = -1;
                }
                ASSERT_EQ(::write(in[1], entry.entry, std::strlen(entry.entry)),
                          static_cast<ssize_t>(std::strlen(entry.entry)));
                ::close(in[1]);
                int status;
                if (terminal) {
                    EXPECT_TRUE(run->wait_for_raw_mode()) << "the key wait";
                    run->type("x");
                    status = run->wait();
                    EXPECT_EQ(escaped(run->screen()), "");
                } else {
                    status = support::wait_for_exit(pid);
                }
                EXPECT_EQ(exited_with(status), output.kind == working_file ? entry.status : 2);
                if (output.kind == working_file) {
                    EXPECT_EQ(escaped(file.contents()),
                              escaped(first_label + "\r\nTemperatura em celsius:\t" + entry.result));
                }
                if (reader >= 0)
                    ::close(reader);
            }
}

// Ended by a signal at the key wait, the run still writes out the text it
// holds for a file or a pipe, after the terminal's mode is back, and then
// ends by that signal.
TEST(DisplayRun, HeldOutputIsWrittenOutWhenASignalEndsTheWait)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGRTMIN + 2})
        for (const bool to_pipe : {false, true}) {
            SCOPED_TRACE(testing::Message() << "signal " << signal << (to_pipe ? ", a pipe" : ", a file"));
            temp_file file;
            int ends[2] = {-1, -1};
            if (to_pipe) {
                ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            }
            const int out_fd = to_pipe ? ends[1] : file.open_for_writing();
            pty_run run(support::child_fd::inherited, out_fd);
            ::close(out_fd);
            const termios before = run.mode();
            run.type("100\n");
            ASSERT_TRUE(run.wait_for_raw_mode());
            if (!to_pipe) {
                EXPECT_EQ(escaped(file.contents()), escaped(first_label)) << "held during the key wait";
            }
            ASSERT_EQ(::kill(run.pid(), signal), 0);
            const int status = run.wait();
            EXPECT_TRUE(killed_by(status, signal)) << status;
            EXPECT_EQ(support::mode_difference(run.mode(), before), "");
            EXPECT_EQ(escaped(to_pipe ? available(ends[0]) : file.contents()), escaped(whole_text));
            if (to_pipe)
                ::close(ends[0]);
        }
}

// A signal that the run was started with blocked, by a parent that blocked
// it before it forked, or already pending as well, ends nothing: it stays
// blocked, the key ends the wait, and the held text goes out once, by the
// normal end of the run, with the entry's status. Unblocked, the same
// signal ends the run at the wait, the held text written out once. The
// normal end owns the text of a blocked signal's run: when its write fails
// on a pipe whose reader has gone, the run says so with 2.
TEST(DisplayRun, HeldOutputGoesOutOnceWhateverTheSignalMaskAtTheStart)
{
    enum start_mask { blocked, blocked_and_pending, unblocked };
    enum output_kind { to_file, to_pipe_whose_reader_goes };
    const struct {
        int signal;
        start_mask mask;
        output_kind output;
    } rows[] = {
        {SIGTERM, blocked, to_file},
        {SIGTERM, blocked_and_pending, to_file},
        {SIGTERM, unblocked, to_file},
        {SIGHUP, blocked, to_file},
        {SIGHUP, blocked_and_pending, to_file},
        {SIGHUP, unblocked, to_file},
        {SIGTERM, blocked, to_pipe_whose_reader_goes},
        {SIGHUP, blocked_and_pending, to_pipe_whose_reader_goes},
    };
    const std::string text = first_label + "\r\nTemperatura em celsius:\t37";
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "signal " << r.signal << ", mask " << r.mask << ", output " << r.output);
        temp_file in("98.6\n");
        temp_file out;
        const int in_fd = in.open_for_reading();
        int out_fd = -1;
        int reader = -1;
        if (r.output == to_file) {
            out_fd = out.open_for_writing();
        } else {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            reader = ends[0];
            out_fd = ends[1];
        }
        pty_run run([&]() -> int {
            support::place_standard_descriptors(in_fd, out_fd, support::child_fd::inherited);
            sigset_t only;
            ::sigemptyset(&only);
            ::sigaddset(&only, r.signal);
            if (r.mask != unblocked)
                ::sigprocmask(SIG_BLOCK, &only, nullptr);
            if (r.mask == blocked_and_pending)
                ::raise(r.signal);
            support::exec_program();
        });
        ::close(in_fd);
        ::close(out_fd);
        const termios before = run.mode();
        ASSERT_TRUE(run.wait_for_raw_mode());
        if (reader >= 0)
            leave_after_the_first_label(reader);
        if (r.mask != blocked_and_pending) {
            ASSERT_EQ(::kill(run.pid(), r.signal), 0);
        }
        if (r.mask != unblocked)
            run.type("x");
        const int status = run.wait();
        if (r.mask == unblocked)
            EXPECT_TRUE(killed_by(status, r.signal)) << status;
        else
            EXPECT_EQ(exited_with(status), r.output == to_file ? 0 : 2);
        EXPECT_EQ(support::mode_difference(run.mode(), before), "");
        if (r.output == to_file) {
            EXPECT_EQ(escaped(out.contents()), escaped(text));
        }
    }
}

// A signal that ends the run while the Esc wait is running, after another
// one has interrupted that wait: the held text still goes out exactly once.
TEST(DisplayRun, HeldOutputGoesOutOnceAfterAnInterruptedEscWait)
{
#ifdef FTOC_RUNNER
    GTEST_SKIP() << "an emulated run is too slow to be signalled inside the Esc wait";
#else
    // A busy machine may hold this side back for longer than the Esc wait;
    // such a try shows nothing either way and is made again.
    bool tried = false;
    for (int attempt = 0; attempt < 10 && !tried; ++attempt) {
        temp_file file;
        const int out_fd = file.open_for_writing();
        pty_run run(support::child_fd::inherited, out_fd);
        ::close(out_fd);
        const termios before = run.mode();
        run.type("100\n");
        ASSERT_TRUE(run.wait_for_raw_mode());
        const long long start = support::now_ms();
        run.type("\x1b");
        support::sleep_ms(5);
        ASSERT_EQ(::kill(run.pid(), SIGCONT), 0);
        support::sleep_ms(5);
        ASSERT_EQ(::kill(run.pid(), SIGTERM), 0);
        if (support::now_ms() - start >= console::escape_wait_ms - 5)
            continue;
        tried = true;
        const int status = run.wait();
        EXPECT_TRUE(killed_by(status, SIGTERM)) << status;
        EXPECT_EQ(support::mode_difference(run.mode(), before), "");
        // Text written over and over is shown only as far as its second copy.
        EXPECT_EQ(escaped(file.contents().substr(0, 2 * whole_text.size())), escaped(whole_text));
    }
    EXPECT_TRUE(tried) << "in ten tries the signals never came within the Esc wait";
#endif
}

// A second signal that would end the run, sent while the first one's
// handler waits to write the held text into a full pipe, waits in turn:
// once the pipe is drained the text goes out once and the run ends by the
// first signal.
TEST(DisplayRun, ASecondSignalWaitsForTheFirstOnesWriteOut)
{
    if (!handlers_run_with_their_mask())
        GTEST_SKIP() << "this emulator lets a signal into a handler whose mask blocks it";
    std::unique_ptr<pty_run> run;
    termios before;
    int reader = -1;
    reach_wait_with_full_pipe(run, before, reader);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(::kill(run->pid(), SIGTERM), 0);
    // The handler puts the mode back before it waits for the pipe.
    for (int waited = 0; support::mode_difference(run->mode(), before) != ""; ++waited) {
        ASSERT_LT(waited, 5000) << "the mode was not put back";
        support::sleep_ms(1);
    }
    ASSERT_EQ(::kill(run->pid(), SIGHUP), 0);
    ::fcntl(reader, F_SETFL, O_NONBLOCK);
    std::string got = available(reader);
    const int status = run->wait();
    EXPECT_TRUE(killed_by(status, SIGTERM)) << status;
    ::fcntl(reader, F_SETFL, 0);
    got += available(reader);
    // The text holds no f, the filling nothing else.
    got.erase(std::remove(got.begin(), got.end(), 'f'), got.end());
    EXPECT_EQ(escaped(got), escaped(whole_text));
    EXPECT_EQ(support::mode_difference(run->mode(), before), "");
    ::close(reader);
}

// A pipe that stays full, its reader stopped, cannot hold a run that a
// signal ends at the wait: the held text is given up after a while, the
// mode is already back, and the run ends by the signal.
TEST(DisplayRun, AFullPipeCannotHoldASignalledEndAtTheWait)
{
    std::unique_ptr<pty_run> run;
    termios before;
    int reader = -1;
    reach_wait_with_full_pipe(run, before, reader);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(::kill(run->pid(), SIGTERM), 0);
    const int status = run->wait();
    EXPECT_TRUE(killed_by(status, SIGTERM)) << status;
    EXPECT_EQ(support::mode_difference(run->mode(), before), "");
    ::close(reader);
}
