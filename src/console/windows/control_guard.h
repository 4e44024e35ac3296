// While the console is raw, an event that ends the run from outside
// (Ctrl+Break, an interrupt sent by another process, the console closed)
// puts the saved mode back first, then writes out the output held for a
// file or a pipe (held_output), once, whichever thread gets there first.
#pragma once

#include <windows.h>

namespace console {

// From now on those events put `saved` back on `channel`, write out the
// output held now and then end the process by their default handling.
void guard_control_events(HANDLE channel, DWORD saved);

// Writes out the held output, unless an event's handler has it already,
// then puts the events' handling back as it was before
// guard_control_events: an event at any moment of the end finds the
// output written or being written, once.
void unguard_control_events();

}  // namespace console
