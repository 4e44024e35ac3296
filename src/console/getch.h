#pragma once

// Waits for one key press on the terminal, without echo and without Enter,
// and returns its code: 0 for a two-code key, whose second code the next
// call returns at once. -1 at once when there is no terminal to read, or
// when the terminal fails.
int getch();
