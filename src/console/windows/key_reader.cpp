// Key presses from the console's input records, one record at a time.
#include "console/keys/key_channel.h"
#include "console/keys/key_event.h"
#include "console/windows/console_channel.h"

namespace console {

bool next_press(key_press& press)
{
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        // Blocks while the queue is empty; records typed ahead come first.
        if (!::ReadConsoleInputA(console_channel(), &record, 1, &read) || read != 1)
            return false;
        // Mouse, window-size, focus and menu records are no presses.
        if (record.EventType != KEY_EVENT)
            continue;
        const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
        const key_event event{k.bKeyDown != 0, k.wVirtualKeyCode, k.dwControlKeyState,
                              static_cast<unsigned char>(k.uChar.AsciiChar)};
        if (press_from_event(event, press))
            return true;
    }
}

}  // namespace console
