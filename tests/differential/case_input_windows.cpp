// On Windows the console layer reads only the standard input handle, so
// that handle is pointed at a fresh pipe for each extraction, and back
// afterwards.
#include "case_input.h"

#include <windows.h>

case_input::case_input(const std::string& bytes) : bytes_(bytes), saved_(::GetStdHandle(STD_INPUT_HANDLE)) {}

case_input::~case_input()
{
    ::SetStdHandle(STD_INPUT_HANDLE, static_cast<HANDLE>(saved_));
    if (pipe_ != nullptr)
        ::CloseHandle(static_cast<HANDLE>(pipe_));
}

int case_input::open()
{
    if (pipe_ != nullptr) {
        ::SetStdHandle(STD_INPUT_HANDLE, static_cast<HANDLE>(saved_));
        ::CloseHandle(static_cast<HANDLE>(pipe_));
        pipe_ = nullptr;
    }
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    // A pipe whose buffer takes the whole case, so that it is written in
    // full before the first read and needs no writer beside the reader.
    const DWORD size = static_cast<DWORD>(bytes_.size() < 4096 ? 4096 : bytes_.size());
    if (!::CreatePipe(&reader, &writer, nullptr, size))
        return -1;
    pipe_ = reader;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes_.size();) {
        DWORD n = 0;
        written = ::WriteFile(writer, bytes_.data() + done, static_cast<DWORD>(bytes_.size() - done), &n,
                              nullptr) &&
                  n > 0;
        done += n;
    }
    ::CloseHandle(writer);  // the reader then meets end of input
    return written && ::SetStdHandle(STD_INPUT_HANDLE, reader) ? 0 : -1;
}
