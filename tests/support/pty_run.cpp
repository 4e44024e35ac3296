/*
 * Runs the program, or a function in a forked copy of the test process, on a new pseudo-terminal
 * and lets a test type at it, read its screen and collect its status. The test keeps the master
 * side for keys and output and a descriptor on the slave side for modes and unread input. A job
 * run puts a small shell process in between, which sends reports up one pipe and takes one-letter
 * commands from another. The waiting loops drain the master as they go, because a child blocked on
 * a full terminal would never reach the awaited state.
 */
#include "pty_run.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "process.h"

namespace support {

namespace {

// Goes through the pipe as raw bytes, which works because both ends are forks of one image. The
// value is the job's pid for 'P', the stop signal for 'S' and the waitpid status for 'E'.
struct report {
    char kind;
    int value;
};

void send(int fd, char kind, int value)
{
    const report r{kind, value};
    // Far below PIPE_BUF: one write, whole.
    if (::write(fd, &r, sizeof r) != sizeof r)
        ::_exit(126);
}

// What a job-control shell does for one foreground job, reported to the
// test and driven by its commands ('f' fg, 'b' bg). The job is the program,
// or `job` in a forked copy of this process when one is given.
[[noreturn]] void run_job_shell(int reports, int commands, const std::function<int()>& job_function)
{
    // The shell changes the foreground group from the background itself.
    ::signal(SIGTTOU, SIG_IGN);
    // The job inherits the ignored SIGTTOU, so its own tcsetpgrp succeeds from the background; it
    // then restores the default, since an ignored signal would stay ignored across exec.
    const pid_t job = ::fork();
    if (job < 0)
        ::_exit(125);
    if (job == 0) {
        // Both sides set the group and the foreground, so the program never
        // starts before them.
        ::setpgid(0, 0);
        ::tcsetpgrp(0, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::close(reports);
        ::close(commands);
        // _exit, so that the copy neither runs the test process's exit handlers nor flushes stdio
        // buffers it inherited.
        if (job_function)
            ::_exit(job_function());
        exec_program();
    }
    ::setpgid(job, job);
    ::tcsetpgrp(0, job);
    send(reports, 'P', job);
    for (;;) {
        int status;
        if (::waitpid(job, &status, WUNTRACED) != job)
            ::_exit(124);
        // WUNTRACED makes waitpid return for stops as well; whatever is not a stop is the job's
        // end, by exit or by signal.
        if (!WIFSTOPPED(status)) {
            send(reports, 'E', status);
            ::_exit(0);
        }
        ::tcsetpgrp(0, ::getpgrp());
        // Sent only after the terminal is taken back, so a test that has seen 'S' can rely on the
        // shell being in the foreground. The shell then blocks until a command comes.
        send(reports, 'S', WSTOPSIG(status));
        char c;
        if (::read(commands, &c, 1) != 1)
            ::_exit(123);
        // The terminal is handed over before SIGCONT; a job continued first could touch it while
        // still in the background and be stopped again.
        if (c == 'f')
            ::tcsetpgrp(0, job);
        ::kill(-job, SIGCONT);
    }
}

}  // namespace

bool pty_run::fork_on_terminal()
{
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0)
        throw std::runtime_error("forkpty failed");
    return pid_ == 0;
}

pty_run::pty_run(int in_fd, int out_fd)
{
    if (fork_on_terminal()) {
        place_standard_descriptors(in_fd, out_fd, child_fd::inherited);
        exec_program();
    }
    open_slave();
}

pty_run::pty_run(const std::function<int()>& child)
{
    if (fork_on_terminal())
        ::_exit(child());
    open_slave();
}

pty_run::pty_run(as_job_t, const std::function<int()>& job_function)
{
    int reports[2], commands[2];
    if (::pipe2(reports, O_CLOEXEC) != 0 || ::pipe2(commands, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // Each side closes the ends it does not use. Were reports[1] left open here, the shell's death
    // would not show as end of file in next_report.
    if (fork_on_terminal()) {
        ::close(reports[0]);
        ::close(commands[1]);
        run_job_shell(reports[1], commands[0], job_function);
    }
    ::close(reports[1]);
    ::close(commands[0]);
    reports_ = reports[0];
    commands_ = commands[1];
    open_slave();
    int job = -1;
    if (next_report(10000, job) != 'P')
        throw std::runtime_error("the job's shell did not start it");
    job_ = job;
}

// Returns 0 for a timeout and also when the pipe ends because the shell has gone; value is set
// only by a whole report.
char pty_run::next_report(int timeout_ms, int& value)
{
    for (int waited = 0; waited < timeout_ms; waited += 5) {
        drain(0);
        pollfd p{reports_, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) {
            report r;
            if (::read(reports_, &r, sizeof r) != sizeof r)
                return 0;
            value = r.value;
            return r.kind;
        }
    }
    return 0;
}

void pty_run::command(char c)
{
    if (::write(commands_, &c, 1) != 1)
        throw std::runtime_error("the job's shell has gone");
}

// Takes one report off the pipe whatever its kind, so an 'E' read here is no longer there for
// wait.
bool pty_run::wait_for_stop(int timeout_ms)
{
    int signal;
    return next_report(timeout_ms, signal) == 'S';
}

void pty_run::foreground()
{
    command('f');
}

void pty_run::background()
{
    command('b');
}

void pty_run::open_slave()
{
    // Close-on-exec, so that a later run's program does not hold this
    // terminal open.
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    const char* name = ::ptsname(master_);
    // O_NOCTTY keeps this terminal from becoming the test process's own controlling terminal.
    slave_ = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave_ < 0)
        throw std::runtime_error("cannot open the terminal's own side");
}

pty_run::~pty_run()
{
    // A job outlives its shell unless killed itself.
    if (job_ > 0 && !reaped_)
        ::kill(job_, SIGKILL);
    if (reports_ >= 0)
        ::close(reports_);
    if (commands_ >= 0)
        ::close(commands_);
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void pty_run::type(const std::string& bytes)
{
    if (!write_all(master_, bytes))
        throw std::runtime_error("write to pty failed");
}

void pty_run::hang_up()
{
    if (master_ >= 0)
        ::close(master_);
    // The destructor then does not close it twice, and poll skips a negative descriptor, so drain
    // stays harmless.
    master_ = -1;
}

void pty_run::drain(int timeout_ms)
{
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN))
        return;
    char block[1024];
    const ssize_t n = ::read(master_, block, sizeof block);
    if (n > 0)
        screen_.append(block, static_cast<std::size_t>(n));
}

bool pty_run::wait_for_output(const std::string& text, int timeout_ms)
{
    // Counts passes of up to 10 ms, not clock time: 10000 allows 1000 drains, and the text is
    // looked for once more after the last.
    for (int waited = 0; screen_.find(text) == std::string::npos; waited += 10) {
        if (waited >= timeout_ms)
            return false;
        drain(10);
    }
    return true;
}

termios pty_run::mode() const
{
    termios t{};
    ::tcgetattr(slave_ >= 0 ? slave_ : master_, &t);
    return t;
}

void pty_run::set_mode(const termios& t)
{
    // TCSANOW leaves unread input in place, which take_unread_input depends on.
    if (::tcsetattr(slave_, TCSANOW, &t) != 0)
        throw std::runtime_error("tcsetattr failed");
}

std::string pty_run::take_unread_input()
{
    // A program still reading would hold the terminal's input, and this
    // read would wait behind it.
    if (!reaped_ && pid_ > 0) {
        if (job_ > 0)
            ::kill(job_, SIGKILL);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    // In line mode only whole lines count as readable; out of it, every
    // byte does.
    const termios kept = mode();
    termios bytewise = kept;
    bytewise.c_lflag &= ~ICANON;
    // With both at zero, a read on an empty queue returns 0 at once, which ends the loop below.
    bytewise.c_cc[VMIN] = 0;
    bytewise.c_cc[VTIME] = 0;
    set_mode(bytewise);
    std::string unread;
    char block[256];
    ssize_t n;
    while ((n = ::read(slave_, block, sizeof block)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            unread.append(block, static_cast<std::size_t>(n));
    set_mode(kept);
    return unread;
}

bool pty_run::wait_for_raw_mode(int timeout_ms)
{
    for (int waited = 0; mode().c_lflag & ICANON; waited += 5) {
        if (waited >= timeout_ms)
            return false;
        drain(0);
        sleep_ms(5);
    }
    return true;
}

int pty_run::wait(int timeout_ms)
{
    if (job_ > 0) {
        int status = -1;
        // Stop reports are passed over, and each report awaited gets the full timeout again.
        for (char kind; (kind = next_report(timeout_ms, status)) != 'E';)
            if (kind == 0)
                return -1;
        ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
        drain(0);
        return status;
    }
    for (int waited = 0;; waited += 5) {
        drain(0);
        int status;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            drain(0);
            return status;
        }
        // reaped_ stays false here, so the destructor still kills and collects the child.
        if (waited >= timeout_ms)
            return -1;
        sleep_ms(5);
    }
}

// Differences are joined by semicolons, as in "c_lflag 0xa, expected 0x8; c_cc[6] 0x0, expected
// 0x1".
std::string mode_difference(const termios& got, const termios& expected)
{
    std::string text;
    const auto field = [&text](const char* name, unsigned long a, unsigned long b) {
        if (a == b)
            return;
        char line[128];
        std::snprintf(line, sizeof line, "%s%s 0x%lx, expected 0x%lx", text.empty() ? "" : "; ", name, a, b);
        text += line;
    };
    field("c_iflag", got.c_iflag, expected.c_iflag);
    field("c_oflag", got.c_oflag, expected.c_oflag);
    field("c_cflag", got.c_cflag, expected.c_cflag);
    field("c_lflag", got.c_lflag, expected.c_lflag);
    field("c_line", got.c_line, expected.c_line);
    for (int i = 0; i < NCCS; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c_cc[%d]", i);
        field(name, got.c_cc[i], expected.c_cc[i]);
    }
    field("input speed", ::cfgetispeed(&got), ::cfgetispeed(&expected));
    field("output speed", ::cfgetospeed(&got), ::cfgetospeed(&expected));
    return text;
}

}  // namespace support
