#include "getch.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

#include "terminal.h"

int getch()
{
    const int fd = console::terminal_fd();
    termios saved;
    if (fd < 0 || tcgetattr(fd, &saved) != 0)
        return -1;

    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW, not TCSAFLUSH: a key typed ahead must end the wait at once.
    if (tcsetattr(fd, TCSANOW, &raw) != 0)
        return -1;

    unsigned char byte;
    ssize_t n;
    do
        n = ::read(fd, &byte, 1);
    while (n < 0 && errno == EINTR);
    const int code = n == 1 ? byte : -1;

    if (tcsetattr(fd, TCSANOW, &saved) != 0)
        return -1;
    return code;
}
