// Running the built program as a child process, for whole-run tests.
#pragma once

#include <string>
#include <sys/types.h>

namespace support {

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

// Starts the program in a new session, so that it has no controlling
// terminal; in_fd and out_fd become its descriptors 0 and 1 (-1 leaves the
// descriptor closed). The caller's copies of the descriptors are not closed.
pid_t spawn_detached(int in_fd, int out_fd);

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
