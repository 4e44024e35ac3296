// Key presses from the terminal's bytes.
#include <cstring>

#include "console/keys/key_channel.h"
#include "console/keys/key_decoder.h"
#include "console/posix/terminal_channel.h"
#include "console/posix/timed_read.h"

namespace console {

namespace {
// Bytes read but not yet decided: the start of the next press.
unsigned char bytes[longest_press];
std::size_t count = 0;
}  // namespace

// Bytes are read one at a time and only while the decoder asks for them,
// so that a press's bytes are consumed together and nothing after it is
// taken from the terminal's next reader.
bool next_press(key_press& press)
{
    bool more_may_come = true;
    for (;;) {
        const decoded d = decode_key(bytes, count, more_may_come);
        if (d.kind == decoded::need_more) {
            // Between presses the wait has no end; inside one, the rest of
            // it comes at once or not at all.
            const int byte = read_byte(terminal_channel(), count == 0 ? -1 : escape_wait_ms);
            if (byte == no_byte)
                more_may_come = false;
            else if (byte < 0)
                return false;
            else
                bytes[count++] = static_cast<unsigned char>(byte);
            continue;
        }
        count -= d.consumed;
        std::memmove(bytes, bytes + d.consumed, count);
        more_may_come = true;
        if (d.kind == decoded::press) {
            press = d.pressed;
            return true;
        }
    }
}

}  // namespace console
