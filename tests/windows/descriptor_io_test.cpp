// Descriptors 0 and 1 on Windows' standard handles: bytes pass unchanged in
// both directions (the text-mode rules are ftoc's own buffers' job, and a
// second translation would double them), the ends of a pipe read as end of
// input and fail a write, and only a console counts as one: the NUL
// device, a file and a pipe do not; a pipe in no-wait mode is waited on.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "console/descriptor_io.h"

namespace {

// Puts `h` in as a standard handle for as long as this lives.
class standard_handle {
public:
    standard_handle(DWORD which, HANDLE h) : which_(which), before_(::GetStdHandle(which))
    {
        ::SetStdHandle(which_, h);
    }
    ~standard_handle() { ::SetStdHandle(which_, before_); }

private:
    DWORD which_;
    HANDLE before_;
};

struct pipe_pair {
    HANDLE read = nullptr, write = nullptr;
    pipe_pair() { EXPECT_TRUE(::CreatePipe(&read, &write, nullptr, 0)); }
    ~pipe_pair()
    {
        close_read();
        close_write();
    }
    void close_read()
    {
        if (read)
            ::CloseHandle(read);
        read = nullptr;
    }
    void close_write()
    {
        if (write)
            ::CloseHandle(write);
        write = nullptr;
    }
};

// A file in the temporary directory, deleted when the handle closes.
HANDLE temp_file()
{
    char dir[MAX_PATH], path[MAX_PATH];
    EXPECT_NE(::GetTempPathA(MAX_PATH, dir), 0u);
    EXPECT_NE(::GetTempFileNameA(dir, "ftc", 0, path), 0u);
    return ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

const std::string bytes("a\nb\r\n\x1a\xff", 7);

}  // namespace

// None of the handles put in here is a console; with a console present,
// the key path test shows it counted and NUL still not.
TEST(DescriptorIo, NulAFileAPipeAndNoHandleAreNoConsole)
{
    const HANDLE nul = ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetFileType(nul), static_cast<DWORD>(FILE_TYPE_CHAR)) << "NUL is a character device";
    const HANDLE file = temp_file();
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    pipe_pair pipe;
    const struct {
        const char* name;
        HANDLE h;
    } outputs[] = {
        {"NUL", nul}, {"a file", file}, {"a pipe", pipe.write}, {"no handle", INVALID_HANDLE_VALUE}};
    for (const auto& o : outputs) {
        standard_handle out(STD_OUTPUT_HANDLE, o.h);
        EXPECT_FALSE(console::is_console(1)) << o.name;
    }
    ::CloseHandle(nul);
    ::CloseHandle(file);
}

TEST(DescriptorIo, BytesPassUnchanged)
{
    const HANDLE file = temp_file();
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        standard_handle out(STD_OUTPUT_HANDLE, file);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const long n = console::write_descriptor(1, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }
    ASSERT_EQ(::SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
    standard_handle in(STD_INPUT_HANDLE, file);
    char block[512];
    std::string read;
    for (int n; (n = console::read_descriptor(0, block, sizeof block)) > 0;)
        read.append(block, static_cast<std::size_t>(n));
    EXPECT_EQ(read, bytes);
    ::CloseHandle(file);
}

// A read returns what is there, not a full block; the writer gone is end
// of input, and a reader gone fails the write without ending the run.
TEST(DescriptorIo, PipeEnds)
{
    pipe_pair pipe;
    DWORD written;
    ASSERT_TRUE(::WriteFile(pipe.write, "98.6\n", 5, &written, nullptr));
    standard_handle in(STD_INPUT_HANDLE, pipe.read);
    char block[512];
    EXPECT_EQ(console::read_descriptor(0, block, sizeof block), 5);
    EXPECT_EQ(std::string(block, 5), "98.6\n");
    pipe.close_write();
    EXPECT_EQ(console::read_descriptor(0, block, sizeof block), 0);

    pipe_pair closed;
    closed.close_read();
    standard_handle out(STD_OUTPUT_HANDLE, closed.write);
    EXPECT_EQ(console::write_descriptor(1, "x", 1), -1);
}

// A pipe that its creator left in no-wait mode: a read with nothing there
// yet, and a write that finds the pipe full, wait until the other end has
// written or read, and the pipe's mode stays the creator's.
TEST(DescriptorIo, NoWaitPipesWait)
{
    const auto set_no_wait = [](HANDLE h) {
        DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
        return ::SetNamedPipeHandleState(h, &mode, nullptr, nullptr) != 0;
    };
    const auto no_wait = [](HANDLE h) {
        DWORD state = 0;
        return ::GetNamedPipeHandleStateA(h, &state, nullptr, nullptr, nullptr, nullptr, 0) &&
               (state & PIPE_NOWAIT);
    };
    {
        pipe_pair pipe;
        ASSERT_TRUE(set_no_wait(pipe.read));
        const HANDLE writer = pipe.write;
        std::thread late([writer] {
            ::Sleep(200);
            DWORD written;
            ::WriteFile(writer, "98.6\n", 5, &written, nullptr);
        });
        standard_handle in(STD_INPUT_HANDLE, pipe.read);
        char block[512];
        const int n = console::read_descriptor(0, block, sizeof block);
        late.join();
        EXPECT_EQ(std::string(block, n > 0 ? static_cast<std::size_t>(n) : 0), "98.6\n");
        EXPECT_TRUE(no_wait(pipe.read));
    }
    {
        pipe_pair pipe;
        ASSERT_TRUE(set_no_wait(pipe.write));
        const std::string filling(4096, 'f');
        std::size_t filled = 0;
        for (DWORD written = 1; written > 0 && filled < (1u << 24); filled += written)
            ASSERT_TRUE(::WriteFile(pipe.write, filling.data(), static_cast<DWORD>(filling.size()), &written,
                                    nullptr));
        const HANDLE reader = pipe.read;
        std::string drained;
        std::thread late([reader, &drained, filled] {
            ::Sleep(300);
            char block[4096];
            DWORD n;
            while (drained.size() < filled + 1 && ::ReadFile(reader, block, sizeof block, &n, nullptr) &&
                   n > 0)
                drained.append(block, n);
        });
        standard_handle out(STD_OUTPUT_HANDLE, pipe.write);
        EXPECT_EQ(console::write_descriptor(1, "x", 1), 1);
        late.join();
        EXPECT_EQ(drained.size(), filled + 1);
        EXPECT_EQ(drained.back(), 'x');
        EXPECT_TRUE(no_wait(pipe.write));
    }
}
