// What a guard of the key wait does with the held output (held_output)
// when something from outside ends the run: one rule on every platform.
#pragma once

#include <cstddef>

#include "console/descriptor_io.h"

namespace console {

class held_write_out {
public:
    // A reader that has stopped, or a pipe that stays full, gets about this
    // long, then the bytes are given up: the run must end.
    static constexpr int patience_ms = 1000;

    // As the guard goes up: a copy of the registration and of its count.
    // Nothing changes the bytes while the wait goes on, so the copy stays
    // exact; their line feeds already carry their CRs.
    void take();

    // The bytes become the guard's: its copy's count and the
    // registration's go to 0 before the first write, so that no later
    // writer, the normal end of the run or this guard, repeats any of
    // them, whether they all go out or a write cut off at the patience
    // leaves some behind. Then write_some, the platform's write of some of
    // them (the count written, 0 or less to give up the rest), writes them
    // in order until all are out or it gives up. Async-signal-safe when
    // write_some is.
    void write_out(long (*write_some)(int fd, const char* data, std::size_t size));

private:
    held_output held_;
    std::size_t count_ = 0;
};

}  // namespace console
