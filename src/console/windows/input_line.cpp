// Standard input as the console in line mode, for dropping the rest of the
// entry line (descriptor_io.h).
#include <windows.h>

#include "console/descriptor_io.h"

namespace console {

bool input_in_line_mode(line_ends&)
{
    // Enter ends a console line: LF, after the CR it types.
    DWORD mode;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) && (mode & ENABLE_LINE_INPUT);
}

int read_input_now(char* buffer, int size)
{
    // The line was ended before its first part came, so its rest up to the
    // line feed is there already: this read does not wait.
    return read_descriptor(0, buffer, size);
}

}  // namespace console
