#include "console/stdout_buffer.h"

#include <cstring>

#include "console/descriptor_io.h"

namespace console {

// Every character goes through here: there is no put area, so that no line
// feed can reach the buffer untranslated.
bool stdout_buffer::put(char c)
{
    // A line break is held whole, never split across two writes.
    const std::size_t room = c == '\n' ? 2 : 1;
    if (capacity - held_ < room && !write_out())
        return false;
    if (c == '\n')
        text_[held_++] = '\r';
    text_[held_++] = c;
    return true;
}

bool stdout_buffer::write_out()
{
    std::size_t done = 0;
    while (done < held_) {
        const long n = write_descriptor(fd_, text_ + done, held_ - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            // What was not written stays, for the next write-out.
            write_failed_ = true;
            std::memmove(text_, text_ + done, held_ - done);
            held_ -= done;
            return false;
        }
    }
    held_ = 0;
    return true;
}

auto stdout_buffer::overflow(int_type c) -> int_type
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    return put(traits_type::to_char_type(c)) ? c : traits_type::eof();
}

std::streamsize stdout_buffer::xsputn(const char* s, std::streamsize n)
{
    for (std::streamsize i = 0; i < n; ++i)
        if (!put(s[i]))
            return i;
    return n;
}

int stdout_buffer::sync()
{
    return write_out() ? 0 : -1;
}

}  // namespace console
