/*
 * Takes a program or a forked child on a terminal up to its wait for a key, then checks how that
 * wait ends. The mode read before anything is typed is the yardstick twice: as changed by raw_from
 * while the wait lasts, and unchanged once it is over.
 */
#include "key_wait_steps.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "process.h"

namespace support {

termios raw_from(termios t)
{
    t.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    t.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

void reach_key_wait(pty_run& run, const termios& before, const char* entry)
{
    run.type(entry);
    ASSERT_TRUE(run.wait_for_output(second_label)) << escaped(run.screen());
    ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
    EXPECT_EQ(mode_difference(run.mode(), raw_from(before)), "");
}

void expect_wait_ended(pty_run& run, const termios& before, const std::string& left, int timeout_ms)
{
    const int status = run.wait(timeout_ms);
    EXPECT_TRUE(exited(status)) << status;
    // This has to follow the exit, because taking the input kills a program still running; it puts
    // back the mode it found, so the mode check below still sees what the run left.
    EXPECT_EQ(escaped(run.take_unread_input()), escaped(left));
    EXPECT_EQ(mode_difference(run.mode(), before), "");
}

void expect_keys_end_the_wait(const std::string& keys, const std::string& left)
{
    pty_run run;
    const termios before = run.mode();
    reach_key_wait(run, before);
    run.type(keys);
    expect_wait_ended(run, before, left);
}

void expect_getch_steps(pty_run& run, const std::vector<getch_step>& steps,
                        const std::function<void()>& at_wait)
{
    std::string expected;
    for (const getch_step& step : steps) {
        if (!step.keys.empty()) {
            // Keys typed before the mode changes could still be echoed, translated or held back by
            // line mode.
            ASSERT_TRUE(run.wait_for_raw_mode()) << escaped(run.screen());
            if (at_wait)
                at_wait();
            run.type(step.keys);
        }
        // The search covers all output since the start, so the whole text so far is awaited: after
        // one "27;" a second "27;" alone would match at once, "27;27;" does not.
        expected += step.said;
        ASSERT_TRUE(run.wait_for_output(expected, 5000))
            << escaped(run.screen()) << " for " << escaped(expected);
    }
    EXPECT_TRUE(run.wait_for_output(expected + "-1|")) << escaped(run.screen());
    EXPECT_TRUE(exited(run.wait()));
}

bool exited(int status)
{
    // Any exit code counts, the 125 of say() included.
    return status != -1 && WIFEXITED(status);
}

bool killed_by(int status, int signal)
{
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

long long now_ms()
{
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    // 12 s and 345678901 ns give 12000 + 345 = 12345.
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

void say(int fd, const std::string& text)
{
    if (!write_all(fd, text))
        std::_Exit(125);
}

}  // namespace support
