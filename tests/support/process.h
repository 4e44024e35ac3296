// Running the built program as a child process, for whole-run tests.
#pragma once

#include <string>
#include <sys/types.h>

#include "write_all.h"

namespace support {

// A child's standard descriptor where no open descriptor is given for it.
namespace child_fd {
// As the child would have it anyway: the terminal for a run on a
// pseudo-terminal, this process's own for a detached run.
inline constexpr int inherited = -1;
// Closed in the child.
inline constexpr int closed = -2;
}  // namespace child_fd

// Fills a pipe from its writing end until it holds no more; the end is
// left non-blocking.
void fill_pipe(int writer);

// What the pipe holds now when its reading end is non-blocking; all of it,
// to the end, when the end blocks.
std::string available(int reader);

// A file in the temporary directory, removed when this goes.
class temp_file {
public:
    explicit temp_file(const std::string& contents = "");
    ~temp_file();
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;

    const std::string& path() const { return path_; }
    std::string contents() const;
    // A descriptor on the file, open for reading or for writing from its start.
    int open_for_reading() const;
    int open_for_writing() const;

private:
    std::string path_;
};

// Replaces this (child) process by the program, through the emulator when
// it is built for another processor; exits 127 if that fails.
[[noreturn]] void exec_program();

// In a child: in_fd, out_fd and err_fd become descriptors 0, 1 and 2, or
// stay as they are (child_fd::inherited), or are closed (child_fd::closed).
void place_standard_descriptors(int in_fd, int out_fd, int err_fd);

// Starts the program in a new session, so that it has no controlling
// terminal, with its standard descriptors placed as above. The caller's
// copies of the descriptors are not closed.
pid_t spawn_detached(int in_fd, int out_fd, int err_fd = child_fd::inherited);

// Waits for the child and returns its waitpid status; gives up after
// timeout_ms and kills it, returning -1, so that a hang fails the test
// instead of stalling it.
int wait_for_exit(pid_t pid, int timeout_ms = 10000);

struct run_result {
    std::string output;  // every byte written to descriptor 1
    int status;          // as waitpid gives it
};

// One whole run without a terminal: input from a regular file, output to one.
run_result run_detached(const std::string& input);

// Sleeps for ms milliseconds, whole seconds included.
void sleep_ms(int ms);

// Bytes as C-escaped text, so that a failed comparison shows CR, LF and tab.
std::string escaped(const std::string& bytes);

}  // namespace support
