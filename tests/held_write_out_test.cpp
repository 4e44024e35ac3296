// The one rule by which every platform's guard of the key wait writes out
// the held output: the bytes held when the guard went up, in order, until
// they are out or the platform's write gives up, which marks the output
// failed, and never a second time, by the guard, by a second write-out that
// cuts in between two writes (a signal's), or by the normal end of the run.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console/descriptor_io.h"
#include "console/held_write_out.h"

namespace {

// How many bytes each further write takes; past the script, all of them.
// cut_in takes none, and first has a second write-out of the same guard
// run, as a signal's handler would between two writes.
constexpr long cut_in = -100;
std::vector<long> takes;
std::size_t next_take = 0;
std::string written;
int written_to = -1;
console::held_write_out* guard_in_use = nullptr;

long scripted_write(int fd, const char* data, std::size_t size)
{
    written_to = fd;
    long take = next_take < takes.size() ? takes[next_take++] : static_cast<long>(size);
    if (take == cut_in) {
        guard_in_use->write_out(scripted_write);
        return 0;
    }
    if (take > static_cast<long>(size))
        take = static_cast<long>(size);
    if (take > 0)
        written.append(data, static_cast<std::size_t>(take));
    return take;
}

}  // namespace

TEST(HeldWriteOut, TheBytesHeldAtTheStartGoOutOnce)
{
    const std::string text = "\r\nTemperatura em celsius:\t37.7778";
    const struct {
        int line;
        std::vector<long> takes;
        std::string expected;
    } rows[] = {
        {__LINE__, {}, text},
        {__LINE__, {4, 1}, text},
        // None could go yet: tried again.
        {__LINE__, {4, 0, 0, 3}, text},
        {__LINE__, {4, cut_in}, text},
        {__LINE__, {cut_in, 5, cut_in}, text},
        // Given up after part: the rest is not tried again.
        {__LINE__, {4, -1}, text.substr(0, 4)},
        {__LINE__, {-1}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        // Past the held bytes the buffer holds more that must not go out.
        const std::string block = text + "####";
        std::size_t count = text.size();
        bool failed = false;
        console::registered_output = {7, block.data(), &count, &failed};
        console::held_write_out guard;
        guard.take();
        guard_in_use = &guard;
        takes = r.takes;
        next_take = 0;
        written.clear();
        written_to = -1;
        guard.write_out(scripted_write);
        EXPECT_EQ(written, r.expected);
        EXPECT_EQ(written_to, 7);
        EXPECT_EQ(count, 0u) << "the normal end would write them again";
        EXPECT_EQ(failed, written != text);
        guard.write_out(scripted_write);
        EXPECT_EQ(written, r.expected) << "a second write-out";
    }
    console::registered_output = {};
}
