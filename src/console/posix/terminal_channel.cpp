#include "console/posix/terminal_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include "console/keys/key_channel.h"

namespace console {

namespace {
int channel = -1;
}

int terminal_channel()
{
    return channel;
}

void open_key_channel()
{
    // O_NOCTTY: a process without a terminal must not acquire one here.
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Started with standard input or output closed, the channel would take
    // its number and the streams would read or write the terminal instead.
    if (fd >= 0 && fd <= 2) {
        const int above = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        fd = above;
    }
    channel = fd;
}

void close_key_channel()
{
    if (channel >= 0)
        ::close(channel);
    channel = -1;
}

}  // namespace console
