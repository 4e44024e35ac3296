// ftoc.exe under wine, started from Linux: whole runs with standard input
// and output redirected to files and no console (the exact bytes written,
// the exit status, text mode on input, and no wait for a key), one run on a
// pseudo-terminal through wine's terminal bridge, and the key-path test
// program, which needs that terminal to reach a console.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "process.h"
#include "pty_run.h"

using support::escaped;
using support::pty_run;
using support::sleep_ms;
using support::temp_file;

namespace {

const std::string first_label = "\r\nTemperatura em Ferenhiet:\t";
const std::string second_label = "\r\nTemperatura em celsius:\t";

struct windows_run {
    std::string output;
    int status;
};

// ftoc.exe with every standard handle redirected and no terminal at all:
// wine then gives it no console.
windows_run run_without_console(const std::string& input, const char* output_path = nullptr)
{
    temp_file in(input);
    temp_file out;
    const int in_fd = in.open_for_reading();
    const int out_fd = output_path ? ::open(output_path, O_WRONLY | O_CLOEXEC) : out.open_for_writing();
    // Standard error redirected too: with no handle on the terminal, wine
    // gives the run no console.
    const int err_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = support::spawn_detached(in_fd, out_fd, err_fd);
    ::close(in_fd);
    ::close(out_fd);
    ::close(err_fd);
    const int status = support::wait_for_exit(pid, 60000);
    return {out.contents(), status};
}

int exit_status(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The screen without wine's cursor hiding, and with the spaces that it
// draws as cursor moves put back.
std::string readable(std::string screen)
{
    const struct {
        std::string from, to;
    } edits[] = {{"\x1b[?25l", ""}, {"\x1b[?25h", ""}, {"\x1b[K\x1b[1C", " "}};
    for (const auto& e : edits)
        for (std::size_t at; (at = screen.find(e.from)) != std::string::npos;)
            screen.replace(at, e.from.size(), e.to);
    return screen;
}

}  // namespace

TEST(WholeRun, RedirectedBytesAndStatus)
{
    const struct {
        int line;
        std::string input;
        std::string result;
        int status;
    } rows[] = {
        // clang-format off
        {__LINE__, "98.6\n", "37", 0},
        {__LINE__, "98.6\r\n", "37", 0},
        {__LINE__, "9\r8.6\r\n", "37", 0},                     // CR removed wherever it stands
        {__LINE__, std::string("212\x1a" "5\n"), "100", 0},   // 0x1A ends the input
        {__LINE__, std::string("\x1a" "212\n"), "+NAN", 1},
        {__LINE__, "  \n\t-40 rest\n", "-40", 0},
        {__LINE__, "1e400\n", "9.98718e+307", 0},
        {__LINE__, "abc\n", "+NAN", 1},
        {__LINE__, "", "+NAN", 1},
        // clang-format on
    };
    for (const auto& r : rows) {
        // It ends by itself: without a console there is no key to wait for.
        const windows_run run = run_without_console(r.input);
        EXPECT_EQ(escaped(run.output), escaped(first_label + second_label + r.result)) << "line " << r.line;
        EXPECT_EQ(exit_status(run.status), r.status) << "line " << r.line;
    }
}

namespace {

// Once wine's console has taken the terminal out of line mode (keys typed
// before that would be cooked by the terminal instead), types the entry;
// then, the console's echo of it seen and a little time given for the run
// to reach its key wait, checks that the run is still waiting.
void type_entry_and_see_the_wait(pty_run& run, const std::string& entry)
{
    ASSERT_TRUE(run.wait_for_raw_mode(60000)) << escaped(run.screen());
    run.type(entry);
    ASSERT_TRUE(run.wait_for_output(entry.substr(0, 4), 60000)) << escaped(run.screen());
    sleep_ms(500);
    int status;
    ASSERT_EQ(::waitpid(run.pid(), &status, WNOHANG), 0) << "the run ended before a key was pressed";
}

}  // namespace

// The NUL device is a character device but no console. Without a console
// the run writes to it as to a file and ends without waiting; with one,
// standard output on NUL changes nothing of the wait: the run waits for its
// key on the console, and none of its text reaches the screen.
TEST(WholeRun, OutputOnTheNulDeviceWithAndWithoutAConsole)
{
    const windows_run run_alone = run_without_console("212\n", "/dev/null");
    EXPECT_EQ(exit_status(run_alone.status), 0);

    const int nul = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(nul, 0);
    pty_run run(support::child_fd::inherited, nul);
    ::close(nul);
    type_entry_and_see_the_wait(run, "98.6\r");
    if (testing::Test::HasFatalFailure())
        return;
    run.type("k");
    EXPECT_EQ(exit_status(run.wait(30000)), 0) << escaped(run.screen());
    EXPECT_EQ(readable(run.screen()).find("Temperatura"), std::string::npos) << escaped(run.screen());
}

namespace {

// Standard input on the terminal, standard output to a file: the entry
// is typed, the key wait then waits for a key of its own, and the file
// holds the whole dialogue once the run has ended.
void entry_and_key(const std::string& entry)
{
    SCOPED_TRACE(escaped(entry));
    temp_file out;
    const int out_fd = out.open_for_writing();
    pty_run run(support::child_fd::inherited, out_fd);
    ::close(out_fd);
    // The tie writes the first label out before the entry is read.
    for (int waited = 0; out.contents() != first_label; waited += 10) {
        ASSERT_LT(waited, 60000) << "no first label in the file: " << escaped(out.contents());
        sleep_ms(10);
    }
    type_entry_and_see_the_wait(run, entry);
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(escaped(out.contents()), escaped(first_label)) << "held until the end of the run";
    run.type("k");
    const int status = run.wait(30000);
    EXPECT_EQ(exit_status(status), 0) << escaped(run.screen());
    EXPECT_EQ(escaped(out.contents()), escaped(first_label + second_label + "37"));
}

}  // namespace

TEST(TerminalBridge, EntryAndKeyTyped)
{
    // An entry line longer than one read too: its rest must not end the
    // wait, nor make the run wait for another line.
    for (const std::string& entry :
         {std::string("98.6\r"), "98.6" + std::string(600, ' ') + "echo INJECTED\r"})
        entry_and_key(entry);
}

TEST(KeyPath, OnAConsole)
{
    pty_run run([] {
        ::execl(FTOC_RUNNER, FTOC_RUNNER, KEY_PATH_EXE, static_cast<char*>(nullptr));
        return 127;
    });
    const int status = run.wait(60000);
    EXPECT_EQ(exit_status(status), 0) << readable(run.screen());
    // Not ended half way, as an interrupt would have done.
    EXPECT_NE(readable(run.screen()).find("key_path_test:passed"), std::string::npos)
        << readable(run.screen());
}
