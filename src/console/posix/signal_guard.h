// While the terminal is raw, a signal that ends the run from outside puts
// the saved mode back first.
#pragma once

#include <termios.h>

namespace console {

// From now on the signals guarded put `saved` back on `fd` before they end
// the process as they would have. Both must outlive unguard_signals.
void guard_signals(int fd, const termios& saved);

// The signals' actions as they were before guard_signals.
void unguard_signals();

}  // namespace console
