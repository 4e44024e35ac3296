// The key wait's raw mode on the terminal, and the mode put back after it.
#include <termios.h>

#include "console/key_channel.h"
#include "signal_guard.h"
#include "terminal_channel.h"

namespace console {

namespace {
termios saved;
}

bool save_mode()
{
    const int fd = terminal_channel();
    return fd >= 0 && ::tcgetattr(fd, &saved) == 0;
}

bool enter_raw_mode()
{
    const int fd = terminal_channel();
    // Guarded before the change, so that no moment is left in which a
    // signal finds the terminal raw and nothing to put it back.
    guard_signals(fd, saved);
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW, not TCSAFLUSH: flushing would throw away a key typed ahead,
    // and that key must end the wait at once.
    termios now;
    if (::tcsetattr(fd, TCSANOW, &raw) == 0 && ::tcgetattr(fd, &now) == 0 &&
        !(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(now.c_iflag & (ICRNL | IXON)))
        return true;
    // tcsetattr succeeds when any part of the change took; half a raw mode
    // is no raw mode.
    restore_mode();
    return false;
}

bool restore_mode()
{
    const bool restored = ::tcsetattr(terminal_channel(), TCSANOW, &saved) == 0;
    unguard_signals();
    return restored;
}

}  // namespace console
