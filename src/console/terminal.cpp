#include "terminal.h"

#include <fcntl.h>
#include <unistd.h>

namespace console {

namespace {
int channel = -1;
}

void open_terminal()
{
    // O_NOCTTY: a process without a terminal must not acquire one here.
    channel = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void close_terminal()
{
    if (channel >= 0)
        ::close(channel);
    channel = -1;
}

int terminal_fd()
{
    return channel;
}

}  // namespace console
