#pragma once

// The standard streams as ftoc uses them: cin on descriptor 0, cout
// on descriptor 1, cin tied to cout.
namespace console {

void setup_streams();

// The normal end of the run: writes out what cout holds, once. False when
// any write of standard output failed during the run, this one included.
bool finish_streams();

}  // namespace console
