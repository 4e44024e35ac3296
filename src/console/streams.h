#pragma once

// The standard streams as ftoc uses them: cin on descriptor 0, cout
// on descriptor 1, cin tied to cout.
namespace console {

void setup_streams();

// The normal end of the run: writes out what cout holds, once.
void finish_streams();

}  // namespace console
