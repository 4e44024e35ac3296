#include "getch.h"

#include <cstring>

#include "key_decoder.h"
#include "key_table.h"
#include "terminal.h"

namespace {

// Reads presses until one has a code. Bytes are read one at a time and only
// while the decoder asks for them, so that a press's bytes are consumed
// together and nothing after it is taken from the terminal's next reader.
int read_key()
{
    unsigned char bytes[console::longest_press];
    std::size_t count = 0;
    bool more_may_come = true;
    for (;;) {
        const console::decoded d = console::decode_key(bytes, count, more_may_come);
        if (d.kind == console::decoded::need_more) {
            // Between presses the wait has no end; inside one, the rest of
            // it comes at once or not at all.
            const int byte = console::read_byte(count == 0 ? -1 : console::escape_wait_ms);
            if (byte == console::no_byte)
                more_may_come = false;
            else if (byte < 0)
                return -1;
            else
                bytes[count++] = static_cast<unsigned char>(byte);
            continue;
        }
        count -= d.consumed;
        std::memmove(bytes, bytes + d.consumed, count);
        more_may_come = true;
        if (d.kind == console::decoded::press) {
            const std::int16_t code = console::code_for(d.key, d.col, d.character);
            if (code != console::no_code)
                return console::take_code(code);
        }
    }
}

}  // namespace

int getch()
{
    // The second code of a two-code key needs no terminal.
    if (console::pending_second_code != -1) {
        const int code = console::pending_second_code;
        console::pending_second_code = -1;
        return code;
    }
    // No terminal, or one that refuses raw mode: no wait.
    if (!console::save_mode() || !console::enter_raw_mode())
        return -1;
    const int result = read_key();
    // A key taken counts for nothing if the terminal stays raw.
    if (!console::restore_mode())
        return -1;
    return result;
}
