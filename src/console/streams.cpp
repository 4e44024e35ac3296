#include "streams.h"

#include <iostream>
#include <unistd.h>

#include "number_reader.h"
#include "stdin_buffer.h"

namespace console {

namespace {
std::streambuf* library_input;
}

void setup_streams()
{
    // cin reads descriptor 0 as text and numbers by the system's rules.
    static stdin_buffer input(0);
    library_input = std::cin.rdbuf(&input);
    std::cin.imbue(entry_locale());
    std::cin.tie(&std::cout);
    // Asked once: on a terminal every insertion is visible at once.
    if (::isatty(1))
        std::cout.setf(std::ios_base::unitbuf);
}

void finish_streams()
{
    std::cout.flush();
    // cin's buffer and facet end with the run: leave cin as it was before.
    std::cin.imbue(std::locale::classic());
    std::cin.rdbuf(library_input);
}

}  // namespace console
