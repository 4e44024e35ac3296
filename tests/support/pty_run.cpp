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

void sleep_ms(int ms)
{
    const timespec pause{0, ms * 1000L * 1000L};
    ::nanosleep(&pause, nullptr);
}

}  // namespace

pty_run::pty_run(int in_fd, int out_fd)
{
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0)
        throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        if (in_fd >= 0)
            ::dup2(in_fd, 0);
        if (out_fd >= 0)
            ::dup2(out_fd, 1);
        if (in_fd == closed)
            ::close(0);
        if (out_fd == closed)
            ::close(1);
        exec_program();
    }
    open_slave();
}

pty_run::pty_run(const std::function<int()>& child)
{
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0)
        throw std::runtime_error("forkpty failed");
    if (pid_ == 0)
        ::_exit(child());
    open_slave();
}

void pty_run::open_slave()
{
    // Close-on-exec, so that a later run's program does not hold this
    // terminal open.
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    const char* name = ::ptsname(master_);
    slave_ = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave_ < 0)
        throw std::runtime_error("cannot open the terminal's own side");
}

pty_run::~pty_run()
{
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
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("write to pty failed");
        done += static_cast<std::size_t>(n);
    }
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
    if (::tcsetattr(slave_, TCSANOW, &t) != 0)
        throw std::runtime_error("tcsetattr failed");
}

std::string pty_run::take_unread_input()
{
    // A program still reading would hold the terminal's input, and this
    // read would wait behind it.
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    // In line mode only whole lines count as readable; out of it, every
    // byte does.
    const termios kept = mode();
    termios bytewise = kept;
    bytewise.c_lflag &= ~ICANON;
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
    for (int waited = 0;; waited += 5) {
        drain(0);
        int status;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            drain(0);
            return status;
        }
        if (waited >= timeout_ms)
            return -1;
        sleep_ms(5);
    }
}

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
