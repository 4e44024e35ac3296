/*
 * Runs a program as a child process and gives the caller its output and wait status. run_detached
 * feeds input from one temporary file and collects output in another; spawn_detached forks, starts
 * a new session, places the descriptors and execs, and wait_for_exit then bounds the run. The
 * other helpers fill or drain pipes, sleep, and make bytes printable.
 */
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace support {

// Non-blocking mode makes write fail once the pipe is full instead of hanging; the mode stays set
// afterwards.
void fill_pipe(int writer)
{
    ::fcntl(writer, F_SETFL, O_NONBLOCK);
    // Large writes first, then single bytes for what a large one cannot fit.
    const std::string block(4096, 'f');
    while (::write(writer, block.data(), block.size()) > 0) {
    }
    while (::write(writer, "f", 1) > 0) {
    }
}

// Reads until end of input or an error, so on a blocking descriptor it waits until every writer
// has closed.
std::string available(int reader)
{
    std::string bytes;
    char block[4096];
    ssize_t n;
    while ((n = ::read(reader, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    return bytes;
}

temp_file::temp_file(const std::string& contents)
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/ftoc-test-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    path_ = pattern;
    const bool written = write_all(fd, contents);
    ::close(fd);
    if (!written)
        throw std::runtime_error("write to temporary file failed");
}

temp_file::~temp_file()
{
    ::unlink(path_.c_str());
}

std::string temp_file::contents() const
{
    std::string bytes;
    const int fd = open_for_reading();
    char block[4096];
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

int temp_file::open_for_reading() const
{
    return ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
}

int temp_file::open_for_writing() const
{
    return ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

void exec_program()
{
#ifdef FTOC_RUNNER
    const char* const argv[] = {FTOC_RUNNER_WORDS FTOC_BINARY, nullptr};
    ::execvp(argv[0], const_cast<char* const*>(argv));
#else
    ::execl(FTOC_BINARY, FTOC_BINARY, static_cast<char*>(nullptr));
#endif
    ::_exit(127);
}

void place_standard_descriptors(int in_fd, int out_fd, int err_fd)
{
    // Copied out of the way first and placed after, so that placing one
    // never overwrites another still to be placed.
    const int given[3] = {in_fd, out_fd, err_fd};
    int moved[3];
    // The copies land at 10 or above, clear of 0 to 2, and close on exec; dup2 below gives the
    // placed ones no such flag. Negative arguments pass through: child_fd::closed closes that
    // descriptor, any other leaves the inherited one.
    for (int i = 0; i < 3; ++i)
        moved[i] = given[i] >= 0 ? ::fcntl(given[i], F_DUPFD_CLOEXEC, 10) : given[i];
    for (int i = 0; i < 3; ++i) {
        if (moved[i] >= 0)
            ::dup2(moved[i], i);
        else if (moved[i] == child_fd::closed)
            ::close(i);
    }
}

pid_t spawn_detached(int in_fd, int out_fd, int err_fd)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setsid();
    place_standard_descriptors(in_fd, out_fd, err_fd);
    exec_program();
}

// Polls every 5 ms and returns the raw waitpid status, or -1 if waiting fails or the time runs
// out; on a timeout the child is killed and reaped first, so no zombie stays.
int wait_for_exit(pid_t pid, int timeout_ms)
{
    for (int waited = 0;; waited += 5) {
        int status;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return -1;
        if (waited >= timeout_ms) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        sleep_ms(5);
    }
}

void sleep_ms(int ms)
{
    // 1500 ms becomes 1 s and 500000000 ns, as tv_nsec must stay below one second.
    const timespec pause{ms / 1000, (ms % 1000) * 1000L * 1000L};
    ::nanosleep(&pause, nullptr);
}

run_result run_detached(const std::string& input)
{
    temp_file in(input);
    temp_file out;
    const int in_fd = in.open_for_reading();
    const int out_fd = out.open_for_writing();
    const pid_t pid = spawn_detached(in_fd, out_fd);
    ::close(in_fd);
    ::close(out_fd);
    // The child must have ended before its output file is read back.
    const int status = wait_for_exit(pid);
    return {out.contents(), status};
}

std::string escaped(const std::string& bytes)
{
    std::string text;
    // Unsigned, so that byte 0xFF prints as \xff and not as a sign-extended int.
    for (const unsigned char b : bytes) {
        switch (b) {
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        case '\\': text += "\\\\"; break;
        default:
            if (b >= 32 && b < 127) {
                text += static_cast<char>(b);
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", b);
                text += hex;
            }
        }
    }
    return text;
}

}  // namespace support
