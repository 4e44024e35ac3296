// Standard output's buffer on a descriptor that takes only part of each
// write, or fails after part. The platform's write is replaced here, at
// link time, by a script of how much each call takes; the buffer itself
// is the one the program uses.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>

#include "console/descriptor_io.h"
#include "console/stdout_buffer.h"
#include "process.h"

using support::escaped;

namespace {

// How many bytes each further write takes: a count, all (-2), or -1 to fail.
constexpr long all = -2;
std::deque<long> script;
// Every byte that reached the descriptor, in order.
std::string delivered;
int calls = 0;

void plan(std::initializer_list<long> takes)
{
    script.assign(takes);
    delivered.clear();
    calls = 0;
}

}  // namespace

namespace console {

long write_descriptor(int, const char* data, std::size_t size)
{
    ++calls;
    long take = script.empty() ? all : script.front();
    if (!script.empty())
        script.pop_front();
    if (take == -1)
        return -1;
    if (take == all || static_cast<std::size_t>(take) > size)
        take = static_cast<long>(size);
    delivered.append(data, static_cast<std::size_t>(take));
    return take;
}

}  // namespace console

// Each write takes a part: the buffer goes on with the rest until all is
// written, every byte once and in order, and the sync succeeds.
TEST(StdoutPartialWrite, EveryByteArrivesOnceInOrder)
{
    const std::string text(300, 'x');
    const std::string line = "\nTemperatura em celsius:\t" + text + "37.7778";
    const std::string expected = "\r\nTemperatura em celsius:\t" + text + "37.7778";
    for (const auto& takes : {std::initializer_list<long>{1, 7, 100}, {1, 1, 1, 1}, {511}, {2, all}}) {
        console::stdout_buffer buffer(1);
        std::ostream out(&buffer);
        out << line;
        plan(takes);
        EXPECT_EQ(buffer.pubsync(), 0);
        EXPECT_EQ(escaped(delivered), escaped(expected));
        // Nothing is left held: the next sync writes nothing.
        plan({});
        EXPECT_EQ(buffer.pubsync(), 0);
        EXPECT_EQ(delivered, "");
        EXPECT_TRUE(out.good());
    }
}

// A write fails after part of the text went out: the sync fails, and the
// next write-out sends only what had not been delivered, followed by what
// came since.
TEST(StdoutPartialWrite, AFailureAfterPartOfTheText)
{
    const std::string text = std::string(200, 'a') + std::string(200, 'b');
    for (const auto& takes : {std::initializer_list<long>{100, -1}, {1, 1, -1}, {399, -1}, {-1}}) {
        console::stdout_buffer buffer(1);
        std::ostream out(&buffer);
        out << text;
        plan(takes);
        EXPECT_EQ(buffer.pubsync(), -1);
        const std::string first = delivered;
        plan({});
        buffer.sputn("\nend", 4);
        EXPECT_EQ(buffer.pubsync(), 0);
        EXPECT_EQ(escaped(first + delivered), escaped(text + "\r\nend"));
    }
}

// A full buffer written out in parts before more text comes: the new text
// follows the old, nothing doubled, nothing lost.
TEST(StdoutPartialWrite, AFullBufferWrittenInParts)
{
    const std::string text(console::stdout_buffer::capacity + 10, 'z');
    console::stdout_buffer buffer(1);
    std::ostream out(&buffer);
    plan({5, 50, 500});
    out << text;
    EXPECT_EQ(buffer.pubsync(), 0);
    EXPECT_EQ(delivered.size(), text.size());
    EXPECT_EQ(delivered, text);
    EXPECT_GE(calls, 4);
}

// A full buffer that cannot be written out refuses more text: the stream
// fails, and the held text is all that a later write-out delivers.
TEST(StdoutPartialWrite, AFullBufferThatCannotBeWrittenRefusesMore)
{
    const std::string held(console::stdout_buffer::capacity, 'q');
    console::stdout_buffer buffer(1);
    std::ostream out(&buffer);
    plan({-1, -1, -1, -1});
    out << held << "more";
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(delivered, "");
    plan({});
    EXPECT_EQ(buffer.pubsync(), 0);
    EXPECT_EQ(delivered, held);
}
