// Steps and checks that the terminal tests of the key wait share: the mode
// the wait must set, reaching the wait in a whole run, how a child ended,
// and a child's report written whole.
#pragma once

#include <functional>
#include <string>
#include <termios.h>
#include <vector>

#include "pty_run.h"

namespace support {

// The start of the second label, which the run writes before the wait.
inline constexpr char second_label[] = "Temperatura em celsius:";

// The mode the key wait must set: exactly these changes to the mode found.
termios raw_from(termios t);

// Types the entry and waits until the key wait has begun, checking the mode
// it set against the mode the run found.
void reach_key_wait(pty_run& run, const termios& before, const char* entry = "98.6\r");

// The end of a run's key wait: the run exits by itself within timeout_ms,
// it leaves exactly `left` unread for the shell, and the mode it found is
// back.
void expect_wait_ended(pty_run& run, const termios& before, const std::string& left = "",
                       int timeout_ms = 10000);

// One whole run on a fresh terminal: the entry, then `keys` typed at the
// wait, which end it, leaving `left` unread.
void expect_keys_end_the_wait(const std::string& keys, const std::string& left);

// One step of getch in a child on the terminal: the keys typed once its
// wait has begun ("" for a pending second code: nothing typed), and what
// the child then says.
struct getch_step {
    std::string keys;
    const char* said;
};

// Drives a child that says each code getch returns with a ";" after it,
// one a step, then the code of one more getch with the channel closed and
// a "|": types each step's keys at the wait, after calling at_wait there,
// and checks what the child said, up to the -1 of the closed channel, and
// that it exited.
void expect_getch_steps(pty_run& run, const std::vector<getch_step>& steps,
                        const std::function<void()>& at_wait = nullptr);

// How a child ended, from its waitpid status (-1 when it was not reaped).
bool exited(int status);
bool killed_by(int status, int signal);

// Milliseconds of the monotonic clock.
long long now_ms();

// A child's report, whole, on fd: a short or failed write ends the child
// with status 125 instead of showing as a report gone missing.
void say(int fd, const std::string& text);

}  // namespace support
