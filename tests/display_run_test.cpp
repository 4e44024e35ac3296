// When the program's output becomes visible, and what it is, with a real
// pseudo-terminal as the controlling terminal: output to a file or a pipe
// is held during the key wait, output to the terminal is not, and output
// that cannot be written changes nothing else in the run.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "process.h"
#include "pty_run.h"

using support::escaped;
using support::pty_run;
using support::temp_file;

namespace {

const std::string first_label = "\r\nTemperatura em Ferenhiet:\t";
const std::string whole_text = first_label + "\r\nTemperatura em celsius:\t37.7778";

// What is in the pipe now, without waiting; all of it once the writer ends.
std::string available(int fd)
{
    std::string bytes;
    char block[1024];
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    return bytes;
}

// The run's exit status with a working output, for comparison.
int exited_with(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

TEST(DisplayRun, OutputToAFileIsHeldUntilTheEndOfTheRun)
{
    temp_file out;
    const int out_fd = out.open_for_writing();
    pty_run run(-1, out_fd);
    ::close(out_fd);
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    EXPECT_EQ(escaped(out.contents()), escaped(first_label)) << "during the key wait";
    run.type("x");
    const int status = run.wait();
    EXPECT_EQ(escaped(out.contents()), escaped(whole_text));
    EXPECT_EQ(exited_with(status), 0);
}

TEST(DisplayRun, OutputToAPipeIsHeldUntilTheEndOfTheRun)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    pty_run run(-1, ends[1]);
    ::close(ends[1]);
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(escaped(available(ends[0])), escaped(first_label)) << "during the key wait";
    run.type("x");
    const int status = run.wait();
    ::fcntl(ends[0], F_SETFL, 0);
    EXPECT_EQ(escaped(available(ends[0])), escaped(whole_text.substr(first_label.size())));
    EXPECT_EQ(exited_with(status), 0);
    ::close(ends[0]);
}

// On the terminal each insertion is written at once: the second label and
// the result stand on the screen before the key wait, with nothing after
// them. The terminal's own output processing adds a CR before each LF.
TEST(DisplayRun, OutputOnTheTerminalIsVisibleBeforeTheKeyWait)
{
    const std::string screen =
        "\r\r\nTemperatura em Ferenhiet:\t100\r\n\r\r\nTemperatura em celsius:\t37.7778";
    pty_run run;
    ASSERT_TRUE(run.wait_for_output("Ferenhiet:\t"));
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    // Written before the terminal left line mode, so already readable.
    run.wait_for_output("celsius:\t37.7778", 2000);
    EXPECT_EQ(escaped(run.screen()), escaped(screen)) << "during the key wait";
    run.type("x");
    EXPECT_EQ(exited_with(run.wait()), 0);
    EXPECT_EQ(escaped(run.screen()), escaped(screen)) << "the key is not echoed, nothing follows";
}

// The first write-out, at the read, finds the pipe full and fails; the
// stream stays failed, so the second label and the result are never held;
// the end of the run tries the held first label again and, the pipe
// drained meanwhile, writes it.
TEST(DisplayRun, FailedTextIsTriedAgainAtTheEndOfTheRun)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);  // shared with the program's descriptor 1
    const std::string block(4096, 'f');
    while (::write(ends[1], block.data(), block.size()) > 0) {
    }
    while (::write(ends[1], "f", 1) > 0) {
    }
    pty_run run(-1, ends[1]);
    ::close(ends[1]);
    run.type("100\n");
    ASSERT_TRUE(run.wait_for_raw_mode());
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    const std::string filling = available(ends[0]);
    EXPECT_EQ(filling.find_first_not_of('f'), std::string::npos) << "nothing written while the pipe was full";
    run.type("x");
    const int status = run.wait();
    ::fcntl(ends[0], F_SETFL, 0);
    EXPECT_EQ(escaped(available(ends[0])), escaped(first_label));
    EXPECT_EQ(exited_with(status), 0);
    ::close(ends[0]);
}

// Output that cannot be written is not reported: the run still reads its
// entry, reaches the key wait and ends as it would with a working output,
// and nothing of it leaks onto the terminal. A pipe without a reader must
// fail the write, not end the run by SIGPIPE.
TEST(DisplayRun, UnwritableOutputChangesNothingElse)
{
    // The child inherits the disposition: start it with SIGPIPE's default.
    std::signal(SIGPIPE, SIG_DFL);
    temp_file in("100\n");
    temp_file working;
    int no_reader[2];
    ASSERT_EQ(::pipe2(no_reader, O_CLOEXEC), 0);
    ::close(no_reader[0]);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const int working_fd = working.open_for_writing();

    const struct {
        const char* name;
        int out_fd;
    } rows[] = {
        {"a working file", working_fd},
        {"descriptor 1 closed", pty_run::closed},
        {"/dev/full", full},
        {"a pipe without a reader", no_reader[1]},
    };
    for (const auto& row : rows) {
        const int in_fd = in.open_for_reading();
        pty_run run(in_fd, row.out_fd);
        ::close(in_fd);
        EXPECT_TRUE(run.wait_for_raw_mode()) << row.name;
        run.type("x");
        const int status = run.wait();
        EXPECT_TRUE(WIFEXITED(status)) << row.name << ": status " << status;
        EXPECT_EQ(exited_with(status), 0) << row.name;
        EXPECT_EQ(escaped(run.screen()), "") << row.name;
    }
    EXPECT_EQ(escaped(working.contents()), escaped(whole_text));
    ::close(working_fd);
    ::close(full);
    ::close(no_reader[1]);
}
