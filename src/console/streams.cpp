#include "console/streams.h"

#include <iostream>
#include <locale>

#include "console/descriptor_io.h"
#include "console/display/number_writer.h"
#include "console/entry/number_reader.h"
#include "console/stdin_buffer.h"
#include "console/stdout_buffer.h"

namespace console {

namespace {
std::streambuf* library_input;
std::streambuf* saved_cout_buffer = nullptr;
stdout_buffer* output = nullptr;
}  // namespace

void setup_streams()
{
    // cin reads descriptor 0 as text and numbers by the entry's rules.
    static stdin_buffer input(0);
    library_input = std::cin.rdbuf(&input);
    std::cin.imbue(entry_locale());

    prepare_descriptors();
    static stdout_buffer out(1);
    output = &out;
    out.register_held();
    saved_cout_buffer = std::cout.rdbuf(&out);
    // The locale owns the facet, so it lasts as long as cout's locale does.
    std::cout.imbue(std::locale(std::cout.getloc(), new number_writer));
    std::cout.flags(std::ios_base::dec | std::ios_base::skipws);  // general notation
    std::cout.precision(6);
    // The width is 0 as cout starts, and the number writer spends any
    // width without padding: nothing here needs to set it.

    std::cin.tie(&std::cout);
    // Asked once: on a terminal every insertion is visible at once;
    // otherwise text is held until a read, a full buffer or the end.
    if (is_console(1))
        std::cout.setf(std::ios_base::unitbuf);
}

bool finish_streams()
{
    if (saved_cout_buffer == nullptr)
        return true;
    registered_output = {};
    // Straight to the buffer, since a failed stream's flush would not reach
    // it: held text gets its last try here. Then cout is given back the
    // library's own buffer: the library flushes cout once more as the
    // process ends, after the buffer here, a static, is destroyed.
    std::cout.rdbuf()->pubsync();
    std::cout.rdbuf(saved_cout_buffer);
    saved_cout_buffer = nullptr;
    // cin's buffer and facet end with the run: leave cin as it was before.
    std::cin.imbue(std::locale::classic());
    std::cin.rdbuf(library_input);
    return !output->write_failed();
}

}  // namespace console
