#include "console/keys/getch.h"

#include "console/descriptor_io.h"
#include "console/keys/key_channel.h"
#include "console/keys/key_table.h"

namespace console {

// A cell without a code is -1, the first code for none.
static_assert(no_code == -1, "no code is the first code -1");

key_codes codes_for(const key_press& press)
{
    const std::int16_t cell = cell_for(press);
    if (cell >= byte_values)
        return {0, cell - byte_values};
    return {cell, -1};
}

}  // namespace console

namespace {

// The second code of the last two-code key, until the next call takes it;
// -1 when there is none.
int pending_second_code = -1;

// Takes presses until one has a code; -1 when the channel fails first.
int read_key()
{
    for (console::key_press press; console::next_press(press);) {
        const console::key_codes codes = console::codes_for(press);
        if (codes.first != -1) {
            pending_second_code = codes.second;
            return codes.first;
        }
    }
    return -1;
}

}  // namespace

int getch()
{
    // The second code of a two-code key needs no console.
    if (pending_second_code != -1) {
        const int code = pending_second_code;
        pending_second_code = -1;
        return code;
    }
    // The mode is saved, and the run guarded, before the rest of the entry
    // line is dropped: from the start of the wait, a run ended from outside
    // still writes out the held result.
    const bool has_console = console::save_mode();
    console::drop_rest_of_entry_line();
    // No console, or one that refuses raw mode: no wait.
    if (!has_console || !console::enter_raw_mode())
        return -1;
    const int result = read_key();
    // A key taken counts for nothing if the console stays raw.
    if (!console::restore_mode())
        return -1;
    return result;
}
