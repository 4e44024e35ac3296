// The key wait on a real terminal: the program on a pseudo-terminal that is
// its controlling terminal, and getch itself in a child on one. What the
// terminal's mode is before, during and after the wait, what it echoes, and
// what is left unread for the shell.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "console/keys/getch.h"
#include "console/keys/key_channel.h"
#include "console/keys/key_decoder.h"
#include "console/stdin_buffer.h"
#include "key_wait_steps.h"
#include "process.h"
#include "pty_run.h"

using support::escaped;
using support::exited;
using support::expect_wait_ended;
using support::killed_by;
using support::mode_difference;
using support::now_ms;
using support::pty_run;
using support::raw_from;
using support::reach_key_wait;
using support::say;
using support::second_label;

namespace {

std::string after_label(const pty_run& run)
{
    const auto at = run.screen().find(second_label);
    return at == std::string::npos ? "" : run.screen().substr(at + sizeof second_label - 1);
}

// A signal ignored in this process while a run starts, as nohup does.
class ignoring {
public:
    explicit ignoring(int signal) : signal_(signal) { previous_ = std::signal(signal, SIG_IGN); }
    ~ignoring() { std::signal(signal_, previous_); }

private:
    int signal_;
    void (*previous_)(int);
};

}  // namespace

// Neither the Enter of the entry nor text left on its line after the number
// ends the wait.
TEST(KeyWait, AKeyEndsItUnechoedAndTheEntryLineDoesNot)
{
    for (const char* entry : {"98.6\r", "100 abc\r"}) {
        SCOPED_TRACE(escaped(entry));
        pty_run run;
        const termios before = run.mode();
        reach_key_wait(run, before, entry);
        run.type("k");
        // Had the entry's line ended the wait, the k would still be unread.
        expect_wait_ended(run, before);
        EXPECT_EQ(after_label(run).find('k'), std::string::npos) << escaped(run.screen());
    }
}

TEST(KeyWait, AKeyTypedAheadEndsItAtOnce)
{
    pty_run run;
    const termios before = run.mode();
    run.type("98.6\rk");
    expect_wait_ended(run, before);
}

// The terminal hands over an entry line longer than one read of standard
// input in pieces; the rest of the line must neither end the wait nor
// reach the shell. A line ended by Ctrl+D rather than Enter has no rest to
// wait for, and a key typed after the line still counts.
TEST(KeyWait, TheRestOfALongEntryLineIsDropped)
{
    const std::string spaces(510, ' ');
    const struct {
        int line;
        std::string typed;  // the entry's line and what follows it at once
        bool key_after;     // a k typed once the wait has begun
        const char* left;
    } rows[] = {
        // clang-format off
        {__LINE__, "98.6" + spaces + "echo INJECTED\r", true, ""},
        {__LINE__, "98.6" + spaces + "echo INJECTED\rk", false, ""},
        {__LINE__, "98.6" + spaces + "abc\x04", true, ""},               // ended by Ctrl+D
        {__LINE__, "98.6" + spaces.substr(2) + "\x04", true, ""},        // just one read's worth
        {__LINE__, "98.6" + spaces.substr(3) + "\rk\r", false, "\n"},   // one read to the line's end
        // clang-format on
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        pty_run run;
        const termios before = run.mode();
        ASSERT_TRUE(run.wait_for_output("Ferenhiet:"));
        run.type(r.typed);
        if (r.key_after) {
            ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
            run.type("k");
        }
        // Had the line's rest ended the wait, the k would still be there.
        expect_wait_ended(run, before, r.left);
    }
}

// An entry line of exactly one read, ended by Ctrl+D, leaves nothing: the
// look for its rest finds nothing to read and goes on to the wait, even
// with errno still at EINTR from an earlier call that a signal
// interrupted and that was made again. The entry read as the run reads it,
// in a child.
TEST(KeyWait, NothingLeftOfAFullLineIsNoReasonToLookAgain)
{
    pty_run run([] {
        console::stdin_buffer entry(0);
        if (entry.sgetc() == std::char_traits<char>::eof())
            return 1;
        console::open_key_channel();
        errno = EINTR;
        say(1, "<" + std::to_string(getch()) + ">");
        return 0;
    });
    const termios before = run.mode();
    run.type("98.6" + std::string(508, ' ') + char(before.c_cc[VEOF]));
    ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
    run.type("k");
    EXPECT_TRUE(run.wait_for_output("<107>", 5000)) << escaped(run.screen());
    expect_wait_ended(run, before);
}

// getch called before anything has read standard input has no entry line
// to finish: a line typed ahead is not dropped, its first key is the press.
TEST(KeyWait, WithoutAnEntryReadNothingIsDropped)
{
    pty_run run([] {
        // In line mode the terminal reports input once the line has ended.
        pollfd typed{0, POLLIN, 0};
        while (::poll(&typed, 1, -1) < 0) {
        }
        console::open_key_channel();
        say(1, "<" + std::to_string(getch()) + ">");
        return 0;
    });
    const termios before = run.mode();
    run.type("k\r");
    EXPECT_TRUE(run.wait_for_output("<107>", 5000)) << escaped(run.screen());
    expect_wait_ended(run, before, "\n");
}

// Enter arrives as 13 however the user has set the terminal's input
// translation, and the exact mode found comes back.
TEST(KeyWait, EnterEndsItWhateverTheInputFlags)
{
    pty_run run;
    termios unusual = run.mode();
    unusual.c_iflag |= IGNCR | ISTRIP;
    run.set_mode(unusual);
    const termios before = run.mode();
    // The terminal drops every CR: only a line feed ends the entry's line.
    reach_key_wait(run, before, "98.6\n");
    run.type("\r");
    expect_wait_ended(run, before);
}

// The rest of a sequence a few milliseconds behind its Esc, as over a slow
// link, still belongs to it.
TEST(KeyWait, ASequenceSplitInsideTheEscWaitIsOnePress)
{
#ifdef FTOC_RUNNER
    GTEST_SKIP() << "an emulated run is too slow to hold a pause of a few milliseconds";
#else
    // A busy machine may hold this side back for longer than the Esc wait;
    // such a try shows nothing either way and is made again.
    const long long longest_gap_ms = console::escape_wait_ms * 3 / 5;
    for (int attempt = 0; attempt < 5; ++attempt) {
        pty_run run;
        const termios before = run.mode();
        reach_key_wait(run, before);
        const long long start = now_ms();
        run.type("\x1b");
        support::sleep_ms(10);
        run.type("[A");
        if (now_ms() - start > longest_gap_ms)
            continue;
        expect_wait_ended(run, before);
        return;
    }
    FAIL() << "in five tries the pause never stayed within " << longest_gap_ms << " ms";
#endif
}

// Every press is taken whole, presses without a code are skipped, and
// nothing typed after the press that ends the wait is taken from the shell.
TEST(KeyWait, EachPressIsTakenWholeAndNothingAfterIt)
{
    const struct {
        int line;
        const char* keys;
        const char* left;
    } rows[] = {
        // clang-format off
        {__LINE__, "k", ""},
        {__LINE__, "\x03", ""},  // Ctrl+C: a key, the run goes on to its end
        {__LINE__, "\r", ""},
        {__LINE__, "\x1b", ""},  // Esc alone, once the wait for more has passed
        {__LINE__, "\x1bx", ""},
        {__LINE__, "\x1b[A", ""},
        {__LINE__, "\x1bOH", ""},
        {__LINE__, "\x1b[1;5C", ""},
        {__LINE__, "\x1b[15~", ""},
        {__LINE__, "\x1b[[A", ""},
        {__LINE__, "\xc3\xa9", ""},
        {__LINE__, "\x1b[Ak", "k"},
        {__LINE__, "\xc3\xa9" "k", "k"},
        {__LINE__, "\x1b[99zk", ""},        // a sequence of no key: skipped, k ends the wait
        {__LINE__, "\x1b[2Ak", ""},         // no key sends a first parameter of 2 there
        {__LINE__, "\x1bO1;2Ak", ""},       // nor ESC O with a second parameter
        {__LINE__, "\x1b[[1k", "k"},        // no final: dropped alone, the 1 ends the wait
        {__LINE__, "\x1b\x1bOpk", ""},      // Alt with keypad 0 has no code
        {__LINE__, "\x1b[M !!k", ""},       // a mouse report
        {__LINE__, "\x1b[97;5u", ""},       // Ctrl+A in the CSI u form
        {__LINE__, "\x1b[1114111uk", "k"},  // U+10FFFF in the CSI u form: a character, and a press
        {__LINE__, "\x1b[57441;2u\x1b[57441;2:3u\x1b[97;1:3uk", ""},  // Shift alone, releases
        {__LINE__, "\x1b[27;5;13~", ""},    // Ctrl+Enter, modifyOtherKeys
        {__LINE__, "\x1b[M", ""},           // st's Ctrl+Delete, once the Esc wait has passed
        // clang-format on
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line << ": " << escaped(r.keys));
        support::expect_keys_end_the_wait(r.keys, r.left);
    }
}

TEST(KeyWait, CtrlCDuringTheEntryEndsTheRunBySigint)
{
    pty_run run;
    const termios before = run.mode();
    ASSERT_TRUE(run.wait_for_output("Ferenhiet:"));
    run.type("98\x03");
    EXPECT_TRUE(killed_by(run.wait(), SIGINT));
    EXPECT_EQ(run.screen().find(second_label), std::string::npos) << escaped(run.screen());
    EXPECT_EQ(mode_difference(run.mode(), before), "");
}

// The mode found is put back as it was, not as a terminal usually has it.
TEST(KeyWait, AnUnusualModeIsPutBackExactly)
{
    pty_run run;
    termios unusual = run.mode();
    unusual.c_iflag &= ~(ICRNL | IXON);
    unusual.c_iflag |= IXANY | IGNBRK;
    unusual.c_lflag &= ~(IEXTEN | ECHOCTL);
    unusual.c_cc[VMIN] = 5;
    unusual.c_cc[VTIME] = 7;
    unusual.c_cc[VINTR] = 0x07;
    run.set_mode(unusual);
    const termios before = run.mode();
    // Without CR-to-LF translation, only a line feed ends the entry's line.
    reach_key_wait(run, before, "98.6\n");
    run.type("k");
    EXPECT_TRUE(exited(run.wait()));
    EXPECT_EQ(mode_difference(run.mode(), before), "");
}

TEST(KeyWait, EntryFromAPipeKeyFromTheTerminal)
{
    int pipe_fds[2];
    ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    pty_run run(pipe_fds[0]);
    ::close(pipe_fds[0]);
    const termios before = run.mode();
    ASSERT_EQ(::write(pipe_fds[1], "212\n", 4), 4);
    ::close(pipe_fds[1]);
    ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
    run.type("k");
    expect_wait_ended(run, before);
}

// Ended from outside during the wait, the run puts the mode back and then
// ends by the signal, as it would have.
TEST(KeyWait, SignalsFromOutsidePutTheModeBack)
{
    // SIGQUIT's default action would leave a core file behind.
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    // Real-time signals from the first and the middle of their range: an
    // emulated run cannot be sent the highest two.
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGUSR1, SIGALRM, SIGRTMIN, SIGRTMIN + 15}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        pty_run run;
        const termios before = run.mode();
        reach_key_wait(run, before);
        ASSERT_EQ(::kill(run.pid(), signal), 0);
        const int status = run.wait();
        EXPECT_TRUE(killed_by(status, signal)) << status;
        EXPECT_EQ(mode_difference(run.mode(), before), "");
    }
}

// Stopped during the wait and continued, as a job-control shell stops and
// resumes a foreground job: while stopped the shell has the terminal in the
// mode the wait found; back in the foreground the wait is raw again and
// goes on. SIGSTOP cannot be caught, so there the shell puts its mode back
// itself, as shells do. Continued in the background, the job leaves the
// terminal alone until it stops again at its next read, and then fg.
TEST(KeyWait, AStoppedJobHandsTheShellItsModeAndTakesRawModeBack)
{
    const struct {
        int signal;
        bool background_first;
    } rows[] = {{SIGTSTP, false}, {SIGTTIN, false}, {SIGSTOP, false}, {SIGTSTP, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "signal " << r.signal << (r.background_first ? ", bg first" : ""));
        pty_run run(pty_run::as_job);
        const termios before = run.mode();
        reach_key_wait(run, before);
        ASSERT_EQ(::kill(run.pid(), r.signal), 0);
        ASSERT_TRUE(run.wait_for_stop());
        if (r.signal == SIGSTOP)
            run.set_mode(before);
        EXPECT_EQ(mode_difference(run.mode(), before), "") << "stopped";
        if (r.background_first) {
            run.background();
            ASSERT_TRUE(run.wait_for_stop());
            EXPECT_EQ(mode_difference(run.mode(), before), "") << "in the background";
        }
        run.foreground();
        ASSERT_TRUE(run.wait_for_raw_mode());
        EXPECT_EQ(mode_difference(run.mode(), raw_from(before)), "") << "in the foreground again";
        run.type("k");
        SCOPED_TRACE("after the run");
        expect_wait_ended(run, before);
    }
}

// Where the run leads its own session, as under a plain sh -c, its process
// group is orphaned and the kernel discards a stop signal's stop: the wait
// goes on, raw, and ends with the next key.
TEST(KeyWait, AStopSignalThatCannotStopTheRunLeavesTheWaitRaw)
{
    pty_run run;
    const termios before = run.mode();
    reach_key_wait(run, before);
    ASSERT_EQ(::kill(run.pid(), SIGTSTP), 0);
    ASSERT_TRUE(run.wait_for_raw_mode());
    run.type("k");
    expect_wait_ended(run, before);
}

// Started with SIGHUP ignored (nohup), the run ignores it during the wait too.
TEST(KeyWait, ASignalIgnoredAtTheStartStaysIgnored)
{
    std::unique_ptr<pty_run> run;
    {
        const ignoring hangup(SIGHUP);
        run = std::make_unique<pty_run>();
    }
    const termios before = run->mode();
    reach_key_wait(*run, before);
    ASSERT_EQ(::kill(run->pid(), SIGHUP), 0);
    run->type("k");
    const int status = run->wait();
    EXPECT_TRUE(exited(status)) << status;
    EXPECT_EQ(mode_difference(run->mode(), before), "");
}

// Without a terminal there is no key to wait for, and standard input does
// not stand in for one: the entry's pipe stays open and holds nothing more,
// so a run that read its key from there would never end.
TEST(KeyWait, WithoutATerminalStandardInputIsNoKey)
{
    int in[2];
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    support::temp_file out;
    const int out_fd = out.open_for_writing();
    const pid_t pid = support::spawn_detached(in[0], out_fd);
    ::close(in[0]);
    ::close(out_fd);
    EXPECT_TRUE(support::write_all(in[1], "98.6\n"));
    const int status = support::wait_for_exit(pid);
    ::close(in[1]);
    EXPECT_TRUE(exited(status)) << status;
}

namespace {

// The signals caught and ignored by a process, as bit masks by number.
struct dispositions {
    unsigned long long caught = 0, ignored = 0;
};

// As the process itself sees them, through sigaction: under an emulator
// the kernel's view in /proc is the emulator's own.
dispositions own_dispositions()
{
    dispositions d;
    for (int signal = 1; signal < NSIG && signal <= 64; ++signal) {
        struct sigaction a;
        if (signal == SIGKILL || signal == SIGSTOP || ::sigaction(signal, nullptr, &a) != 0)
            continue;
        if (!(a.sa_flags & SA_SIGINFO) && a.sa_handler == SIG_IGN)
            d.ignored |= 1ULL << (signal - 1);
        else if ((a.sa_flags & SA_SIGINFO) || a.sa_handler != SIG_DFL)
            d.caught |= 1ULL << (signal - 1);
    }
    return d;
}

#ifndef FTOC_RUNNER
// From outside, as the kernel reports them; an emulator's own are of no use.
dispositions dispositions_of(pid_t pid)
{
    dispositions d;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0)
            d.caught = std::stoull(line.substr(7), nullptr, 16);
        if (line.rfind("SigIgn:", 0) == 0)
            d.ignored = std::stoull(line.substr(7), nullptr, 16);
    }
    return d;
}

bool has(unsigned long long mask, int signal)
{
    return mask >> (signal - 1) & 1;
}

// The signals whose default action ends or stops the process and that can
// be caught, SIGCONT, and the real-time signals: each one the wait guards.
unsigned long long guarded_by_the_wait()
{
    unsigned long long mask = 0;
    for (const int signal :
         {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1,
          SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
          SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGTSTP, SIGTTIN,   SIGTTOU, SIGCONT})
        mask |= 1ULL << (signal - 1);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        mask |= 1ULL << (signal - 1);
    return mask;
}
#endif

}  // namespace

// getch itself on a terminal whose user has set input translation that
// raw mode must undo (CRs dropped, LF read as CR, the eighth bit stripped):
// the codes it returns, the second code of a two-code key returned
// without a wait, every guarded signal caught during each wait but for one
// ignored from the start, the signals exactly as they were after each
// wait, and no wait once the terminal is closed.
TEST(Getch, OnATerminal)
{
    const std::vector<support::getch_step> steps = {
        // clang-format off
        {"k", "107;"},       {"\r", "13;"},        {"\n", "10;"},    {"\x03", "3;"},   {"\x1b", "27;"},
        {"\xc3\xa9", "233;"}, {"\x1b[A", "0;"},     {"", "72;"},      {"\x1b[1;5C", "0;"},
        {"", "116;"},        {"\x1b" "a", "0;"},    {"", "30;"},
        // clang-format on
    };
    const auto child = [&steps] {
        std::signal(SIGHUP, SIG_IGN);
        termios translating;
        ::tcgetattr(0, &translating);
        translating.c_iflag |= IGNCR | INLCR | ISTRIP;
        ::tcsetattr(0, TCSANOW, &translating);
        console::open_key_channel();
        const dispositions before = own_dispositions();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            say(1, std::to_string(getch()) + ";");
            const dispositions after = own_dispositions();
            if (after.caught != before.caught || after.ignored != before.ignored)
                say(1, "the signals changed;");
        }
        console::close_key_channel();
        say(1, std::to_string(getch()) + "|");
        return 0;
    };
    pty_run run(child);
#ifndef FTOC_RUNNER
    // Only the kernel can be asked from outside during the wait, and an
    // emulator catches every signal itself: native builds only.
    const auto at_wait = [&run] {
        const dispositions d = dispositions_of(run.pid());
        const unsigned long long missing = guarded_by_the_wait() & ~d.caught & ~(1ULL << (SIGHUP - 1));
        EXPECT_EQ(missing, 0u) << std::hex << "not caught: 0x" << missing;
        EXPECT_TRUE(has(d.ignored, SIGHUP) && !has(d.caught, SIGHUP));
    };
    support::expect_getch_steps(run, steps, at_wait);
#else
    support::expect_getch_steps(run, steps);
#endif
}
