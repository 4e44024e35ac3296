// While the console is raw, an event that ends the run from outside
// (Ctrl+Break, an interrupt sent by another process, the console closed,
// logoff, shutdown) puts the saved mode back first.
#pragma once

#include <windows.h>

namespace console {

// From now on those events put `saved` back on `channel` and then end the
// process by their default handling.
void guard_control_events(HANDLE channel, DWORD saved);

// The events' handling as it was before guard_control_events.
void unguard_control_events();

}  // namespace console
