#pragma once

#include <streambuf>

namespace console {

// Standard input read as text: blocking reads of at most 512 bytes from a
// descriptor, every CR removed wherever it stands, and a byte 0x1A ending the
// input for good. The terminal's line editing and echo are left as they are.
class stdin_buffer : public std::streambuf {
public:
    static constexpr int block_size = 512;

    explicit stdin_buffer(int fd);

    // The block's bytes not yet consumed, for a scan that looks at many at
    // a time; it hands back how far it got with `consume`.
    const char* unread_begin() const { return gptr(); }
    const char* unread_end() const { return egptr(); }
    void consume(const char* to) { gbump(static_cast<int>(to - gptr())); }

protected:
    int_type underflow() override;

private:
    int fd_;
    bool ended_ = false;  // a 0x1A was read: no later read asks the platform
    char block_[block_size];
};

}  // namespace console
