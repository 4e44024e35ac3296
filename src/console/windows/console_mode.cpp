// The key wait's raw mode on the console's input, and the mode put back
// after it.
#include "console/keys/key_channel.h"
#include "console/windows/console_channel.h"
#include "console/windows/control_guard.h"

namespace console {

namespace {

DWORD saved;

// Off in raw mode: a key counts the moment it goes down, nothing is
// echoed, Ctrl+C is the key 3, no mouse or window-size records arrive, and
// keys come as key records, not as terminal sequences. Every other flag
// stays as it was.
constexpr DWORD raw_off = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                          ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

}  // namespace

bool save_mode()
{
    const HANDLE h = console_channel();
    // A console can end a key wait only if its input has a mode and it has
    // a window to type into. A process started without a window, as build
    // agents and services start programs, is given a console whose input
    // opens and has a mode but never delivers a key; a wait there would
    // never end. Any window counts, a pseudo-console's too, whatever the
    // standard handles are.
    if (h == INVALID_HANDLE_VALUE || !::GetConsoleMode(h, &saved) || ::GetConsoleWindow() == nullptr)
        return false;
    // Guarded from the moment the wait has a mode to put back: an event
    // that ends the run at any moment of the wait still writes out the
    // held result.
    guard_control_events(h, saved);
    return true;
}

bool enter_raw_mode()
{
    const HANDLE h = console_channel();
    // The change leaves the input queue alone: a key typed ahead is still
    // there to end the wait at once.
    if (::SetConsoleMode(h, saved & ~raw_off))
        return true;
    unguard_control_events();
    return false;
}

bool restore_mode()
{
    const bool restored = ::SetConsoleMode(console_channel(), saved) != 0;
    unguard_control_events();
    return restored;
}

}  // namespace console
