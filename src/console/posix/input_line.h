// The entry's line on a terminal. A terminal in line mode hands over one
// line per read, but no more of it than the read asks for: an entry line
// longer than one block leaves its rest in the terminal, where the key
// wait, and after the run the shell, would read it as typed keys.
#pragma once

namespace console {

// Every read of standard input reports here what it asked for and what it
// got.
void note_input_read(const char* data, int asked, long got);

// drop_rest_of_entry_line (key_channel.h) is here too: when standard input
// is a terminal in line mode and its last read ended inside a line, it
// reads and drops the rest of that line, never waiting. A line already
// ended by the end-of-input key has no rest, and the keys typed after the
// line stay for the key wait.

}  // namespace console
