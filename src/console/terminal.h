#pragma once

// The key channel: the process's controlling terminal, independent of
// standard input, and the mode changes of the key wait.
namespace console {

void open_terminal();
void close_terminal();

// The channel's descriptor, or -1 when the process has no terminal.
int terminal_fd();

// Remembers the terminal's mode as it is now; false when there is no
// terminal or its mode cannot be read.
bool save_mode();

// One key at a time: no line editing, no echo, no signal keys (Ctrl+C is
// the byte 3), no CR-to-LF translation, no flow control. Until
// restore_mode, SIGTERM, SIGHUP or SIGQUIT put the saved mode back before
// they end the run. False, with the mode unchanged, when the terminal
// refuses the change.
bool enter_raw_mode();

// Puts back exactly the saved mode, and the signals as they were.
bool restore_mode();

// read_byte's result when the time ran out with nothing to read.
constexpr int no_byte = -2;

// The next byte from the terminal, 0 to 255; no_byte when none came within
// timeout_ms (a negative timeout waits for as long as it takes); -1 when
// the terminal fails or has hung up.
int read_byte(int timeout_ms);

}  // namespace console
