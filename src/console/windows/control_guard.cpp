#include "console/windows/control_guard.h"

#include "console/descriptor_io.h"
#include "console/held_write_out.h"

namespace console {

namespace {

HANDLE guarded_channel = INVALID_HANDLE_VALUE;
DWORD guarded_mode = 0;
bool installed = false;

// The output held when the guard went up.
held_write_out held;

// The held output goes out once: written by the handler when an event ends
// the run at the wait, or by the main thread as it leaves the wait first,
// before the handler comes down. Whoever sets `claimed` first owns it.
volatile LONG claimed = 0;
volatile LONG handler_done = 0;

constexpr DWORD patience_ms = held_write_out::patience_ms;

DWORD WINAPI write_held_output(void*)
{
    held.write_out(write_descriptor);
    return 0;
}

// The console calls this on a thread of its own. The held output is
// claimed first: a handler that loses it to the main thread, which has
// left the wait and put the mode back, touches nothing, since the channel
// may be closed by now. The winner puts the mode back before it writes, so
// that a slow write cannot keep it raw. FALSE hands the event on to the
// next handler, in the end the default one, which ends the process as it
// would have.
BOOL WINAPI put_back_mode(DWORD)
{
    if (::InterlockedExchange(&claimed, 1) != 0) {
        // The main thread writes the held output and ends the run normally;
        // the process ends with it, this thread too. A write that blocks
        // keeps it no longer than the patience.
        ::Sleep(2 * patience_ms);
        return FALSE;
    }
    ::SetConsoleMode(guarded_channel, guarded_mode);
    // On a thread of its own, so that a write that blocks is cut off when
    // the default handling ends the process.
    const HANDLE writer = ::CreateThread(nullptr, 0, write_held_output, nullptr, 0, nullptr);
    if (writer) {
        ::WaitForSingleObject(writer, patience_ms);
        ::CloseHandle(writer);
    }
    ::InterlockedExchange(&handler_done, 1);
    return FALSE;
}

}  // namespace

void guard_control_events(HANDLE channel, DWORD saved)
{
    guarded_channel = channel;
    guarded_mode = saved;
    held.take();
    claimed = 0;
    handler_done = 0;
    installed = ::SetConsoleCtrlHandler(put_back_mode, TRUE) != 0;
}

void unguard_control_events()
{
    if (!installed)
        return;
    if (::InterlockedExchange(&claimed, 1) != 0) {
        // An event came as the wait ended and its handler has the held
        // output, which the normal end will not repeat: the event's default
        // handling ends the process once it is out.
        for (DWORD waited = 0; !handler_done && waited < 2 * patience_ms; waited += 10)
            ::Sleep(10);
    } else {
        // Written while the handler is still up: an event from now on finds
        // the output claimed and lets the run end once it is out, and
        // cannot end it with the result still held.
        held.write_out(write_descriptor);
    }
    ::SetConsoleCtrlHandler(put_back_mode, FALSE);
    installed = false;
}

}  // namespace console
