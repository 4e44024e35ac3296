// The terminal mode's calls, each made again when a signal interrupts it,
// so that an interrupted change, above all the restore, cannot leave the
// terminal raw. Async-signal-safe.
#pragma once

#include <cerrno>
#include <termios.h>

namespace console {

inline bool get_mode(int fd, termios& mode)
{
    int done;
    while ((done = ::tcgetattr(fd, &mode)) != 0 && errno == EINTR) {
    }
    return done == 0;
}

inline bool set_mode_now(int fd, const termios& mode)
{
    int done;
    while ((done = ::tcsetattr(fd, TCSANOW, &mode)) != 0 && errno == EINTR) {
    }
    return done == 0;
}

}  // namespace console
