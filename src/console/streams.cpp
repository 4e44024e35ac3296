#include "streams.h"

#include <iostream>
#include <unistd.h>

namespace console {

void setup_streams()
{
    std::cin.tie(&std::cout);
    // Asked once: on a terminal every insertion is visible at once.
    if (::isatty(1))
        std::cout.setf(std::ios_base::unitbuf);
}

void finish_streams()
{
    std::cout.flush();
}

}  // namespace console
