// The program on a real pseudo-terminal that is its controlling terminal.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <termios.h>

#include "process.h"

namespace support {

class pty_run {
public:
    // Starts the program; descriptors 0 and 1 are the terminal unless
    // in_fd or out_fd name another open file, or are child_fd::closed.
    explicit pty_run(int in_fd = child_fd::inherited, int out_fd = child_fd::inherited);
    // Runs `child` in a forked copy of this process instead of the program,
    // on the terminal; its result is the exit status.
    explicit pty_run(const std::function<int()>& child);
    // Starts the program as a job-control shell runs a foreground job: in a
    // process group of its own that is the terminal's foreground group.
    // Unlike the session leader's group, that group is not orphaned, so a
    // stop signal stops it. The shell takes the terminal back while the job
    // is stopped, and changes no mode. With `job`, the job runs that in a
    // forked copy of this process instead of the program; its result is
    // the job's exit status.
    struct as_job_t {};
    static constexpr as_job_t as_job{};
    explicit pty_run(as_job_t, const std::function<int()>& job = nullptr);
    ~pty_run();
    pty_run(const pty_run&) = delete;
    pty_run& operator=(const pty_run&) = delete;

    // Bytes as the keyboard sends them.
    void type(const std::string& bytes);
    // Closes the terminal's far side, as a closed terminal window does: the
    // program's side hangs up.
    void hang_up();

    // Collects what the program writes to the terminal until `text` has
    // appeared in it; false if it has not after timeout_ms.
    bool wait_for_output(const std::string& text, int timeout_ms = 10000);
    // Everything the terminal has shown so far.
    const std::string& screen() const { return screen_; }

    // The terminal's mode as the program sees it.
    termios mode() const;
    // Sets the terminal's mode, as stty would from another window.
    void set_mode(const termios& t);
    // Waits until the terminal is out of line mode: the key wait has begun.
    bool wait_for_raw_mode(int timeout_ms = 10000);

    // Waits for the program to end; its waitpid status, or -1 after a
    // timeout (the program is then killed).
    int wait(int timeout_ms = 10000);

    // For a job: waits until it has stopped and the shell holds the
    // terminal again; false after the timeout or if the job ended instead.
    bool wait_for_stop(int timeout_ms = 10000);
    // The shell's fg: the job's group is the foreground group again, then
    // it is continued.
    void foreground();
    // The shell's bg: continued, while the shell keeps the terminal.
    void background();

    // Takes what was typed and never read by the program, all of it, line
    // ended or not: after the run, what the shell would read next. A
    // program still running is killed first.
    std::string take_unread_input();

    // The program's process.
    pid_t pid() const { return job_ > 0 ? job_ : pid_; }

private:
    // Forks with a new pseudo-terminal as the child's controlling terminal
    // and descriptors 0 to 2; true in the child.
    bool fork_on_terminal();
    void drain(int timeout_ms);
    void open_slave();
    // A report from a job's shell: 'S' stopped, 'E' ended with the status;
    // 0 when none came in time.
    char next_report(int timeout_ms, int& status);
    void command(char c);

    int master_ = -1;
    // The terminal's own side, held open here so that its mode and its
    // unread input outlive the program.
    int slave_ = -1;
    // The child on the terminal: the program, or a job's shell.
    pid_t pid_ = -1;
    bool reaped_ = false;
    // A job's program, and the pipes from and to its shell.
    pid_t job_ = -1;
    int reports_ = -1;
    int commands_ = -1;
    std::string screen_;
};

// How two terminal modes differ, field by field ("" when they are equal).
std::string mode_difference(const termios& got, const termios& expected);

}  // namespace support
