#pragma once

// Waits for one key press on the terminal and returns its code, or -1 at
// once when there is no terminal to read.
int getch();
