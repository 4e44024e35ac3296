#include "input_line.h"

#include <windows.h>

#include "console/descriptor_io.h"
#include "console/key_channel.h"

namespace console {

namespace {

// The last byte of the last read of standard input when that read filled
// what it asked for, and so may have stopped inside a line; else -1.
int open_line_end = -1;

}  // namespace

void note_input_read(const char* data, int asked, long got)
{
    open_line_end = got > 0 && got == asked ? static_cast<unsigned char>(data[got - 1]) : -1;
}

void drop_rest_of_entry_line()
{
    DWORD mode;
    if (open_line_end < 0 || !::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) ||
        !(mode & ENABLE_LINE_INPUT))
        return;
    // The line was ended before its first part came, so its rest up to the
    // line feed is there already: these reads do not wait. Each notes its
    // own end, as the entry's did.
    char rest[512];
    while (open_line_end >= 0 && open_line_end != '\n')
        read_descriptor(0, rest, sizeof rest);
    open_line_end = -1;
}

}  // namespace console
