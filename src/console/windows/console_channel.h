// The key channel on Windows: the console's input, "CONIN$".
#pragma once

#include <windows.h>

namespace console {

// The console input's handle, or INVALID_HANDLE_VALUE when the process
// has no console.
HANDLE console_channel();

}  // namespace console
