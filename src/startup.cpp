// Start-up and the normal end of the run, around main.
#include <iostream>  // the standard streams exist before the run below

#include "console/streams.h"
#include "console/terminal.h"
#include "fp_environment.h"

namespace {

struct run {
    run()
    {
        set_fp_environment();
        console::open_terminal();
        console::setup_streams();
    }

    // After main returns: what cout holds is written out, then the key
    // channel closes.
    ~run()
    {
        console::finish_streams();
        console::close_terminal();
    }
};

const run the_run;

}  // namespace
