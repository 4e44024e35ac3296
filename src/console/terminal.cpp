#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {
int channel = -1;
}

void open_terminal()
{
    // O_NOCTTY: a process without a terminal must not acquire one here.
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Started with standard input or output closed, the channel would take
    // its number and the streams would read or write the terminal instead.
    if (fd >= 0 && fd <= 2) {
        const int above = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        fd = above;
    }
    channel = fd;
}

void close_terminal()
{
    if (channel >= 0)
        ::close(channel);
    channel = -1;
}

int terminal_fd()
{
    return channel;
}

namespace {

termios saved;

// The signals that end a run from outside. Ctrl+C cannot send SIGINT
// during the wait (signal keys are off), and the entry is not guarded.
constexpr int guarded[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int guarded_count = sizeof guarded / sizeof guarded[0];
struct sigaction previous[guarded_count];
bool installed[guarded_count];

// A run ended from outside must not leave the user's terminal raw.
// tcsetattr is async-signal-safe. SA_RESETHAND has already put back the
// default action, and the signal raised again ends the process as it would
// have, the moment this handler returns.
void put_back_mode_and_end(int signal)
{
    ::tcsetattr(channel, TCSANOW, &saved);
    ::raise(signal);
}

void guard_signals()
{
    for (int i = 0; i < guarded_count; ++i) {
        installed[i] = false;
        struct sigaction now;
        // A signal that the process was started to ignore stays ignored.
        if (::sigaction(guarded[i], nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) ||
            now.sa_handler != SIG_DFL)
            continue;
        struct sigaction act {};
        act.sa_handler = put_back_mode_and_end;
        ::sigemptyset(&act.sa_mask);
        for (const int other : guarded)
            ::sigaddset(&act.sa_mask, other);
        act.sa_flags = SA_RESETHAND;
        installed[i] = ::sigaction(guarded[i], &act, &previous[i]) == 0;
    }
}

void unguard_signals()
{
    for (int i = 0; i < guarded_count; ++i)
        if (installed[i]) {
            ::sigaction(guarded[i], &previous[i], nullptr);
            installed[i] = false;
        }
}

long long now_ms()
{
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

enum class waited { readable, timed_out, failed };

// Waits for something to read, or for a hang-up, which the read then
// reports.
waited wait_readable(int timeout_ms)
{
    const long long deadline = now_ms() + timeout_ms;
    for (int left = timeout_ms;;) {
        pollfd p{channel, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready > 0)
            return waited::readable;
        if (ready < 0 && errno != EINTR)
            return waited::failed;
        left = static_cast<int>(deadline - now_ms());
        if (ready == 0 || left <= 0)
            return waited::timed_out;
    }
}

}  // namespace

bool save_mode()
{
    return channel >= 0 && ::tcgetattr(channel, &saved) == 0;
}

bool enter_raw_mode()
{
    // Guarded before the change, so that no moment is left in which a
    // signal finds the terminal raw and nothing to put it back.
    guard_signals();
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW, not TCSAFLUSH: flushing would throw away a key typed ahead,
    // and that key must end the wait at once.
    termios now;
    if (::tcsetattr(channel, TCSANOW, &raw) == 0 && ::tcgetattr(channel, &now) == 0 &&
        !(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(now.c_iflag & (ICRNL | IXON)))
        return true;
    // tcsetattr succeeds when any part of the change took; half a raw mode
    // is no raw mode.
    restore_mode();
    return false;
}

bool restore_mode()
{
    const bool restored = ::tcsetattr(channel, TCSANOW, &saved) == 0;
    unguard_signals();
    return restored;
}

int read_byte(int timeout_ms)
{
    if (timeout_ms >= 0) {
        const waited w = wait_readable(timeout_ms);
        if (w != waited::readable)
            return w == waited::timed_out ? no_byte : -1;
    }
    unsigned char byte;
    for (;;) {
        const ssize_t n = ::read(channel, &byte, 1);
        if (n == 1)
            return byte;
        // Interrupted is not the end of input.
        if (n < 0 && errno == EINTR)
            continue;
        // 0: the terminal hung up.
        return -1;
    }
}

}  // namespace console
