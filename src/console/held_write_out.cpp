#include "console/held_write_out.h"

namespace console {

void held_write_out::take()
{
    held_ = registered_output;
    count_ = held_.count ? *held_.count : 0;
}

void held_write_out::write_out(long (*write_some)(int fd, const char* data, std::size_t size))
{
    const std::size_t count = count_;
    count_ = 0;
    if (held_.count)
        *held_.count = 0;
    std::size_t done = 0;
    while (done < count) {
        const long n = write_some(held_.fd, held_.data + done, count - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace console
