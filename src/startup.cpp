// Start-up and the normal end of the run, around main.
#include <cstdlib>
#include <iostream>  // the standard streams exist before the run below

#include "console/keys/key_channel.h"
#include "console/streams.h"
#include "extended/fp_environment.h"

namespace {

struct setup_and_end_of_run {
    setup_and_end_of_run()
    {
        set_fp_environment();
        console::open_key_channel();
        console::setup_streams();
    }

    // After main returns: what cout holds is written out, then the key
    // channel closes. Output that could not all be written ends the run
    // with 2, whatever the entry gave: a script must not take a lost result
    // for a result.
    ~setup_and_end_of_run()
    {
        const bool written = console::finish_streams();
        console::close_key_channel();
        if (!written)
            std::_Exit(2);
    }
};

// Built before main, destroyed after it returns.
const setup_and_end_of_run around_main;

}  // namespace
