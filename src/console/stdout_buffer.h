#pragma once

#include <cstddef>
#include <streambuf>

#include "console/descriptor_io.h"

namespace console {

// Standard output as ftoc writes it: text is held in a fixed buffer
// and written to the descriptor in one write of all that is held, when the
// stream is synced (a flush, the tie, the end of the run) or when the
// buffer is full and more text comes. Every line feed is written as
// carriage return plus line feed, whatever the descriptor leads to.
//
// A write that fails leaves the unwritten text held, to be tried again at
// the next write-out; the failure shows only as a failed sync or a
// rejected character, which fails the stream above, and in
// write_failed(), which stays true for the rest of the buffer's life: text
// once refused may be written later, but what the failed stream dropped
// meanwhile is lost. The destructor writes nothing: the owner's last
// pubsync is the last try.
class stdout_buffer : public std::streambuf {
public:
    static constexpr std::size_t capacity = 512;

    explicit stdout_buffer(int fd) : fd_(fd) {}
    stdout_buffer(const stdout_buffer&) = delete;
    stdout_buffer& operator=(const stdout_buffer&) = delete;

    bool write_failed() const { return write_failed_; }

    // Makes the held text known to the key wait's guard (held_output),
    // which writes it out as the wait ends; a write of it that fails counts
    // as the buffer's own. The buffer must outlive the registration.
    void register_held() { registered_output = {fd_, text_, &held_, &write_failed_}; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool put(char c);
    bool write_out();

    int fd_;
    std::size_t held_ = 0;
    bool write_failed_ = false;
    char text_[capacity];
};

}  // namespace console
