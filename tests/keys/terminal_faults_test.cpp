// The key wait where the terminal misbehaves: a job stopped and continued
// again and again, signals inside the Esc wait, a terminal that hangs up,
// refuses raw mode or takes it in part, a read that fails in the
// background, broken characters before a key, entry lines ended by the
// terminal's other line-end keys. The program, or getch in a child, on a
// real pseudo-terminal; the platform's tcsetattr is wrapped at link time,
// passing every call through but where a test makes the change fail.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "console/keys/getch.h"
#include "console/keys/key_channel.h"
#include "console/keys/key_decoder.h"
#include "console/posix/terminal_channel.h"
#include "key_wait_steps.h"
#include "process.h"
#include "pty_run.h"

using support::escaped;
using support::exited;
using support::expect_wait_ended;
using support::mode_difference;
using support::now_ms;
using support::pty_run;
using support::raw_from;
using support::reach_key_wait;
using support::say;

namespace {

// What a child wrote to `fd` until it closed it; "timeout" if it did not
// within timeout_ms.
std::string read_all(int fd, int timeout_ms)
{
    std::string got;
    for (const long long end = now_ms() + timeout_ms;;) {
        pollfd p{fd, POLLIN, 0};
        const long long left = end - now_ms();
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return got + "timeout";
        char block[64];
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n <= 0)
            return got;
        got.append(block, static_cast<std::size_t>(n));
    }
}

// The signals caught by this process, as a bit mask by number.
unsigned long long caught_signals()
{
    unsigned long long mask = 0;
    for (int signal = 1; signal < NSIG && signal <= 64; ++signal) {
        struct sigaction a;
        if (signal != SIGKILL && signal != SIGSTOP && ::sigaction(signal, nullptr, &a) == 0 &&
            ((a.sa_flags & SA_SIGINFO) || (a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN)))
            mask |= 1ULL << (signal - 1);
    }
    return mask;
}

struct pipe_pair {
    int read = -1, write = -1;
    pipe_pair()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~pipe_pair()
    {
        close_write();
        if (read >= 0)
            ::close(read);
    }
    void close_write()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

// How the key wait's change to raw mode goes in a child: as the terminal
// makes it, refused, or taken only in part. The platform's tcsetattr is
// wrapped at link time (--wrap); a request with the signal keys off is the
// change to raw mode, since the modes found here keep them on.
enum class raw_change { made, refused, in_part };
raw_change raw_change_made = raw_change::made;

}  // namespace

extern "C" {

int __real_tcsetattr(int fd, int when, const termios* mode);

int __wrap_tcsetattr(int fd, int when, const termios* mode)
{
    if (raw_change_made == raw_change::made || (mode->c_lflag & ISIG))
        return __real_tcsetattr(fd, when, mode);
    if (raw_change_made == raw_change::refused) {
        errno = EIO;
        return -1;
    }
    // CRs still read as line feeds; the rest taken, and success reported,
    // as a terminal reports a change of which any part took.
    termios part = *mode;
    part.c_iflag |= ICRNL;
    return __real_tcsetattr(fd, when, &part);
}

}  // extern "C"

// Stopped and continued three times in a row: each stop hands the shell
// the mode found, each continue takes raw mode back, and the third stop
// still stops.
TEST(TerminalFaults, AJobStoppedAndContinuedAgainAndAgain)
{
    pty_run run(pty_run::as_job);
    const termios before = run.mode();
    reach_key_wait(run, before);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(testing::Message() << "stop " << round);
        ASSERT_EQ(::kill(run.pid(), SIGTSTP), 0);
        ASSERT_TRUE(run.wait_for_stop());
        EXPECT_EQ(mode_difference(run.mode(), before), "") << "stopped";
        run.foreground();
        ASSERT_TRUE(run.wait_for_raw_mode());
        EXPECT_EQ(mode_difference(run.mode(), raw_from(before)), "") << "continued";
    }
    run.type("k");
    expect_wait_ended(run, before);
}

// A signal that the wait catches, arriving inside the Esc wait, interrupts
// it; the wait goes on with the time it has left. A lone Esc still counts
// once that time has passed, and the rest of a sequence that comes within
// it still belongs to the Esc.
TEST(TerminalFaults, ASignalInsideTheEscWait)
{
#ifdef FTOC_RUNNER
    GTEST_SKIP() << "an emulated run is too slow to hold a pause of a few milliseconds";
#else
    const struct {
        int line;
        int signal;
        const char* rest;  // typed 20 ms after the Esc, or none
    } rows[] = {
        {__LINE__, SIGCONT, nullptr},
        {__LINE__, SIGWINCH, nullptr},
        {__LINE__, SIGCONT, "[A"},
        {__LINE__, SIGWINCH, "[A"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        // A busy machine may hold this side back for longer than the Esc
        // wait; such a try shows nothing either way and is made again.
        bool tried = false;
        for (int attempt = 0; attempt < 10 && !tried; ++attempt) {
            pty_run run;
            const termios before = run.mode();
            reach_key_wait(run, before);
            const long long start = now_ms();
            run.type("\x1b");
            support::sleep_ms(5);
            ASSERT_EQ(::kill(run.pid(), r.signal), 0);
            if (r.rest) {
                support::sleep_ms(15);
                run.type(r.rest);
            }
            // The Esc was read no earlier than it was typed, so all this
            // came within its wait if it came within the wait's time of
            // the typing.
            if (now_ms() - start >= console::escape_wait_ms - 5)
                continue;
            tried = true;
            // Well past the Esc wait: a wait that lost count of its time
            // would still be waiting.
            expect_wait_ended(run, before, "", 3000);
        }
        EXPECT_TRUE(tried) << "in ten tries the pause never stayed within the Esc wait";
    }
#endif
}

// The terminal hangs up during the wait, between presses or inside the Esc
// wait: getch returns -1 at once, and does not spin on the dead terminal.
// Closing the terminal also sends SIGHUP, which would end the run; the
// child ignores it, as under nohup, to see getch's own result.
TEST(TerminalFaults, TheTerminalHangsUpDuringTheWait)
{
    for (const char* typed : {"", "\x1b"}) {
        SCOPED_TRACE(escaped(typed));
#ifdef FTOC_RUNNER
        // An emulated run is too slow to be caught inside the Esc wait.
        if (*typed)
            continue;
#endif
        bool tried = false;
        for (int attempt = 0; attempt < 10 && !tried; ++attempt) {
            pipe_pair result;
            pty_run run([&result] {
                std::signal(SIGHUP, SIG_IGN);
                console::open_key_channel();
                say(result.write, std::to_string(getch()));
                return 0;
            });
            result.close_write();
            ASSERT_TRUE(run.wait_for_raw_mode());
            const long long start = now_ms();
            run.type(typed);
            if (*typed)
                support::sleep_ms(5);  // the Esc read, its wait begun
            run.hang_up();
            // The Esc must still have been waiting for more.
            if (*typed && now_ms() - start >= console::escape_wait_ms - 5)
                continue;
            tried = true;
            EXPECT_EQ(read_all(result.read, 5000), "-1");
            EXPECT_TRUE(exited(run.wait()));
        }
        EXPECT_TRUE(tried) << "in ten tries the hang-up never came within the Esc wait";
    }
}

// A process group that is orphaned and not in the foreground may read the
// terminal's mode but not change it: raw mode is refused. getch returns -1
// without reading, the signals it guards are as they were, and the line
// typed stays for the shell.
TEST(TerminalFaults, RawModeRefused)
{
    pipe_pair result;
    pty_run run([&result] {
        pipe_pair done;
        const pid_t middle = ::fork();
        if (middle == 0) {
            ::setpgid(0, 0);
            const pid_t parent = ::getpid();
            if (::fork() == 0) {
                // Its parent gone, this group has no parent in the session
                // outside it: orphaned, in the background.
                while (::getppid() == parent)
                    support::sleep_ms(1);
                console::open_key_channel();
                const unsigned long long before = caught_signals();
                const int code = getch();
                say(result.write, std::to_string(code));
                if (caught_signals() != before)
                    say(result.write, " the signals changed");
                ::_exit(0);
            }
            ::_exit(0);
        }
        ::waitpid(middle, nullptr, 0);
        done.close_write();
        ::close(result.write);
        // The session leader holds the terminal until the group is done.
        return read_all(done.read, 10000) == "" ? 0 : 1;
    });
    result.close_write();
    const termios before = run.mode();
    run.type("k\r");
    EXPECT_EQ(read_all(result.read, 5000), "-1");
    expect_wait_ended(run, before, "k\n");
}

// A raw mode refused, or taken only in part, while a key waits to be read
// (the mode found already reads keys one by one, unechoed): getch returns
// -1 at once without reading, the key stays for the terminal's next
// reader, nothing is echoed, and the mode found is back.
TEST(TerminalFaults, ARawModeThatDoesNotTakeReadsNothing)
{
    for (const raw_change change : {raw_change::refused, raw_change::in_part}) {
        SCOPED_TRACE(change == raw_change::refused ? "refused" : "in part");
        // The child waits at the gate until the key has been typed.
        pipe_pair gate, result;
        pty_run run([&gate, &result, change] {
            char go;
            if (::read(gate.read, &go, 1) != 1)
                return 1;
            console::open_key_channel();
            raw_change_made = change;
            say(result.write, std::to_string(getch()));
            return 0;
        });
        result.close_write();
        termios found = run.mode();
        found.c_lflag &= ~(ICANON | ECHO);
        run.set_mode(found);
        const termios before = run.mode();
        run.type("k");
        ASSERT_EQ(::write(gate.write, "g", 1), 1);
        EXPECT_EQ(read_all(result.read, 5000), "-1");
        EXPECT_TRUE(exited(run.wait()));
        EXPECT_EQ(escaped(run.screen()), "");
        EXPECT_EQ(escaped(run.take_unread_input()), "k");
        EXPECT_EQ(mode_difference(run.mode(), before), "");
    }
}

// Moved to the background during the wait, a run started with SIGTTIN
// ignored cannot read the terminal: continued there, its read fails (EIO)
// instead of stopping it. That failure ends the wait at once: getch returns
// -1, not a byte, and reads no more; the whole run ends by itself, with
// the entry's status and the mode it found.
TEST(TerminalFaults, AReadThatFailsInTheBackgroundEndsTheWait)
{
    for (const bool whole_run : {false, true}) {
        SCOPED_TRACE(whole_run ? "the program" : "getch");
        // The job waits at the gate until the terminal's mode before the
        // key wait has been taken.
        pipe_pair gate, result;
        pty_run run(pty_run::as_job, [&gate, &result, whole_run] {
            char go;
            if (::read(gate.read, &go, 1) != 1)
                return 1;
            std::signal(SIGTTIN, SIG_IGN);
            if (whole_run)
                support::exec_program();
            console::open_key_channel();
            say(result.write, std::to_string(getch()));
            return 0;
        });
        result.close_write();
        const termios before = run.mode();
        ASSERT_EQ(::write(gate.write, "g", 1), 1);
        if (whole_run)
            reach_key_wait(run, before);
        else
            ASSERT_TRUE(run.wait_for_raw_mode());
        ASSERT_EQ(::kill(run.pid(), SIGTSTP), 0);
        ASSERT_TRUE(run.wait_for_stop());
        run.background();
        if (!whole_run) {
            EXPECT_EQ(read_all(result.read, 10000), "-1");
        }
        const int status = run.wait();
        EXPECT_TRUE(exited(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(mode_difference(run.mode(), before), "");
    }
}

// getch's codes at their edges: NUL (Ctrl+Space, Ctrl+2) is a two-code key
// and no failure of the terminal; the characters U+00FF and U+0100 on both
// sides of the single-byte set; -1 exactly once the channel is closed, and
// closed for good: its descriptor is no longer open.
TEST(TerminalFaults, GetchAtItsEdges)
{
    const std::vector<support::getch_step> steps = {
        {std::string(1, '\0'), "0;"}, {"", "3;"},           {"\xc3\xbf", "255;"},
        {"\xc4\x80", "63;"},          {"\xc3\x1b[A", "0;"}, {"", "72;"},
    };
    const auto child = [&steps] {
        std::signal(SIGHUP, SIG_IGN);
        console::open_key_channel();
        for (std::size_t i = 0; i < steps.size(); ++i)
            say(1, std::to_string(getch()) + ";");
        const int channel = console::terminal_channel();
        console::close_key_channel();
        if (::fcntl(channel, F_GETFD) != -1 || errno != EBADF)
            say(1, "the channel is still open;");
        say(1, std::to_string(getch()) + "|");
        return 0;
    };
    pty_run run(child);
    support::expect_getch_steps(run, steps);
}

// A broken character before a sequence, or before a key: the broken part
// is dropped, the byte that broke it begins the press, whole, and what
// follows it stays for the shell.
TEST(TerminalFaults, TheBytesAfterABrokenCharacter)
{
    const struct {
        int line;
        const char* keys;
        const char* left;
    } rows[] = {
        {__LINE__, "\xc3\x1b[A", ""},
        {__LINE__, "\xc3\x1b[Ak", "k"},
        {__LINE__, "\xe2\x82\x1b[1;5Ck", "k"},
        // Broken by a byte below the lead's range: that byte, Backspace, is
        // the press.
        {__LINE__, "\xee\x7f\x80", "\x80"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line << ": " << escaped(r.keys));
        support::expect_keys_end_the_wait(r.keys, r.left);
    }
}

// An entry line of exactly one read of standard input (512 bytes) whose
// last byte the terminal takes for a line end (stty eol, and eol2 with the
// extended keys on) has no rest: the next line typed is a key, not a rest
// to drop. Where the terminal does not end the line there (eol2 with the
// extended keys off, a NUL byte, which ends no line even though a disabled
// eol reads as 0), the line goes on past the read, and its rest is dropped.
TEST(TerminalFaults, LinesEndedByTheOtherLineEndKeys)
{
    const struct {
        int line;
        int which;  // VEOL or VEOL2 set to @, or -1 for neither
        bool extended_keys;
        char last;  // the read's last byte
        bool ends_line;
    } rows[] = {
        {__LINE__, VEOL, true, '@', true},    {__LINE__, VEOL2, true, '@', true},
        {__LINE__, VEOL, false, '@', true},   {__LINE__, VEOL2, false, '@', false},
        {__LINE__, -1, false, '\0', false},   {__LINE__, -1, true, '\0', false},
        {__LINE__, -1, false, '\x01', false}, {__LINE__, -1, true, '\x01', false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        const std::string entry = "98.6" + std::string(507, ' ') + r.last;
        ASSERT_EQ(entry.size(), 512u);
        pty_run run;
        termios mode = run.mode();
        mode.c_cc[VEOL] = _POSIX_VDISABLE;
        mode.c_cc[VEOL2] = _POSIX_VDISABLE;
        if (r.which >= 0)
            mode.c_cc[r.which] = '@';
        if (r.extended_keys)
            mode.c_lflag |= IEXTEN;
        else
            mode.c_lflag &= ~IEXTEN;
        run.set_mode(mode);
        const termios before = run.mode();
        ASSERT_TRUE(run.wait_for_output("Ferenhiet:"));
        run.type(entry + "k\r");
        if (r.ends_line) {
            // The k ends the wait; the rest of its line stays for the shell.
            expect_wait_ended(run, before, "\n");
        } else {
            // The k and its line end were the entry's rest: a key typed at
            // the wait ends it.
            ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
            run.type("x");
            expect_wait_ended(run, before, "");
        }
    }
}

// An entry line ended by the end-of-input key reads short, without the
// key: nothing of it is left, so the line typed after it is no rest to
// drop, and its first key ends the wait.
TEST(TerminalFaults, ALineEndedByTheEndOfInputKeyLeavesNoRest)
{
    pty_run run;
    const termios before = run.mode();
    ASSERT_TRUE(run.wait_for_output("Ferenhiet:"));
    run.type(std::string("98.6 ") + char(before.c_cc[VEOF]) + "k\r");
    expect_wait_ended(run, before, "\n");
}

// Standard input from a file, read in full blocks: the first block of 512
// bytes stops inside no terminal line, and nothing more of the file is
// read for a drop.
TEST(TerminalFaults, AFullReadFromAFileStartsNoDrop)
{
    const std::string text = "98.6" + std::string(1020, ' ') + "\n";
    char name[] = "/tmp/ftoc-entry-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::unlink(name);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    // The run reaches its wait at once, so the terminal's mode before it
    // cannot be taken here; the other tests see it put back.
    pty_run run(fd);
    ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
    run.type("k");
    EXPECT_TRUE(exited(run.wait()));
    // The file's offset is shared with the run: only the entry's read moved it.
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 512);
    ::close(fd);
    EXPECT_EQ(escaped(run.take_unread_input()), "");
}
