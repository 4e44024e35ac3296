#include "getch.h"

#include "descriptor_io.h"
#include "key_channel.h"
#include "key_table.h"

namespace {

// Takes presses until one has a code; -1 when the channel fails first.
int read_key()
{
    for (console::key_press press; console::next_press(press);) {
        const std::int16_t code = console::code_for(press.key, press.col, press.character);
        if (code != console::no_code)
            return console::take_code(code);
    }
    return -1;
}

}  // namespace

int getch()
{
    // The second code of a two-code key needs no console.
    if (console::pending_second_code != -1) {
        const int code = console::pending_second_code;
        console::pending_second_code = -1;
        return code;
    }
    console::drop_rest_of_entry_line();
    // No console, or one that refuses raw mode: no wait.
    if (!console::save_mode() || !console::enter_raw_mode())
        return -1;
    const int result = read_key();
    // A key taken counts for nothing if the console stays raw.
    if (!console::restore_mode())
        return -1;
    return result;
}
