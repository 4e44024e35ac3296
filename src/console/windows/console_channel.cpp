#include "console/windows/console_channel.h"

#include "console/keys/key_channel.h"

namespace console {

namespace {
HANDLE channel = INVALID_HANDLE_VALUE;
}

HANDLE console_channel()
{
    return channel;
}

void open_key_channel()
{
    // The console's own input, whatever standard input is. Not inherited:
    // the security attributes are left null.
    channel = ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
}

void close_key_channel()
{
    if (channel != INVALID_HANDLE_VALUE)
        ::CloseHandle(channel);
    channel = INVALID_HANDLE_VALUE;
}

}  // namespace console
