#include "signal_guard.h"

#include <csignal>

namespace console {

namespace {

int guarded_fd = -1;
const termios* guarded_mode = nullptr;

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
    ::tcsetattr(guarded_fd, TCSANOW, guarded_mode);
    ::raise(signal);
}

}  // namespace

void guard_signals(int fd, const termios& saved)
{
    guarded_fd = fd;
    guarded_mode = &saved;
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

}  // namespace console
