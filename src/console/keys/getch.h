#pragma once

#include "console/keys/key_table.h"

// Waits for one key press on the console keyboard (the terminal, or the
// Windows console's input), without echo and without Enter, and returns its
// code: 0 for a two-code key, whose second code the next call returns at
// once. -1 at once when there is no console to read, or when it fails.
int getch();

namespace console {

// The codes that getch gives for one press, in the order it returns them.
struct key_codes {
    int first;   // -1: the press has no code, and the wait goes on
    int second;  // a two-code key's second code, for the next call; else -1
};

key_codes codes_for(const key_press& press);

}  // namespace console
