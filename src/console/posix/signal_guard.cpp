#include "console/posix/signal_guard.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "console/held_write_out.h"
#include "console/posix/job_control.h"
#include "console/posix/mode_calls.h"
#include "console/posix/timed_read.h"
#include "console/posix/would_block.h"

namespace console {

guarded_terminal guarded;

bool in_foreground(int fd)
{
    const pid_t group = ::tcgetpgrp(fd);
    return group != -1 && group == ::getpgrp();
}

namespace {

// Every signal that can be caught and whose default action ends the
// process, less the real-time signals, which are counted at run time.
// Ctrl+C cannot send SIGINT during the wait (signal keys are off), but
// kill and timeout can.
constexpr int ending[] = {
    // clang-format off
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
    // clang-format on
};

// The output held when the guard went up.
held_write_out held;

// When a signal's write-out began: it gives up the bytes after the
// patience.
long long give_up_at = 0;

// Some of the held bytes, once the descriptor can take them, while the
// patience lasts. Async-signal-safe.
long write_in_time(int fd, const char* data, std::size_t size)
{
    for (;;) {
        const long long left = give_up_at - monotonic_ms();
        if (left <= 0)
            return -1;
        pollfd out{fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(out.revents & POLLOUT))
            return -1;
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && (errno == EINTR || would_block(errno)))
            continue;
        return n > 0 ? static_cast<long>(n) : -1;
    }
}

// Async-signal-safe.
void write_held_output()
{
    give_up_at = monotonic_ms() + held_write_out::patience_ms;
    held.write_out(write_in_time);
}

// The signal mask from before the unguard blocked every guarded signal.
sigset_t outside_guard;

// The held bytes as the wait ends by itself, written with every guarded
// signal blocked: a signal that cut into a write would find its count not
// yet noted, and repeat or lose bytes. Each write waits until the
// descriptor can take bytes, and that wait lets the ending signals
// through, so that their handler runs only between two writes, writes the
// rest within its patience and ends the run; a reader that stops reading
// cannot keep a signal from ending it. Without a signal there is no
// patience: a slow reader gets the whole result. 0 asks to be called again.
long write_when_ready(int fd, const char* data, std::size_t size)
{
    pollfd out{fd, POLLOUT, 0};
    if (::ppoll(&out, 1, nullptr, &outside_guard) < 0 && errno == EINTR)
        return 0;
    // Ready, or failed: the write tells which.
    const ssize_t n = ::write(fd, data, size);
    if (n > 0)
        return static_cast<long>(n);
    return n < 0 && (errno == EINTR || would_block(errno)) ? 0 : -1;
}

// A run ended from outside must not leave the user's terminal raw, nor lose
// the result it holds for a file or a pipe: the mode goes back first, so a
// slow write cannot keep it raw. SA_RESETHAND has already put back the
// default action; unblocked, the signal raised again ends the process at
// once, by this signal and not by another one that waits blocked behind it.
void put_back_mode_and_end(int signal)
{
    if (in_foreground(guarded.fd))
        set_mode_now(guarded.fd, *guarded.saved);
    write_held_output();
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

// Signal numbers run from 1 to below NSIG, the real-time ones included.
constexpr int most_signals = NSIG;
struct sigaction previous[most_signals];
bool installed[most_signals];
// While one handler runs, no other guarded signal cuts in: each finds the
// terminal as the last one left it.
sigset_t all_guarded;

using handler_t = void (*)(int);

// The handler for a signal, or nullptr for one that the guard leaves alone.
handler_t handler_for(int signal)
{
    for (const int s : ending)
        if (s == signal)
            return put_back_mode_and_end;
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return put_back_mode_and_end;
    if (signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU)
        return stop_with_mode_put_back;
    if (signal == SIGCONT)
        return continue_in_raw_mode;
    return nullptr;
}

bool ends_the_run(int signal)
{
    return handler_for(signal) == put_back_mode_and_end;
}

// The actions from before guard_signals, for the ending signals or for the
// others (job control).
void put_back_actions(bool ending)
{
    for (int s = 1; s < most_signals; ++s)
        if (installed[s] && ends_the_run(s) == ending) {
            ::sigaction(s, &previous[s], nullptr);
            installed[s] = false;
        }
}

}  // namespace

bool guard_signals(int fd, termios& saved)
{
    ::sigemptyset(&all_guarded);
    for (int s = 1; s < most_signals; ++s)
        if (handler_for(s))
            ::sigaddset(&all_guarded, s);
    // Held back from the wait's first call until every handler is up: a
    // signal before then would end the run by its default action, with the
    // result still held.
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &all_guarded, &before);
    if (!get_mode(fd, saved)) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        return false;
    }
    guarded.fd = fd;
    guarded.saved = &saved;
    // Until the wait makes the terminal raw, a continue keeps it as found.
    guarded.raw = &saved;
    held.take();

    for (int s = 1; s < most_signals; ++s) {
        installed[s] = false;
        const handler_t handler = handler_for(s);
        struct sigaction now;
        // A signal that the process was started to ignore stays ignored, and
        // one with a handler of its own (a sanitizer's) keeps it.
        if (!handler || ::sigaction(s, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) ||
            now.sa_handler != SIG_DFL)
            continue;
        struct sigaction act {};
        act.sa_handler = handler;
        act.sa_mask = all_guarded;
        // The ending handlers run once; the job-control ones at every stop.
        // A read interrupted by a stop goes on reading.
        act.sa_flags = SA_RESTART | (ends_the_run(s) ? SA_RESETHAND : 0);
        installed[s] = ::sigaction(s, &act, &previous[s]) == 0;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return true;
}

void guard_raw_mode(const termios& raw)
{
    // A handler reads the pointer whole or not at all.
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &all_guarded, &before);
    guarded.raw = &raw;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool restore_and_unguard()
{
    // Held back from here to the end: a SIGCONT between the restore and
    // the job-control actions' return would make the terminal raw again.
    ::sigprocmask(SIG_BLOCK, &all_guarded, &outside_guard);
    const bool restored = set_mode_now(guarded.fd, *guarded.saved);
    // With the mode back, a stop and continue need nothing of the wait's.
    put_back_actions(false);
    // The ending handlers stay until the held output is out, so that a
    // signal at any moment of it still has the result written once; one
    // that was blocked before the guard went up stays blocked and ends
    // nothing.
    held.write_out(write_when_ready);
    put_back_actions(true);
    // A signal that came meanwhile now takes its own action, with the
    // terminal in the mode the wait found and the result written.
    ::sigprocmask(SIG_SETMASK, &outside_guard, nullptr);
    return restored;
}

}  // namespace console
