// Descriptors 0 and 1 as the process's standard handles. The bytes pass
// through untouched: ftoc's own buffers apply the text-mode rules, so the C
// runtime's text mode, which would apply them a second time, is never used.
#include "console/descriptor_io.h"

#include <windows.h>

namespace console {

namespace {

HANDLE standard_handle(int fd)
{
    switch (fd) {
    case 0: return ::GetStdHandle(STD_INPUT_HANDLE);
    case 1: return ::GetStdHandle(STD_OUTPUT_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

bool usable(HANDLE h)
{
    return h != INVALID_HANDLE_VALUE && h != nullptr;
}

}  // namespace

void prepare_descriptors()
{
    // A closed pipe fails WriteFile with an error; there is no signal to
    // turn off.
}

int read_descriptor(int fd, char* buffer, int size)
{
    const HANDLE h = standard_handle(fd);
    if (!usable(h) || size <= 0)
        return 0;
    for (;;) {
        DWORD n = 0;
        ::SetLastError(ERROR_SUCCESS);
        const BOOL read = ::ReadFile(h, buffer, static_cast<DWORD>(size), &n, nullptr);
        if (read && n > 0)
            return static_cast<int>(n);
        // Ctrl+C or Ctrl+Break at the console cuts a line read short while
        // the default handler ends the process on a thread of its own.
        // Taken for end of input, the run would race on and write its
        // result; read again and let the handler end it.
        DWORD mode;
        const DWORD error = ::GetLastError();
        if (error == ERROR_OPERATION_ABORTED && ::GetConsoleMode(h, &mode))
            continue;
        // A pipe that its creator left in no-wait mode has nothing yet: not
        // the end of input. Its mode is the creator's; the read waits here.
        if (error == ERROR_NO_DATA && !read) {
            ::Sleep(1);
            continue;
        }
        // Any other failure is end of input, as a pipe whose writer has gone
        // reports (ERROR_BROKEN_PIPE): the entry has nothing more to read.
        return 0;
    }
}

long write_descriptor(int fd, const char* data, std::size_t size)
{
    const HANDLE h = standard_handle(fd);
    // One call writes at most a DWORD's worth; the caller writes the rest.
    constexpr std::size_t most = 1u << 30;
    if (!usable(h) || size == 0)
        return -1;
    for (;;) {
        DWORD n = 0;
        if (!::WriteFile(h, data, static_cast<DWORD>(size < most ? size : most), &n, nullptr))
            return -1;
        if (n > 0)
            return static_cast<long>(n);
        // A pipe in no-wait mode that is full takes nothing and reports
        // success: the bytes go once its reader has made room.
        ::Sleep(1);
    }
}

bool is_console(int fd)
{
    const HANDLE h = standard_handle(fd);
    DWORD mode;
    // The NUL device is a character device too, but it has no console mode.
    return usable(h) && ::GetFileType(h) == FILE_TYPE_CHAR && ::GetConsoleMode(h, &mode);
}

}  // namespace console
