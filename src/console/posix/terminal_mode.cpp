// The key wait's raw mode on the terminal, and the mode put back after it.
#include <termios.h>

#include "console/keys/key_channel.h"
#include "console/posix/mode_calls.h"
#include "console/posix/signal_guard.h"
#include "console/posix/terminal_channel.h"

namespace console {

namespace {

termios saved;
termios raw;

// What raw mode switches off: line editing, echo, the signal keys and the
// extended editing keys; CR to LF and LF to CR, dropped CRs (Enter must
// arrive as 13, and at all), the eighth bit stripped (a byte of a
// character must arrive whole), and the flow-control keys.
constexpr tcflag_t raw_off_l = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t raw_off_i = ICRNL | INLCR | IGNCR | ISTRIP | IXON;

}  // namespace

bool save_mode()
{
    // Guarded from the wait's first call on: a signal that ends the run at
    // any moment of the wait still writes out the held result.
    const int fd = terminal_channel();
    return fd >= 0 && guard_signals(fd, saved);
}

bool enter_raw_mode()
{
    const int fd = terminal_channel();
    raw = saved;
    raw.c_lflag &= ~raw_off_l;
    raw.c_iflag &= ~raw_off_i;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Named before the change: a stop and continue just after it would
    // otherwise leave the wait reading a terminal in the mode it found.
    guard_raw_mode(raw);
    // TCSANOW, not TCSAFLUSH: flushing would throw away a key typed ahead,
    // and that key must end the wait at once.
    termios now;
    if (set_mode_now(fd, raw) && get_mode(fd, now) && !(now.c_lflag & raw_off_l) &&
        !(now.c_iflag & raw_off_i))
        return true;
    // tcsetattr succeeds when any part of the change took; half a raw mode
    // is no raw mode.
    restore_mode();
    return false;
}

bool restore_mode()
{
    return restore_and_unguard();
}

}  // namespace console
