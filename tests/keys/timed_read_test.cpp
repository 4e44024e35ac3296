// The time limit of a byte read inside a key press, against a clock and a
// poll that follow a script. The platform's poll and clock_gettime are
// wrapped at link time (--wrap): while a script runs, the clock stands
// still except where a poll lets time pass, and each poll says how long it
// waited and how it ended; otherwise both pass through. The read itself is
// the platform's, on a real pipe, or on a real terminal for getch.
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/keys/getch.h"
#include "console/keys/key_channel.h"
#include "console/posix/terminal_channel.h"
#include "console/posix/timed_read.h"
#include "key_wait_steps.h"
#include "process.h"
#include "pty_run.h"

namespace {

// How one poll ends: after `waited_ms` of the clock, a result and, for -1,
// its errno.
struct poll_step {
    long long waited_ms;
    int result;
    int error;
};

constexpr int interrupted = -1;
constexpr int nothing = 0;
constexpr int readable = 1;

bool scripted = false;
long long clock_ns = 0;
std::vector<poll_step> steps;
std::size_t next_step = 0;
// What each poll was asked for, in order.
std::vector<int> asked;
int polled_fd = -1;
bool wrong_request = false;
bool other_clock = false;

// A script from its first step on, nothing left of an earlier one's.
void begin_script(int fd, const std::vector<poll_step>& script)
{
    polled_fd = fd;
    steps = script;
    next_step = 0;
    asked.clear();
    wrong_request = false;
    other_clock = false;
    scripted = true;
}

}  // namespace

extern "C" {

int __real_poll(pollfd* fds, nfds_t nfds, int timeout);
int __real_clock_gettime(clockid_t clock, timespec* t);

int __wrap_poll(pollfd* fds, nfds_t nfds, int timeout)
{
    if (!scripted)
        return __real_poll(fds, nfds, timeout);
    asked.push_back(timeout);
    if (nfds != 1 || fds[0].fd != polled_fd || (fds[0].events & POLLIN) == 0)
        wrong_request = true;
    // Past the script (or too many calls): the whole timeout passes with
    // nothing to read, so that a wrong loop still ends.
    if (next_step >= steps.size() || asked.size() > 20) {
        if (timeout > 0)
            clock_ns += timeout * 1000000LL;
        fds[0].revents = 0;
        return 0;
    }
    const poll_step s = steps[next_step++];
    clock_ns += s.waited_ms * 1000000LL;
    fds[0].revents = s.result == readable ? POLLIN : 0;
    if (s.result < 0)
        errno = s.error;
    return s.result;
}

int __wrap_clock_gettime(clockid_t clock, timespec* t)
{
    if (!scripted)
        return __real_clock_gettime(clock, t);
    if (clock != CLOCK_MONOTONIC) {
        other_clock = true;
        return __real_clock_gettime(clock, t);
    }
    t->tv_sec = static_cast<time_t>(clock_ns / 1000000000);
    t->tv_nsec = static_cast<long>(clock_ns % 1000000000);
    return 0;
}

}  // extern "C"

// Each poll is asked for the time left of the whole limit, as the
// monotonic clock measures it from the start; one interrupted after the
// limit ends the read as a timeout, with no further wait. A byte that is
// there is read as 0 to 255.
TEST(TimedRead, InterruptedWaitsResumeWithTheTimeLeft)
{
    const struct {
        int line;
        int timeout_ms;
        long long start_s, start_ns;  // the monotonic clock at the call
        std::vector<poll_step> steps;
        int result;
        std::vector<int> asked;  // every poll's timeout, in order
    } rows[] = {
        // Interrupted 20 ms in, the clock crossing a second meanwhile.
        {__LINE__, 1000, 5, 990000000, {{20, interrupted, EINTR}, {3, readable, 0}}, 0xE9, {1000, 980}},
        {__LINE__,
         1000,
         5,
         990000000,
         {{20, interrupted, EINTR}, {980, nothing, 0}},
         console::no_byte,
         {1000, 980}},
        // Interrupted twice on a clock that has run for days.
        {__LINE__,
         250,
         400000,
         999000000,
         {{1, interrupted, EINTR}, {200, interrupted, EINTR}, {49, nothing, 0}},
         console::no_byte,
         {250, 249, 49}},
        // Interrupted after the limit, across a second and within one.
        {__LINE__, 100, 5, 990000000, {{130, interrupted, EINTR}}, console::no_byte, {100}},
        {__LINE__, 100, 7, 0, {{101, interrupted, EINTR}}, console::no_byte, {100}},
        {__LINE__,
         50,
         5,
         990000000,
         {{10, interrupted, EINTR}, {45, interrupted, EINTR}},
         console::no_byte,
         {50, 40}},
        // Nothing within the limit, and a poll that fails.
        {__LINE__, 30, 5, 990000000, {{30, nothing, 0}}, console::no_byte, {30}},
        {__LINE__, 30, 5, 990000000, {{0, interrupted, ENOMEM}}, -1, {30}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << r.line);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const unsigned char byte = 0xE9;
        ASSERT_EQ(::write(fds[1], &byte, 1), 1);
        clock_ns = r.start_s * 1000000000 + r.start_ns;
        begin_script(fds[0], r.steps);
        const int got = console::read_byte(fds[0], r.timeout_ms);
        scripted = false;

        EXPECT_EQ(got, r.result);
        EXPECT_EQ(testing::PrintToString(asked), testing::PrintToString(r.asked));
        EXPECT_FALSE(wrong_request) << "a poll that was not for reading the descriptor";
        EXPECT_FALSE(other_clock) << "a clock other than the monotonic one";
        ::close(fds[0]);
        ::close(fds[1]);
    }
}

// getch itself, in a child on a terminal, with the script in force from
// the call on. An Esc waits 50 ms for the rest of a sequence, asked of poll
// at once, then counts as the Esc key; a poll that fails inside that wait
// fails getch, with the terminal's mode put back.
TEST(TimedRead, TheEscWaitOfGetch)
{
    const struct {
        int line;
        std::vector<poll_step> steps;
        const char* said;  // getch's result, then every poll's timeout
    } rows[] = {
        {__LINE__, {{50, nothing, 0}}, "27 { 50 }"},
        {__LINE__, {{0, interrupted, ENOMEM}}, "-1 { 50 }"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << r.line);
        // The child waits at the gate until the terminal's mode before the
        // key wait has been taken.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        support::pty_run run([&r, &gate] {
            char go;
            if (::read(gate[0], &go, 1) != 1)
                return 1;
            console::open_key_channel();
            begin_script(console::terminal_channel(), r.steps);
            const int code = getch();
            scripted = false;
            support::say(1, std::to_string(code) + " " + testing::PrintToString(asked) +
                                (wrong_request ? " a poll not for reading the terminal" : "") +
                                (other_clock ? " a clock other than the monotonic one" : "") + "|");
            return 0;
        });
        ::close(gate[0]);
        const termios before = run.mode();
        ASSERT_EQ(::write(gate[1], "g", 1), 1);
        ::close(gate[1]);
        ASSERT_TRUE(run.wait_for_raw_mode());
        run.type("\x1b");
        EXPECT_TRUE(run.wait_for_output("|"));
        EXPECT_EQ(support::escaped(run.screen()), std::string(r.said) + "|");
        EXPECT_TRUE(support::exited(run.wait()));
        EXPECT_EQ(support::mode_difference(run.mode(), before), "");
    }
}
