// Standard input and output as the caller hands them over: open files left
// non-blocking, which the run waits on and leaves as they were, and a
// file-size limit, which fails the write. Whole runs of the program on
// real pipes, files and a pseudo-terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "key_wait_steps.h"
#include "process.h"
#include "pty_run.h"

using support::escaped;
using support::pty_run;
using support::temp_file;

namespace {

const std::string first_label = "\r\nTemperatura em Ferenhiet:\t";
const std::string second_label = "\r\nTemperatura em celsius:\t";

bool non_blocking(int fd)
{
    return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

void set_non_blocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The program without a terminal, its descriptors placed, after `before`
// has run in the child.
template <typename Before>
pid_t spawn(int in_fd, int out_fd, int err_fd, Before before)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        before();
        support::place_standard_descriptors(in_fd, out_fd, err_fd);
        support::exec_program();
    }
    return pid;
}

// The dialogue on a terminal whose open file the caller may have left
// non-blocking: the entry typed a while after the first label, then a
// key. Its screen and status; `still_non_blocking` says whether the
// caller's open file is non-blocking after the run.
struct terminal_run {
    std::string screen;
    int status;
    std::string left_for_the_shell;
    bool still_non_blocking;
};

terminal_run run_on_terminal(bool made_non_blocking)
{
    // The caller: it sets the flag on the terminal's open file, which
    // descriptors 0 to 2 share, runs the program and reports the flag
    // afterwards in its exit status (the program's, plus 100 if clear).
    pty_run run([made_non_blocking] {
        if (made_non_blocking)
            set_non_blocking(0);
        const pid_t pid = ::fork();
        if (pid == 0)
            support::exec_program();
        int status;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return 125;
        return WEXITSTATUS(status) + (non_blocking(0) ? 0 : 100);
    });
    EXPECT_TRUE(run.wait_for_output("Ferenhiet:\t"));
    support::sleep_ms(200);
    run.type("98.6\r");
    EXPECT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
    run.type("x");
    const int status = run.wait();
    terminal_run result{run.screen(), -1, run.take_unread_input(), false};
    if (support::exited(status)) {
        result.still_non_blocking = WEXITSTATUS(status) < 100;
        result.status = WEXITSTATUS(status) % 100;
    }
    return result;
}

}  // namespace

// Each row a whole run: the bytes it wrote, its status, and the caller's
// open files left as they were.
TEST(StandardDescriptors, NonBlockingFilesWaitAndAFileSizeLimitFailsTheWrite)
{
    enum kind { input_pipe_late, output_pipe_full, file_size_limit };
    const struct {
        const char* name;
        kind how;
        std::string output;
        int status;
    } rows[] = {
        {"standard input a non-blocking pipe, the entry 200 ms late", input_pipe_late,
         first_label + second_label + "37", 0},
        {"standard output a non-blocking pipe, full until 300 ms after the start", output_pipe_full,
         first_label + second_label + "37.7778", 0},
        {"standard output a file at a size limit of 0", file_size_limit, "", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        temp_file in(row.how == input_pipe_late ? "" : "100\n");
        temp_file out;
        temp_file err;
        int in_fd = in.open_for_reading();
        int out_fd = out.open_for_writing();
        const int err_fd = err.open_for_writing();
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        // The test's own end of the pipe: the other shares its open file
        // with the program.
        int mine = -1;
        if (row.how == input_pipe_late) {
            ::close(in_fd);
            in_fd = ends[0];
            mine = ends[1];
            set_non_blocking(in_fd);
        } else if (row.how == output_pipe_full) {
            ::close(out_fd);
            out_fd = ends[1];
            mine = ends[0];
            support::fill_pipe(out_fd);  // leaves it non-blocking
        }
        const int shared = row.how == input_pipe_late ? in_fd : out_fd;
        const pid_t pid = spawn(in_fd, out_fd, err_fd, [&row] {
            if (row.how == file_size_limit) {
                rlimit limit;
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 0;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        ASSERT_GT(pid, 0);
        ::close(err_fd);
        std::string got;
        if (row.how == input_pipe_late) {
            support::sleep_ms(200);
            EXPECT_TRUE(support::write_all(mine, "98.6\n"));
            ::close(mine);
        } else if (row.how == output_pipe_full) {
            support::sleep_ms(300);
            set_non_blocking(mine);
            got = support::available(mine);
        }
        const int status = support::wait_for_exit(pid);
        if (row.how == output_pipe_full) {
            got += support::available(mine);
            got.erase(0, got.find_first_not_of('f'));
            ::close(mine);
        } else if (row.how == file_size_limit) {
            ::close(ends[0]);
            ::close(ends[1]);
        }
        if (row.how != output_pipe_full)
            got = out.contents();
        EXPECT_EQ(escaped(got), escaped(row.output));
        ASSERT_TRUE(support::exited(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), row.status);
        EXPECT_EQ(escaped(err.contents()), "") << "nothing said";
        if (row.how != file_size_limit) {
            EXPECT_TRUE(non_blocking(shared)) << "the caller's open file is as it was";
        }
        ::close(in_fd);
        ::close(out_fd);
    }
}

// A terminal whose open file is non-blocking gives the dialogue of one that
// blocks: the entry waited for, the key wait its own, nothing handed on to
// the shell, and the caller's flag still set.
TEST(StandardDescriptors, ANonBlockingTerminalGivesTheDialogueOfABlockingOne)
{
    const terminal_run blocking = run_on_terminal(false);
    const terminal_run non_blocking_run = run_on_terminal(true);
    EXPECT_NE(blocking.screen.find("celsius:\t37"), std::string::npos) << escaped(blocking.screen);
    EXPECT_EQ(escaped(non_blocking_run.screen), escaped(blocking.screen));
    EXPECT_EQ(non_blocking_run.status, 0);
    EXPECT_EQ(blocking.status, 0);
    EXPECT_EQ(escaped(non_blocking_run.left_for_the_shell), "");
    EXPECT_TRUE(non_blocking_run.still_non_blocking);
}
