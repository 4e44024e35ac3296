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
// interrupts it: the count read, or 0 at end of input or on failure. A
// descriptor that its caller left non-blocking is waited on until there is
// something to read, its end or an error, and its flags are left alone.
int read_descriptor(int fd, char* buffer, int size);

// Writes some of the bytes: the count written (at least 1), or -1 when the
// write fails. Like the read, it waits for room on a descriptor left
// non-blocking, for as long as that takes.
long write_descriptor(int fd, const char* data, std::size_t size);

// Whether the descriptor is a console (an interactive terminal), not a
// file, a pipe or another device.
bool is_console(int fd);

// The entry's line on a terminal or console in line mode. Such an input
// hands over a line only once it has ended, but no more of it than a read
// asks for: an entry line longer than one block leaves its rest there,
// where the key wait, and after the run the shell or whatever reads the
// console next, would take it for typed keys. stdin_buffer notes where
// each read of standard input ended; this is called before the key wait.
// When standard input is in line mode and its last read filled its block
// without ending the line, it reads and drops the rest of that line,
// never waiting. A line already ended by the end-of-input key has no rest,
// and the keys typed after the line stay for the key wait.
void drop_rest_of_entry_line();

// What each platform tells of standard input for that.

// The bytes that end a line in line mode and are read with it: LF, and on
// a terminal the extra end-of-line characters it is set to (-1 for none).
struct line_ends {
    int extra[2] = {-1, -1};
    bool has(int byte) const { return byte == '\n' || byte == extra[0] || byte == extra[1]; }
};

// Whether standard input is a terminal or console in line mode, with the
// bytes that end its lines.
bool input_in_line_mode(line_ends& ends);

// One read of standard input in line mode while a line is open: what is
// there, without waiting; 0 when nothing is.
int read_input_now(char* buffer, int size);

// Output that a buffer holds for a descriptor until the normal end of the
// run. The key wait's guard writes these bytes out as the wait ends, before
// it comes down, so that a run ended from outside at any moment of the end
// does not lose the result: the guard copies the registration before it
// installs its handlers, nothing changes the bytes while it waits, and the
// guard that writes them sets the count to 0, so that they go out once
// (held_write_out). Nothing registered, nothing to write.
struct held_output {
    int fd = -1;
    const char* data = nullptr;
    // The bytes held at data.
    std::size_t* count = nullptr;
    // Set when the guard could not write them all: the run's status says so.
    bool* failed = nullptr;
};
inline held_output registered_output;

}  // namespace console
