// Whether a call failed only because its descriptor is non-blocking and
// not ready yet: the caller's open file may be left so, and such a call
// is to wait and be made again, not to count as a failure.
#pragma once

#include <cerrno>

namespace console {

inline bool would_block(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace console
