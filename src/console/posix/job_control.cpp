#include "console/posix/job_control.h"

#include <cerrno>
#include <csignal>
#include <termios.h>

#include "console/posix/mode_calls.h"
#include "console/posix/signal_guard.h"

namespace console {

// Every call here is async-signal-safe. SIGTTOU is blocked while either
// handler runs, so changing the mode can never stop the process itself;
// the foreground test keeps the change off a terminal that the shell
// holds.
void stop_with_mode_put_back(int signal)
{
    const int saved_errno = errno;
    if (in_foreground(guarded.fd))
        set_mode_now(guarded.fd, *guarded.saved);

    // The default action stops the process inside raise, unblocked for
    // just that. In an orphaned process group the kernel discards the
    // stop, and raise returns at once.
    struct sigaction stop {
    }, mine;
    stop.sa_handler = SIG_DFL;
    ::sigemptyset(&stop.sa_mask);
    ::sigaction(signal, &stop, &mine);
    sigset_t only, before;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, &before);
    ::raise(signal);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(signal, &mine, nullptr);

    if (in_foreground(guarded.fd))
        set_mode_now(guarded.fd, *guarded.raw);
    errno = saved_errno;
}

void continue_in_raw_mode(int)
{
    const int saved_errno = errno;
    if (in_foreground(guarded.fd))
        set_mode_now(guarded.fd, *guarded.raw);
    errno = saved_errno;
}

}  // namespace console
