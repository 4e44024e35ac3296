// One run of a command that runs the program (say, under strace) on a
// fresh pseudo-terminal that is its controlling terminal, with standard
// input a file holding an entry and standard output as asked; a key is
// typed once the key wait has begun. Prints one line of what came of it:
//
//   status <exit N | signal N | hang> mode <same | the difference> output <bytes, C-escaped>
//
//   fault_run file|gone|stalled -- COMMAND...
//
//   file     standard output a file; its bytes are printed
//   gone     a pipe whose reader has gone
//   stalled  a pipe whose reader stops reading without closing: it is
//            filled once the wait has begun, and SIGTERM is sent to the
//            command 300 ms after the key; what the reader got, less the
//            filling, is printed, and a run that outlives the key by 3 s
//            is a hang
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "process.h"
#include "pty_run.h"

namespace {

// The command has ended, not reaped yet.
bool ended(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s file|gone|stalled -- COMMAND...\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    std::vector<char*> command(argv + 3, argv + argc);
    command.push_back(nullptr);

    support::temp_file in("100\n");
    support::temp_file out;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return 2;
    const int in_fd = in.open_for_reading();
    const int out_fd = output == "file" ? out.open_for_writing() : ends[1];
    if (output == "gone")
        ::close(ends[0]);
    // The child inherits the disposition: SIGPIPE's default, as a shell
    // would leave it.
    std::signal(SIGPIPE, SIG_DFL);

    support::pty_run run([&] {
        support::place_standard_descriptors(in_fd, out_fd, support::child_fd::inherited);
        ::execvp(command[0], command.data());
        return 127;
    });
    const termios before = run.mode();
    ::close(in_fd);
    if (output != "stalled")
        ::close(ends[1]);

    // Until the key wait has begun, or the command has ended without one.
    for (int waited = 0; (run.mode().c_lflag & ICANON) && !ended(run.pid()) && waited < 10000; waited += 5)
        support::sleep_ms(5);
    if (output == "stalled") {
        support::fill_pipe(ends[1]);
        ::fcntl(ends[1], F_SETFL, 0);
        ::close(ends[1]);
    }
    run.type("x");
    if (output == "stalled") {
        support::sleep_ms(300);
        ::kill(run.pid(), SIGTERM);
    }
    const int status = run.wait(output == "stalled" ? 3000 : 10000);

    std::string got;
    if (output == "file") {
        got = out.contents();
    } else if (output == "stalled") {
        // The filling is 'f' bytes, which the program's text never holds.
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        got = support::available(ends[0]);
        const std::size_t filling = got.find('f');
        if (filling != std::string::npos)
            got.erase(filling, got.find_last_of('f') + 1 - filling);
    }
    const std::string mode = support::mode_difference(run.mode(), before);
    std::string ending = "hang";
    if (status != -1)
        ending = (WIFEXITED(status) ? "exit " : "signal ") +
                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    std::printf("status %s mode %s output %s\n", ending.c_str(), mode.empty() ? "same" : mode.c_str(),
                support::escaped(got).c_str());
    return 0;
}
