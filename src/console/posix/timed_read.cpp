#include "console/posix/timed_read.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "console/posix/would_block.h"

namespace console {

long long monotonic_ms()
{
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

namespace {

enum class waited { readable, timed_out, failed };

// Waits for something to read, or for a hang-up, which the read then
// reports; a negative timeout waits for as long as it takes.
waited wait_readable(int fd, int timeout_ms)
{
    const long long deadline = monotonic_ms() + timeout_ms;
    for (int left = timeout_ms;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready > 0)
            return waited::readable;
        if (ready < 0 && errno != EINTR)
            return waited::failed;
        if (timeout_ms < 0)
            continue;
        left = static_cast<int>(deadline - monotonic_ms());
        if (ready == 0 || left <= 0)
            return waited::timed_out;
    }
}

}  // namespace

int read_byte(int fd, int timeout_ms)
{
    if (timeout_ms >= 0) {
        const waited w = wait_readable(fd, timeout_ms);
        if (w != waited::readable)
            return w == waited::timed_out ? no_byte : -1;
    }
    unsigned char byte;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1)
            return byte;
        // Interrupted is not the end of input, nor is a read that would
        // block on a terminal that someone made non-blocking.
        if (n < 0 && (errno == EINTR || (would_block(errno) && wait_readable(fd, -1) == waited::readable)))
            continue;
        // 0: the terminal hung up.
        return -1;
    }
}

}  // namespace console
