#pragma once

// Waits for one key press on the console keyboard (the terminal, or the
// Windows console's input), without echo and without Enter, and returns its
// code: 0 for a two-code key, whose second code the next call returns at
// once. -1 at once when there is no console to read, or when it fails.
int getch();
