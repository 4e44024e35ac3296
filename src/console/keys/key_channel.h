// The key wait's channel on the console keyboard, independent of standard
// input: the controlling terminal on POSIX, the console's input ("CONIN$")
// on Windows. Each platform's layer implements these; getch is built on
// them and knows no platform.
#pragma once

#include "console/keys/key_table.h"

namespace console {

// Start-up and the normal end of the run. A channel that cannot be opened
// is not reported: save_mode then fails, and the key wait with it.
void open_key_channel();
void close_key_channel();

// Remembers the channel's input mode as it is now; false when there is no
// channel or its mode cannot be read. From a true on until restore_mode, a
// run ended from outside puts the saved mode back first and writes out the
// output held for a file or a pipe; enter_raw_mode comes next.
bool save_mode();

// One key at a time: no line editing, no echo, no interrupt key (Ctrl+C is
// the key 3), nothing typed ahead thrown away. False, with the mode
// unchanged and put back as for restore_mode, when the channel refuses the
// change.
bool enter_raw_mode();

// Puts back exactly the saved mode.
bool restore_mode();

// Blocks until the next key press, whole: every part of it is consumed and
// nothing after it. False when the channel fails.
bool next_press(key_press& press);

}  // namespace console
