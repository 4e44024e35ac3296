// While the terminal is raw, a signal that ends the run from outside puts
// the saved mode back first and writes out the held output, and job
// control stops and continues the run with the terminal in the mode its
// owner of the moment expects.
#pragma once

#include <termios.h>

namespace console {

// The terminal that the key wait holds and its two modes. Set before any
// handler is installed and left alone until every handler is removed, so
// that a handler reads it whole.
struct guarded_terminal {
    int fd = -1;
    const termios* saved = nullptr;  // the mode the wait found
    const termios* raw = nullptr;    // the wait's own
};
extern guarded_terminal guarded;

// Whether this process's group is the terminal's foreground group: only
// then is the terminal's mode this run's to change. Async-signal-safe.
bool in_foreground(int fd);

// Reads `fd`'s mode into `saved`; from then on every signal whose default
// action ends the process puts `saved` back on `fd`, then writes out the
// output registered as held (held_output), before it ends the process as
// it would have, and the stop signals and SIGCONT keep the terminal's mode
// right across a stop: `saved` until guard_raw_mode names the wait's own.
// A signal the process was started to ignore, or that something else
// already handles, is left as it is; one that is blocked stays blocked,
// and ends nothing. A signal that comes from the read of the mode on
// waits until every handler is up. False, with nothing guarded, when the
// mode cannot be read. `saved` must outlive restore_and_unguard.
bool guard_signals(int fd, termios& saved);

// The mode a continue after a stop puts back from now on, the wait's own,
// named just before the terminal is made raw. Must outlive
// restore_and_unguard.
void guard_raw_mode(const termios& raw);

// Puts the saved mode back, writes out the held output and puts the
// signals' actions back as they were before guard_signals, with every
// guarded signal held back until all is done but between two writes of
// the held output, where an ending signal still ends the run with the
// output written once. True when the mode was put back.
bool restore_and_unguard();

}  // namespace console
