// What a guard of the key wait does with the held output (held_output)
// when the wait ends, whether something from outside ends the run or the
// wait ends by itself: one rule on every platform.
#pragma once

#include <cstddef>

#include "console/descriptor_io.h"

namespace console {

class held_write_out {
public:
    // A reader that has stopped, or a pipe that stays full, gets about this
    // long once a signal has ended the run, then the bytes are given up:
    // the run must end.
    static constexpr int patience_ms = 1000;

    // As the guard goes up: a copy of the registration and of its count.
    // Nothing changes the bytes while the wait goes on, so the copy stays
    // exact; their line feeds already carry their CRs.
    void take();

    // The bytes become the guard's: the registration's count goes to 0
    // before the first write, so that the normal end of the run repeats
    // none of them. Then write_some, the platform's write of some of them
    // (the count written; 0 when none could go yet and it is to be called
    // again; less than 0 to give up the rest), writes them in order until
    // all are out or it gives up, which marks the output failed. What is
    // out is noted here after every write, so that a second write-out that
    // starts while the first one waits between two writes (a signal's)
    // goes on where that one stopped, and no byte goes out twice.
    // Async-signal-safe when write_some is.
    void write_out(long (*write_some)(int fd, const char* data, std::size_t size));

private:
    held_output held_;
    const char* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace console
