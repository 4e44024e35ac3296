// The held output that the key wait's guard writes out when a signal ends
// the run, on a descriptor that takes only part of each write, is
// interrupted, or fails after part. The platform's write is replaced here,
// at link time, by a script of how much each call takes on that
// descriptor; the guard itself is the one the program uses.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "console/descriptor_io.h"
#include "console/posix/signal_guard.h"
#include "process.h"

using support::escaped;

namespace {

// How many bytes each further write to the scripted descriptor takes: a
// count, all (-2), or a failure with errno set to the negated value.
constexpr long all = -2;
std::deque<long> script;
int scripted_fd = -1;
// Every byte that reached the scripted descriptor, in order.
std::string delivered;

}  // namespace

extern "C" ssize_t __real_write(int fd, const void* data, size_t size);

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t size)
{
    if (fd != scripted_fd)
        return __real_write(fd, data, size);
    long take = script.empty() ? all : script.front();
    if (!script.empty())
        script.pop_front();
    if (take < 0 && take != all) {
        errno = static_cast<int>(-take);
        return -1;
    }
    if (take == all || static_cast<size_t>(take) > size)
        take = static_cast<long>(size);
    delivered.append(static_cast<const char*>(data), static_cast<size_t>(take));
    return take;
}

// A run ended by a signal that came while the wait was being undone: the
// guard writes the held text out before the signal's own action ends the
// run. Every byte goes out once and in order however the descriptor takes
// them, an interrupted write is made again, and a failed one gives up the
// rest at once.
TEST(HeldOutputWrite, EveryByteOnceAcrossPartialWrites)
{
    const std::string text = "\r\nTemperatura em celsius:\t37.7778";
    const struct {
        int line;
        std::deque<long> takes;
        std::string expected;
    } rows[] = {
        {__LINE__, {all}, text},
        {__LINE__, {5, all}, text},
        {__LINE__, {1, 1, 1, 7, all}, text},
        {__LINE__, {-EINTR, 3, -EINTR, all}, text},
        {__LINE__, {5, -EIO, all}, text.substr(0, 5)},
        {__LINE__, {-ENOSPC, all}, ""},
    };
    // The held bytes sit in a larger block, as in the output's buffer:
    // whatever lies past them must not go out.
    char block[128];
    std::memset(block, '#', sizeof block);
    std::memcpy(block, text.data(), text.size());

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // Writable as far as poll can tell; the script takes the bytes.
    scripted_fd = ends[1];
    sigset_t term, before;
    ::sigemptyset(&term);
    ::sigaddset(&term, SIGTERM);
    ASSERT_EQ(::sigprocmask(SIG_BLOCK, &term, &before), 0);
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        std::size_t count = text.size();
        console::registered_output = {scripted_fd, block, &count};
        const termios mode{};
        console::guard_signals(-1, mode, mode);
        ASSERT_EQ(::raise(SIGTERM), 0);  // blocked: it waits for the unguard
        script = r.takes;
        delivered.clear();
        console::restore_and_unguard();
        EXPECT_EQ(escaped(delivered), escaped(r.expected));
        // The SIGTERM still pending, back to its default action, is dropped.
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
    }
    console::registered_output = {};
    scripted_fd = -1;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[0]);
    ::close(ends[1]);
}
