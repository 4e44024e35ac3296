#include "control_guard.h"

namespace console {

namespace {

HANDLE guarded_channel = INVALID_HANDLE_VALUE;
DWORD guarded_mode = 0;
bool installed = false;

// The console calls this on a thread of its own. FALSE hands the event on
// to the next handler, in the end the default one, which ends the process
// as it would have.
BOOL WINAPI put_back_mode(DWORD)
{
    ::SetConsoleMode(guarded_channel, guarded_mode);
    return FALSE;
}

}  // namespace

void guard_control_events(HANDLE channel, DWORD saved)
{
    guarded_channel = channel;
    guarded_mode = saved;
    installed = ::SetConsoleCtrlHandler(put_back_mode, TRUE) != 0;
}

void unguard_control_events()
{
    if (installed)
        ::SetConsoleCtrlHandler(put_back_mode, FALSE);
    installed = false;
}

}  // namespace console
