// Whole runs of the program with redirected input and output and no
// controlling terminal: the exact bytes written and the exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "process.h"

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
    for (const char* input : {"", "  \n\n"}) {
        const auto run = run_detached(input);
        EXPECT_EQ(escaped(run.output), escaped("\r\nTemperatura em Ferenhiet:\t\r\nTemperatura em celsius:\t+NAN"))
            << "input " << escaped(input);
        ASSERT_TRUE(WIFEXITED(run.status)) << "input " << escaped(input);
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << "input " << escaped(input);
    }
}
