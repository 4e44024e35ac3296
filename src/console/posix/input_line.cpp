#include "input_line.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>  // _POSIX_VDISABLE

#include "console/descriptor_io.h"
#include "console/key_channel.h"

namespace console {

namespace {

// The last byte of the last read of standard input when that read filled
// what it asked for, and so may have stopped inside a line; else -1.
int open_line_end = -1;

// The bytes that end a line in line mode and are read with it.
bool ends_line(int byte, const termios& mode)
{
    const auto is = [byte](cc_t c) { return c != _POSIX_VDISABLE && byte == c; };
    return byte == '\n' || is(mode.c_cc[VEOL]) || ((mode.c_lflag & IEXTEN) && is(mode.c_cc[VEOL2]));
}

// In line mode a terminal reports input only once a whole line, or the
// end-of-input key, is there: then a read returns without waiting.
bool readable_now(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready > 0 && (p.revents & POLLIN);
}

}  // namespace

void note_input_read(const char* data, int asked, long got)
{
    open_line_end = got > 0 && got == asked ? static_cast<unsigned char>(data[got - 1]) : -1;
}

void drop_rest_of_entry_line()
{
    termios mode;
    if (open_line_end < 0 || ::tcgetattr(0, &mode) != 0 || !(mode.c_lflag & ICANON))
        return;
    // A read shorter than asked for took the line to its end (a line ended
    // by the end-of-input key ends short, without the key); a full one that
    // stops at a line's end did too. Only a full read that stopped inside
    // the line leaves a rest.
    char rest[512];
    // Each read notes its own end, as the entry's did.
    while (open_line_end >= 0 && !ends_line(open_line_end, mode) && readable_now(0))
        read_descriptor(0, rest, sizeof rest);
    open_line_end = -1;
}

}  // namespace console
