#include "console/descriptor_io.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "console/posix/would_block.h"

namespace console {

namespace {

// The caller may have left the open file non-blocking, and it is the
// caller's too: its flags stay as they are, and a call that would block
// waits here until the descriptor is ready, or has failed or hung up,
// which the call then reports. False when the wait itself fails.
bool wait_until_ready(int fd, short events)
{
    pollfd p{fd, events, 0};
    int ready;
    while ((ready = ::poll(&p, 1, -1)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

}  // namespace

void prepare_descriptors()
{
    // A pipe whose reader has gone, or a file that reaches the size limit,
    // must fail the write like any other unwritable output, not end the
    // run by a signal before the key wait.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int read_descriptor(int fd, char* buffer, int size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(size));
        if (n > 0)
            return static_cast<int>(n);
        // Interrupted, or nothing there yet, is not the end of input.
        if (n < 0 && (errno == EINTR || (would_block(errno) && wait_until_ready(fd, POLLIN))))
            continue;
        // A failed read is end of input: the entry has nothing more to read.
        return 0;
    }
}

long write_descriptor(int fd, const char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0)
            return static_cast<long>(n);
        // A full pipe takes the bytes once its reader has made room.
        if (n < 0 && (errno == EINTR || (would_block(errno) && wait_until_ready(fd, POLLOUT))))
            continue;
        return -1;
    }
}

bool is_console(int fd)
{
    return ::isatty(fd) == 1;
}

}  // namespace console
