// A whole write to a descriptor, for the tests and their children alike.
#pragma once

#include <cerrno>
#include <string>
#include <unistd.h>

namespace support {

// All of `bytes` to fd, a write at a time, a signal's interruption taken
// again; false once a write fails.
inline bool write_all(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace support
