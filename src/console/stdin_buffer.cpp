#include "console/stdin_buffer.h"

#include <cstring>

#include "console/descriptor_io.h"

namespace console {

namespace {

// The last byte of the last read of standard input when that read filled
// what it asked for, and so may have stopped inside a line; else -1.
int open_line_end = -1;

void note_input_read(const char* data, int asked, int got)
{
    open_line_end = got > 0 && got == asked ? static_cast<unsigned char>(data[got - 1]) : -1;
}

}  // namespace

void drop_rest_of_entry_line()
{
    line_ends ends;
    if (open_line_end < 0 || !input_in_line_mode(ends))
        return;
    // A read shorter than asked for took the line to its end (a line ended
    // by the end-of-input key ends short, without the key); a full one that
    // stops at a line's end did too. Only a full read that stopped inside
    // the line leaves a rest. Each read notes its own end, as the entry's
    // did; one that finds nothing there ends the line.
    char rest[stdin_buffer::block_size];
    while (open_line_end >= 0 && !ends.has(open_line_end))
        note_input_read(rest, sizeof rest, read_input_now(rest, sizeof rest));
    open_line_end = -1;
}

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
        if (fd_ == 0)
            note_input_read(block_, block_size, count);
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
