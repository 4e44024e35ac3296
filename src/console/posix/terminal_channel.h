// The key channel on POSIX: the process's controlling terminal.
#pragma once

namespace console {

// The terminal's descriptor, or -1 when the process has none.
int terminal_channel();

}  // namespace console
