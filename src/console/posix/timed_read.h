// Bytes from the terminal one at a time, with a time limit inside a press.
#pragma once

namespace console {

// read_byte's result when the time ran out with nothing to read.
constexpr int no_byte = -2;

// The next byte from `fd`, 0 to 255; no_byte when none came within
// timeout_ms (a negative timeout waits for as long as it takes); -1 when
// the terminal fails or has hung up.
int read_byte(int fd, int timeout_ms);

// Milliseconds on a clock that no change of the date moves; safe in a
// signal handler, as clock_gettime is.
long long monotonic_ms();

}  // namespace console
