// The entry as a run makes it: ftoc's standard input buffer on a
// descriptor, a stream over it with the entry's locale, and one extraction,
// over a real pipe.
#pragma once

#include <ios>
#include <istream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#include "console/entry/number_reader.h"
#include "console/stdin_buffer.h"
#include "write_all.h"

namespace support {

// A pipe holding the given bytes (fewer than it can hold), its writing end
// open until close_writer.
class pipe_input {
public:
    explicit pipe_input(const std::string& bytes = "")
    {
        if (::pipe(fds_) != 0)
            throw std::runtime_error("pipe failed");
        if (!write(bytes))
            throw std::runtime_error("write to pipe failed");
    }
    ~pipe_input()
    {
        close_writer();
        ::close(fds_[0]);
    }
    pipe_input(const pipe_input&) = delete;
    pipe_input& operator=(const pipe_input&) = delete;

    int reader() const { return fds_[0]; }
    bool write(const std::string& bytes) { return write_all(fds_[1], bytes); }
    void close_writer()
    {
        if (fds_[1] >= 0)
            ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2];
};

// Standard input as cin has it in a run: ftoc's buffer (or one derived
// from it) on fd, and a stream over it with the entry's locale.
template <typename Buffer = console::stdin_buffer>
struct basic_entry_stream {
    explicit basic_entry_stream(int fd) : buffer(fd), in(&buffer) { in.imbue(console::entry_locale()); }
    // Everything the buffer still gives, to the end of input.
    std::string rest() { return std::string(std::istreambuf_iterator<char>(&buffer), {}); }

    Buffer buffer;
    std::istream in;
};
using entry_stream = basic_entry_stream<>;

// A stream state as its bits' names ("good", or "fail eof " and so on), so
// that a failed comparison names the bits.
inline std::string state_name(std::ios_base::iostate s)
{
    if (s == std::ios_base::goodbit)
        return "good";
    std::string name;
    if (s & std::ios_base::failbit)
        name += "fail ";
    if (s & std::ios_base::eofbit)
        name += "eof ";
    if (s & std::ios_base::badbit)
        name += "bad ";
    return name;
}

// What one extraction leaves: the stream's state, and what stays unread.
struct extraction {
    std::ios_base::iostate state;
    std::string unread;
};

// One extraction into v from fd, then the rest to the end of input.
template <typename T>
extraction extract_entry(int fd, T& v)
{
    entry_stream s(fd);
    s.in >> v;
    return {s.in.rdstate(), s.rest()};
}

// How the bytes reach the pipe.
enum class pipe_feed {
    // All of them, and the writer closed, before the first read: each read
    // is then a whole block and the boundaries fall where the caller puts
    // them. They must be fewer than a pipe holds.
    before_reading,
    // From a writer beside the reader, so that they may be more than a
    // pipe holds.
    beside_reading,
};

// One extraction into v from the bytes over a pipe.
template <typename T>
extraction extract_from_pipe(const std::string& bytes, T& v, pipe_feed feed)
{
    if (feed == pipe_feed::before_reading) {
        pipe_input pipe(bytes);
        pipe.close_writer();
        return extract_entry(pipe.reader(), v);
    }
    pipe_input pipe;
    std::thread writer([&] {
        pipe.write(bytes);
        pipe.close_writer();
    });
    extraction e = extract_entry(pipe.reader(), v);
    writer.join();
    return e;
}

}  // namespace support
