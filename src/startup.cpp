// Start-up and the normal end of the run, around main.
#include <iostream>  // the standard streams exist before the run below

#include "console/key_channel.h"
#include "console/streams.h"
#include "fp_environment.h"

namespace {

struct run {
    run()
    {
        set_fp_environment();
        console::open_key_channel();
        console::setup_streams();
    }

    // After main returns: what cout holds is written out, then the key
    // channel closes.
    ~run()
    {
        console::finish_streams();
        console::close_key_channel();
    }
};

const run the_run;

}  // namespace
