#pragma once

#include <streambuf>

#include "console/entry/block_source.h"

namespace console {

// Standard input read as text: blocking reads of at most 512 bytes from a
// descriptor, every CR removed wherever it stands, and a byte 0x1A ending the
// input for good. The terminal's line editing and echo are left as they are.
// The entry's scan works in its block, through block_source.
class stdin_buffer : public block_source {
public:
    static constexpr int block_size = 512;

    explicit stdin_buffer(int fd);

    const char* unread_begin() const override { return gptr(); }
    const char* unread_end() const override { return egptr(); }
    void consume(const char* to) override { gbump(static_cast<int>(to - gptr())); }
    bool next_block() override { return sgetc() != traits_type::eof(); }

protected:
    int_type underflow() override;

private:
    int fd_;
    bool ended_ = false;  // a 0x1A was read: no later read asks the platform
    char block_[block_size];
};

}  // namespace console
