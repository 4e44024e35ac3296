#include "console/descriptor_io.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace console {

void prepare_descriptors()
{
    // A pipe whose reader has gone must fail the write like any other
    // unwritable output, not end the run by a signal before the key wait.
    std::signal(SIGPIPE, SIG_IGN);
}

int read_descriptor(int fd, char* buffer, int size)
{
    ssize_t n;
    // Interrupted is not the end of input.
    do
        n = ::read(fd, buffer, static_cast<std::size_t>(size));
    while (n < 0 && errno == EINTR);
    // A failed read is end of input: the entry has nothing more to read.
    return n > 0 ? static_cast<int>(n) : 0;
}

long write_descriptor(int fd, const char* data, std::size_t size)
{
    ssize_t n;
    do
        n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return n > 0 ? static_cast<long>(n) : -1;
}

bool is_console(int fd)
{
    return ::isatty(fd) == 1;
}

}  // namespace console
