// Terminal input bytes to key presses: a terminal sends characters and
// escape sequences, not keys, so the bytes of one press are read back to
// the key and the modifier that sent them. No terminal here: bytes in,
// press out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/keys/key_table.h"

namespace console {

// How long an Esc waits for the rest of a sequence before it counts as
// the Esc key. A sequence arrives in one piece even over a network or
// through a multiplexer that holds Esc back a little; a person cannot type
// the next key this fast.
constexpr int escape_wait_ms = 50;

// No press is longer, the keyboard protocol's reports with their
// alternate codes and text included; a longer run of sequence bytes is
// skipped as garbage.
constexpr std::size_t longest_press = 64;

struct decoded {
    enum kind_t {
        need_more,  // the bytes so far begin a press that is not complete
        press,      // a press of `key` with the modifiers of `col`
        skip,       // bytes that are no key press of the table's: drop them
    };
    kind_t kind = need_more;
    // Bytes that belong to the press or to the skipped sequence, from the
    // start; the rest belongs to later presses.
    std::size_t consumed = 0;
    // A press: its character is the one typed when that decides the code
    // rather than the key table (a character that no key of the table
    // types, or a letter alone that Caps Lock made a capital).
    key_press pressed;
};

// Decodes the press at the start of `bytes`. `more_may_come` is false once
// the Esc wait has passed with no further byte: then the bytes at hand are
// decided, and the result is need_more only when there are none. Only the
// first longest_press bytes are looked at: a larger count is decided as
// that many would be, so the result is then never need_more and never
// consumes more than longest_press, and the work is bounded for any count.
decoded decode_key(const unsigned char* bytes, std::size_t count, bool more_may_come);

}  // namespace console
