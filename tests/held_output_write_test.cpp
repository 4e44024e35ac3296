// The held output that the key wait's guard writes out when a signal ends
// the run, on a descriptor that takes only part of each write, is
// interrupted, or fails after part. The platform's write and tcsetattr are
// replaced here, at link time: the write by a script of how much each call
// takes on that descriptor, the bytes it takes passed on to a real pipe;
// tcsetattr raises SIGTERM, so that the signal comes inside the guard's own
// block, as the wait is undone; tcgetattr gives the guard a mode for a
// terminal that is not there. The guard itself is the one the program
// uses.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/descriptor_io.h"
#include "console/posix/signal_guard.h"
#include "key_wait_steps.h"
#include "process.h"

using support::escaped;

namespace {

// How many bytes each further write to the scripted descriptor takes: a
// count, all (-2), or a failure with errno set to the negated value.
constexpr long all = -2;
std::deque<long> script;
int scripted_fd = -1;
bool raise_in_tcsetattr = false;

}  // namespace

extern "C" {

ssize_t __real_write(int fd, const void* data, size_t size);
int __real_tcsetattr(int fd, int when, const termios* mode);
int __real_tcgetattr(int fd, termios* mode);

ssize_t __wrap_write(int fd, const void* data, size_t size)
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
    // Far below a pipe's capacity: the pipe takes them whole.
    return __real_write(fd, data, static_cast<size_t>(take));
}

int __wrap_tcsetattr(int fd, int when, const termios* mode)
{
    if (raise_in_tcsetattr) {
        raise_in_tcsetattr = false;
        ::raise(SIGTERM);
    }
    return __real_tcsetattr(fd, when, mode);
}

int __wrap_tcgetattr(int fd, termios* mode)
{
    if (fd != -1)
        return __real_tcgetattr(fd, mode);
    *mode = termios{};
    return 0;
}

}  // extern "C"

namespace {

// What a child that survives the unguard writes before its normal end's
// write-out of what the registration still counts.
const std::string wait_ended = "<wait ended>";

}  // namespace

// A SIGTERM that comes while the wait is being undone: the guard writes the
// held text out before the signal's own action ends the run. Every byte
// goes out once and in order however the descriptor takes them, an
// interrupted write is made again, and a failed one gives up the rest at
// once; nothing past the held bytes goes out. A SIGTERM that the run had
// blocked before the guard went up ends nothing: the guard writes the text
// as the wait ends, once, and the normal end of the run finds nothing left.
TEST(HeldOutputWrite, EveryByteOnceAcrossPartialWrites)
{
    const std::string text = "\r\nTemperatura em celsius:\t37.7778";
    const struct {
        int line;
        bool blocked_before;
        std::deque<long> takes;
        std::string expected;
    } rows[] = {
        {__LINE__, false, {all}, text},
        {__LINE__, false, {5, all}, text},
        {__LINE__, false, {1, 1, 1, 7, all}, text},
        {__LINE__, false, {-EINTR, 3, -EINTR, all}, text},
        {__LINE__, false, {5, -EIO, all}, text.substr(0, 5)},
        {__LINE__, false, {-ENOSPC, all}, ""},
        {__LINE__, true, {all}, text + wait_ended},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            // The held bytes sit in a larger block, as in the output's
            // buffer: whatever lies past them must not go out.
            char block[128];
            std::memset(block, '#', sizeof block);
            std::memcpy(block, text.data(), text.size());
            std::size_t count = text.size();
            scripted_fd = ends[1];
            console::registered_output = {scripted_fd, block, &count};
            if (r.blocked_before) {
                sigset_t term;
                ::sigemptyset(&term);
                ::sigaddset(&term, SIGTERM);
                ::sigprocmask(SIG_BLOCK, &term, nullptr);
            }
            termios mode;
            if (!console::guard_signals(-1, mode))
                ::_exit(3);
            script = r.takes;
            raise_in_tcsetattr = true;
            console::restore_and_unguard();
            // Still running: the normal end.
            scripted_fd = -1;
            if (::write(ends[1], wait_ended.data(), wait_ended.size()) !=
                    static_cast<ssize_t>(wait_ended.size()) ||
                ::write(ends[1], block, count) != static_cast<ssize_t>(count))
                ::_exit(125);
            ::_exit(0);
        }
        ::close(ends[1]);
        const int status = support::wait_for_exit(child);
        std::string got;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        ::close(ends[0]);
        EXPECT_EQ(escaped(got), escaped(r.expected));
        if (r.blocked_before)
            EXPECT_TRUE(support::exited(status) && WEXITSTATUS(status) == 0) << status;
        else
            EXPECT_TRUE(support::killed_by(status, SIGTERM)) << status;
    }
}
