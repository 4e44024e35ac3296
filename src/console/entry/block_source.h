// What the entry's scan needs of a stream buffer to work in its block
// directly: the bytes not yet consumed, a way to hand back how far it got,
// and the next block. A buffer that offers this derives from it, so that
// the entry finds it by a cast down from the stream's buffer, cheaper than
// one across to a second base; the entry knows no buffer type.
#pragma once

#include <streambuf>

namespace console {

class block_source : public std::streambuf {
public:
    // The block's bytes not yet consumed, for a scan that looks at many at
    // a time; it hands back how far it got with `consume`.
    virtual const char* unread_begin() const = 0;
    virtual const char* unread_end() const = 0;
    virtual void consume(const char* to) = 0;

    // Once the block is used up: the next one. False at end of input.
    virtual bool next_block() = 0;
};

}  // namespace console
