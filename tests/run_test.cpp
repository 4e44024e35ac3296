// Whole runs of the program with redirected input and output and no
// controlling terminal: the exact bytes written and the exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "process.h"
#include "pty_run.h"

using support::escaped;
using support::run_detached;

TEST(Run, GoodEntryWithoutTerminal)
{
    const auto run = run_detached("98.6\n");
    EXPECT_EQ(escaped(run.output), escaped("\r\nTemperatura em Ferenhiet:\t\r\nTemperatura em celsius:\t37"));
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
}

TEST(Run, FailedEntryStillConvertsAndEndsWithStatusOne)
{
    for (const char* input : {"", "  \n\n", "abc\n"}) {
        const auto run = run_detached(input);
        EXPECT_EQ(escaped(run.output),
                  escaped("\r\nTemperatura em Ferenhiet:\t\r\nTemperatura em celsius:\t+NAN"))
            << "input " << escaped(input);
        ASSERT_TRUE(WIFEXITED(run.status)) << "input " << escaped(input);
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << "input " << escaped(input);
    }
}

// On a terminal the entry is the terminal's own edited line: an erased
// character never reaches the program, the echo is the terminal's, and
// Enter ends the entry without waiting for more.
TEST(Run, TypedEntryIsTheEditedLine)
{
    support::pty_run run;
    ASSERT_TRUE(run.wait_for_output("Ferenhiet:"));
    run.type(std::string("99\x7f") + "8.6\r");
    // 37 is 98.6 °F: the erased 9 never arrived.
    ASSERT_TRUE(run.wait_for_output("celsius:\t37")) << escaped(run.screen());
    EXPECT_EQ(run.screen().find("99"), run.screen().find("Ferenhiet:\t") + 11) << escaped(run.screen());
    ASSERT_TRUE(run.wait_for_raw_mode());
    run.type("x");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Started on a terminal with standard input closed, the entry fails at once:
// the terminal, opened for the key wait, must not stand in for descriptor 0
// (nor for 1 when that is closed too). The key wait is reached without a
// line typed, and nothing reaches the screen that descriptor 1 did not write.
TEST(Run, ClosedStandardInputIsNoEntryFromTheTerminal)
{
    const struct {
        const char* name;
        int out_fd;
        const char* screen;
        int status;  // 2 once the output is lost too
    } rows[] = {
        {"standard input closed", support::child_fd::inherited,
         "\r\r\nTemperatura em Ferenhiet:\t\r\r\nTemperatura em celsius:\t+NAN", 1},
        {"standard input and output closed", support::child_fd::closed, "", 2},
    };
    for (const auto& row : rows) {
        support::pty_run run(support::child_fd::closed, row.out_fd);
        ASSERT_TRUE(run.wait_for_raw_mode()) << row.name << ": no key wait; screen " << escaped(run.screen());
        if (*row.screen) {
            EXPECT_TRUE(run.wait_for_output(row.screen)) << row.name;
        }
        run.type("x");
        const int status = run.wait();
        EXPECT_EQ(escaped(run.screen()), escaped(row.screen)) << row.name;
        ASSERT_TRUE(WIFEXITED(status)) << row.name << ": status " << status;
        EXPECT_EQ(WEXITSTATUS(status), row.status) << row.name;
    }
}
