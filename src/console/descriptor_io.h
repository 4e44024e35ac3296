// The platform's reads and writes of the standard descriptors, numbered as
// POSIX numbers them (0 standard input, 1 standard output) on every
// platform; the text-mode rules above them are ftoc's own.
#pragma once

#include <cstddef>

namespace console {

// Start-up, before the streams use the descriptors: whatever the platform
// needs so that a failed write fails the write and nothing more.
void prepare_descriptors();

// One blocking read of at most `size` bytes, retried when a signal
// interrupts it: the count read, or 0 at end of input or on failure.
int read_descriptor(int fd, char* buffer, int size);

// Writes some of the bytes: the count written (at least 1), or -1 when the
// write fails.
long write_descriptor(int fd, const char* data, std::size_t size);

// Whether the descriptor is a console (an interactive terminal), not a
// file, a pipe or another device.
bool is_console(int fd);

// Output that a buffer holds for a descriptor until the normal end of the
// run. A run ended from outside during the key wait writes these bytes out
// before it ends, so that the result is not lost: the wait's guard copies
// the registration before it installs its handlers, and nothing changes
// the bytes while it waits. Nothing registered, nothing to write.
struct held_output {
    int fd = -1;
    const char* data = nullptr;
    // The bytes held at data. Set to 0 by a guard whose handler, on a
    // thread of its own, wrote them out as the wait ended, so that they go
    // out once.
    std::size_t* count = nullptr;
};
inline held_output registered_output;

}  // namespace console
