#pragma once

// The key channel: the process's controlling terminal, independent of
// standard input.
namespace console {

void open_terminal();
void close_terminal();

// The channel's descriptor, or -1 when the process has no terminal.
int terminal_fd();

}  // namespace console
