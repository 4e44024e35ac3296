/*
 * Snapshots the registered output in take, then drains that snapshot through the caller's writer
 * in write_out, which does nothing without a prior take.
 */
#include "console/held_write_out.h"

namespace console {

void held_write_out::take()
{
    held_ = registered_output;
    next_ = held_.data;
    left_ = held_.count ? *held_.count : 0;
}

void held_write_out::write_out(long (*write_some)(int fd, const char* data, std::size_t size))
{
    if (held_.count)
        *held_.count = 0;
    while (left_ > 0) {
        const long n = write_some(held_.fd, next_, left_);
        if (n < 0) {
            // Leaves nothing for a later call, whose loop then ends at once instead of retrying
            // the abandoned bytes.
            left_ = 0;
            if (held_.failed)
                *held_.failed = true;
            return;
        }
        next_ += n;
        left_ -= static_cast<std::size_t>(n);
    }
}

}  // namespace console
