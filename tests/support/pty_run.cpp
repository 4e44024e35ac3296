#include "pty_run.h"

#include <cerrno>
#include <csignal>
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
        ::execl(FTOC_BINARY, FTOC_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

pty_run::~pty_run()
{
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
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
    ::tcgetattr(master_, &t);
    return t;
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

}  // namespace support
