// The bytes the entry's scan looks at, a window at a time. The scan reads
// the bytes in [next, end), moves next past each one that belongs to the
// number, and asks for the next window only once it has used this one up,
// so nothing is consumed that the scan did not take and nothing is backed
// up. A buffer that is a block_source, as ftoc's own input buffer is, lends
// the scan its whole block, which then runs as a tight loop over bytes; any
// other stream buffer is seen through the stream's iterators, one byte a
// window.
#pragma once

#include <iterator>

#include "console/entry/block_source.h"
#include "console/entry/byte_runs.h"

namespace console {

// A block source such as ftoc's standard input: each window is the rest of
// the block it holds.
class block_window {
public:
    explicit block_window(block_source& source)
        : next(source.unread_begin()), end(source.unread_end()), source_(source)
    {
    }
    block_window(const block_window&) = delete;
    block_window& operator=(const block_window&) = delete;

    const char* next;
    const char* end;

    // The next block, once this one is used up; false at end of input.
    bool refill()
    {
        source_.consume(next);
        if (!source_.next_block())
            return false;
        next = source_.unread_begin();
        end = source_.unread_end();
        return true;
    }

    // Hands back to the source how far the scan got.
    void finish() { source_.consume(next); }

private:
    block_source& source_;
};

// Any stream buffer, through the iterators the stream gives the facet:
// each window is the one byte under the iterator.
class iterator_window {
public:
    using iterator = std::istreambuf_iterator<char>;

    iterator_window(iterator in, iterator end) : in_(in), end_(end) {}
    iterator_window(const iterator_window&) = delete;
    iterator_window& operator=(const iterator_window&) = delete;

    const char* next = &byte_;
    const char* end = &byte_;

    bool refill()
    {
        if (held_)
            ++in_;  // the scan took the byte
        held_ = in_ != end_;
        if (!held_)
            return false;
        byte_ = *in_;
        next = &byte_;
        end = next + 1;
        return true;
    }

    // The iterator on the first byte the scan did not take.
    iterator finish()
    {
        if (held_ && next == end)
            ++in_;
        held_ = false;
        return in_;
    }

private:
    iterator in_;
    iterator end_;
    char byte_ = 0;
    bool held_ = false;  // byte_ is the byte under in_
};

// The scan's view of a window: one byte to look at, one to take, or a run
// of digits taken whole, a window at a time. End of input is asked for
// once: on a terminal a second read would wait for another end of input.
template <typename Window>
class scan_cursor {
public:
    static constexpr int end_of_input = -1;

    explicit scan_cursor(Window& window) : window_(window) {}

    // The next byte as an unsigned value, or end_of_input.
    int peek()
    {
        if (window_.next == window_.end && !refill())
            return end_of_input;
        return static_cast<unsigned char>(*window_.next);
    }

    // Takes the byte that peek has shown.
    void take() { ++window_.next; }

    // Takes every digit that follows, handing each run of them within a
    // window to `add` as [first, last). Whether there was any.
    template <typename Add>
    bool digits(Add add)
    {
        bool any = false;
        while (window_.next != window_.end || refill()) {
            const char* first = window_.next;
            const char* last = digits_end(first, window_.end);
            if (last == first)
                break;
            add(first, last);
            any = true;
            window_.next = last;
            if (last != window_.end)
                break;  // a byte that is no digit ends the run
        }
        return any;
    }

    // Whether end of input is what the scan met last.
    bool ended() const { return ended_; }

private:
    bool refill()
    {
        if (!ended_ && !window_.refill())
            ended_ = true;
        return !ended_;
    }

    Window& window_;
    bool ended_ = false;
};

}  // namespace console
