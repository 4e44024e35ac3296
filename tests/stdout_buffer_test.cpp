// Standard output's buffer on real descriptors. A SOCK_SEQPACKET socket
// keeps the boundary of every write, so each record read back is one
// write-out, bytes and all.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/stdout_buffer.h"
#include "process.h"

using support::escaped;

namespace {

// A descriptor pair whose reading end returns one write per read.
class records {
public:
    records()
    {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends_) != 0)
            throw std::runtime_error("socketpair failed");
    }
    ~records()
    {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int writer() const { return ends_[1]; }

    // Every write made so far, one string each.
    std::vector<std::string> taken()
    {
        std::vector<std::string> writes;
        char record[4096];
        ssize_t n;
        while ((n = ::recv(ends_[0], record, sizeof record, MSG_DONTWAIT)) >= 0)
            writes.emplace_back(record, static_cast<std::size_t>(n));
        return writes;
    }

private:
    int ends_[2];
};

using writes = std::vector<std::string>;

// A pipe whose writing end is full: a further write blocks until the
// reading end is drained.
class full_pipe {
public:
    full_pipe()
    {
        if (::pipe2(ends_, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        support::fill_pipe(ends_[1]);
        ::fcntl(ends_[1], F_SETFL, 0);
    }
    ~full_pipe()
    {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int writer() const { return ends_[1]; }

    // Reads what the pipe holds and returns what came after the filling.
    std::string drained()
    {
        std::string bytes;
        char block[4096];
        ::fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        ssize_t n;
        while ((n = ::read(ends_[0], block, sizeof block)) > 0)
            bytes.append(block, static_cast<std::size_t>(n));
        return bytes.substr(bytes.find_last_of('f') + 1);
    }

private:
    int ends_[2];
};

}  // namespace

TEST(StdoutBuffer, HoldsTextUntilSyncThenWritesItInOneWriteWithCrLf)
{
    records fd;
    console::stdout_buffer buffer(fd.writer());
    std::ostream out(&buffer);
    out << "\nTemperatura em Ferenhiet:\t"
        << "\n\n"
        << 'x' << '\n';
    EXPECT_EQ(fd.taken(), writes{});
    out.flush();
    EXPECT_EQ(fd.taken(), writes{"\r\nTemperatura em Ferenhiet:\t\r\n\r\nx\r\n"});
    EXPECT_TRUE(out.good());
    // Nothing held: a sync writes nothing at all.
    out.flush();
    EXPECT_EQ(fd.taken(), writes{});
}

TEST(StdoutBuffer, FullBufferIsWrittenOutWhenMoreTextComes)
{
    const std::string full(console::stdout_buffer::capacity, 'a');
    const std::string all_but_one(console::stdout_buffer::capacity - 1, 'b');
    const struct {
        int line;
        std::string first, then;
        writes before_sync, at_sync;
    } rows[] = {
        {__LINE__, full, "", {}, {full}},
        {__LINE__, full, "z", {full}, {"z"}},
        // A line break is not split: its CR and LF go out together.
        {__LINE__, all_but_one, "\n", {all_but_one}, {"\r\n"}},
        {__LINE__, all_but_one, "c", {}, {all_but_one + "c"}},
    };
    for (const auto& row : rows) {
        records fd;
        console::stdout_buffer buffer(fd.writer());
        std::ostream out(&buffer);
        out << row.first << row.then;
        EXPECT_EQ(fd.taken(), row.before_sync) << "row at line " << row.line;
        out.flush();
        EXPECT_EQ(fd.taken(), row.at_sync) << "row at line " << row.line;
    }
}

// The write fails while the file is at this process's size limit: the
// stream fails and stays failed, adds nothing more, and the held text goes
// out whole at the next write-out that can be made, once the limit is
// raised.
TEST(StdoutBuffer, FailedWriteKeepsTextForTheNextWriteOut)
{
    const auto no_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    support::temp_file file;
    const int fd = file.open_for_writing();
    console::stdout_buffer buffer(fd);
    std::ostream out(&buffer);
    rlimit none = limit;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    out << "\nlabel:\t";
    out.flush();
    EXPECT_TRUE(out.bad());
    out << "lost";
    EXPECT_EQ(buffer.pubsync(), -1) << "the file is still at its limit";
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, no_signal);
    EXPECT_EQ(file.contents(), "");
    EXPECT_EQ(buffer.pubsync(), 0);
    EXPECT_EQ(escaped(file.contents()), escaped("\r\nlabel:\t"));
    ::close(fd);
}

TEST(StdoutBuffer, UnwritableDescriptorFailsTheStream)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const int fd : {full, -1}) {
        console::stdout_buffer buffer(fd);
        std::ostream out(&buffer);
        out.setf(std::ios_base::unitbuf);
        out << "\nTemperatura em celsius:\t" << 37.5;
        EXPECT_TRUE(out.bad()) << "descriptor " << fd;
        EXPECT_EQ(buffer.pubsync(), -1) << "descriptor " << fd;
    }
    ::close(full);
}

// A signal that interrupts a blocked write is no failure: the write is
// made again. The writer blocks on a full pipe while signals arrive with
// a handler that does not restart system calls.
TEST(StdoutBuffer, InterruptedWriteIsRetried)
{
    struct sigaction action {};
    action.sa_handler = [](int) {};
    struct sigaction saved;
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);

    full_pipe pipe;
    console::stdout_buffer buffer(pipe.writer());
    std::ostream out(&buffer);
    out << "\n37";
    std::atomic<int> result{1};
    std::thread writer([&] { result = buffer.pubsync(); });
    for (int i = 0; i < 20; ++i) {
        ::pthread_kill(writer.native_handle(), SIGUSR1);
        support::sleep_ms(2);
    }
    std::string bytes = pipe.drained();
    writer.join();
    bytes += pipe.drained();
    ::sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(escaped(bytes), escaped("\r\n37"));
}
