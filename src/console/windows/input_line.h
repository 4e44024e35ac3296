// The entry's line on the Windows console. A line read hands over the line
// only once Enter has ended it, but no more of it than the read asks for:
// an entry line longer than one block leaves its rest with the console,
// for whatever reads its input next.
#pragma once

namespace console {

// Every read of standard input reports here what it asked for and what it
// got.
void note_input_read(const char* data, int asked, long got);

}  // namespace console
