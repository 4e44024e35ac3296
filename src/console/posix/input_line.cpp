// Standard input as a terminal in line mode, for dropping the rest of the
// entry line (descriptor_io.h).
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>  // _POSIX_VDISABLE

#include "console/descriptor_io.h"
#include "console/posix/mode_calls.h"

namespace console {

namespace {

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

int end_of_line_character(cc_t c)
{
    return c != _POSIX_VDISABLE ? c : -1;
}

}  // namespace

bool input_in_line_mode(line_ends& ends)
{
    termios mode;
    if (!get_mode(0, mode) || !(mode.c_lflag & ICANON))
        return false;
    ends.extra[0] = end_of_line_character(mode.c_cc[VEOL]);
    if (mode.c_lflag & IEXTEN)
        ends.extra[1] = end_of_line_character(mode.c_cc[VEOL2]);
    return true;
}

int read_input_now(char* buffer, int size)
{
    return readable_now(0) ? read_descriptor(0, buffer, size) : 0;
}

}  // namespace console
