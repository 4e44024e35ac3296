#include "stdin_buffer.h"

#include <cstring>

#include "descriptor_io.h"

namespace console {

stdin_buffer::stdin_buffer(int fd) : fd_(fd)
{
    setg(block_, block_, block_);
}

stdin_buffer::int_type stdin_buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());

    // A block of nothing but CRs holds no input yet: read the next one.
    int kept = 0;
    while (kept == 0) {
        if (ended_)
            return traits_type::eof();
        int count = read_descriptor(fd_, block_, block_size);
        if (count == 0)
            return traits_type::eof();

        // Ctrl+Z ends the input: what came before it in the block still counts.
        if (const void* z = std::memchr(block_, 0x1A, static_cast<std::size_t>(count))) {
            count = static_cast<int>(static_cast<const char*>(z) - block_);
            ended_ = true;
        }

        // Text mode drops CR everywhere, not only before LF.
        const char* cr = static_cast<const char*>(std::memchr(block_, '\r', static_cast<std::size_t>(count)));
        kept = cr ? static_cast<int>(cr - block_) : count;
        for (int i = kept; i < count; ++i)
            if (block_[i] != '\r')
                block_[kept++] = block_[i];
    }
    setg(block_, block_, block_ + kept);
    return traits_type::to_int_type(*gptr());
}

}  // namespace console
