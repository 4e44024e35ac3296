// The key wait on a real console: records put into the console's input
// with WriteConsoleInputA, before the wait (type-ahead) and during it, and
// the code that getch returns; and Ctrl+C put in while ftoc.exe reads its
// entry from the same console. It needs a console, so its host test starts
// it on a pseudo-terminal; without one it says so and fails.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/descriptor_io.h"
#include "console/keys/getch.h"
#include "console/keys/key_channel.h"
#include "console/stdin_buffer.h"

namespace {

// The test's own handle on the console input, beside the key channel.
HANDLE console_input = INVALID_HANDLE_VALUE;

DWORD mode_now()
{
    DWORD mode = 0;
    EXPECT_TRUE(::GetConsoleMode(console_input, &mode));
    return mode;
}

INPUT_RECORD key(bool down, WORD virtual_key, DWORD control, char character)
{
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    r.Event.KeyEvent.dwControlKeyState = control;
    r.Event.KeyEvent.uChar.AsciiChar = character;
    return r;
}

INPUT_RECORD mouse()
{
    INPUT_RECORD r{};
    r.EventType = MOUSE_EVENT;
    r.Event.MouseEvent.dwMousePosition = {3, 4};
    r.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
    return r;
}

INPUT_RECORD window_size()
{
    INPUT_RECORD r{};
    r.EventType = WINDOW_BUFFER_SIZE_EVENT;
    r.Event.WindowBufferSizeEvent.dwSize = {100, 40};
    return r;
}

INPUT_RECORD focus()
{
    INPUT_RECORD r{};
    r.EventType = FOCUS_EVENT;
    r.Event.FocusEvent.bSetFocus = TRUE;
    return r;
}

void put(const std::vector<INPUT_RECORD>& records)
{
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteConsoleInputA(console_input, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
}

// Whether a press of `virtual_key` is still queued for the console's next
// reader. The console may add records of its own (a resize), so the queue
// is searched, not counted.
bool still_queued(WORD virtual_key)
{
    INPUT_RECORD records[64];
    DWORD n = 0;
    EXPECT_TRUE(::PeekConsoleInputA(console_input, records, 64, &n));
    for (DWORD i = 0; i < n; ++i)
        if (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown &&
            records[i].Event.KeyEvent.wVirtualKeyCode == virtual_key)
            return true;
    return false;
}

// ftoc.exe of this build, beside this program's folder (build-windows/);
// "" if this program's own path is not known.
std::string ftoc_exe()
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0)
        return "";
    const std::string self(path, length);
    return self.substr(0, self.find_last_of('\\') + 1) + "..\\..\\ftoc.exe";
}

class KeyPath : public testing::Test {
protected:
    void SetUp() override { ::FlushConsoleInputBuffer(console_input); }
    void TearDown() override { ::FlushConsoleInputBuffer(console_input); }
};

}  // namespace

// With a console present, it counts as one and the NUL device still does
// not: NUL is a character device as the console is, but has no console
// mode.
TEST_F(KeyPath, OnlyTheConsoleIsAConsole)
{
    EXPECT_TRUE(console::is_console(1)) << "standard output on the terminal";
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE nul =
        ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE screen =
        ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetFileType(nul), static_cast<DWORD>(FILE_TYPE_CHAR)) << "NUL is a character device";
    const HANDLE standard_output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, nul);
    EXPECT_FALSE(console::is_console(1)) << "NUL";
    ::SetStdHandle(STD_OUTPUT_HANDLE, screen);
    EXPECT_TRUE(console::is_console(1)) << "the console's screen, opened by name";
    ::SetStdHandle(STD_OUTPUT_HANDLE, standard_output);
    ::CloseHandle(nul);
    ::CloseHandle(screen);
}

// Queued before the wait: the entry's Enter released, a modifier alone, a
// mouse click, a resize, a focus change and a key without a code are all
// passed over; the key typed ahead ends the wait, and what follows it stays
// queued for the console's next reader.
TEST_F(KeyPath, TypeAheadTakenFirstAndTheRestSkipped)
{
    const DWORD before = mode_now();
    put({
        key(false, VK_RETURN, 0, '\r'),
        key(true, VK_SHIFT, SHIFT_PRESSED, 0),
        key(false, VK_SHIFT, 0, 0),
        mouse(),
        window_size(),
        focus(),
        key(true, '1', LEFT_CTRL_PRESSED, 0),
        key(true, 'X', 0, 'x'),
        key(true, 'Y', 0, 'y'),
    });
    EXPECT_EQ(getch(), 'x');
    EXPECT_EQ(mode_now(), before);
    EXPECT_TRUE(still_queued('Y')) << "the key after the press must be left for the next reader";
}

// Ctrl+C put in while getch waits: the console is raw then, exactly as the
// mode found with the key wait's flags off, and Ctrl+C is the key 3, no
// interrupt. Afterwards the mode is the one found.
TEST_F(KeyPath, CtrlCDuringTheWaitIsTheKey3)
{
    const DWORD before = mode_now();
    ASSERT_TRUE(before & ENABLE_PROCESSED_INPUT) << "the console should start with Ctrl+C as an interrupt";
    std::atomic<DWORD> during{before};
    std::thread typist([&] {
        for (int waited = 0; waited < 10000 && during == before; waited += 5) {
            ::Sleep(5);
            during = mode_now();
        }
        put({key(true, VK_CONTROL, LEFT_CTRL_PRESSED, 0), key(true, 'C', LEFT_CTRL_PRESSED, 3)});
    });
    const int code = getch();
    typist.join();
    EXPECT_EQ(code, 3);
    const DWORD off = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT |
                      ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
    EXPECT_EQ(during.load(), before & ~off) << std::hex << "found 0x" << before;
    EXPECT_EQ(mode_now(), before);
}

// A two-code key: 0 now, its second code at the next call without reading
// the console, whose queue the second call leaves alone.
TEST_F(KeyPath, TwoCodeKey)
{
    put({key(true, VK_F1, 0, 0), key(true, 'Z', 0, 'z')});
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 59);
    EXPECT_TRUE(still_queued('Z'));
}

// Typed as a line on the console: one key press a character, then Enter.
std::vector<INPUT_RECORD> typed_line(const std::string& text)
{
    std::vector<INPUT_RECORD> records;
    for (const char c : text) {
        const WORD virtual_key =
            c == ' ' ? VK_SPACE : static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        records.push_back(key(true, virtual_key, 0, c));
    }
    records.push_back(key(true, VK_RETURN, 0, '\r'));
    return records;
}

// An entry line longer than one read: what the read did not take stays
// with the console for its next reader, unless the wait drops it first.
// The next line read is then the next line typed.
TEST_F(KeyPath, RestOfALongEntryLineIsDropped)
{
    ASSERT_TRUE(mode_now() & ENABLE_LINE_INPUT);
    put(typed_line("9" + std::string(600, ' ') + "zz"));
    // The entry reads standard input through its buffer, which notes where
    // each read ended.
    console::stdin_buffer input(0);
    ASSERT_EQ(input.sgetc(), '9');
    ASSERT_EQ(input.in_avail(), console::stdin_buffer::block_size);
    console::drop_rest_of_entry_line();
    char block[512];
    put(typed_line("7"));
    const int n = console::read_descriptor(0, block, sizeof block);
    EXPECT_EQ(std::string(block, n > 0 ? n : 0), "7\r\n");
}

// Ctrl+C while ftoc.exe reads its entry from the console: the interrupt
// ends the run at once, so nothing after the entry is written.
TEST_F(KeyPath, CtrlCDuringTheEntryEndsTheRun)
{
    const std::string ftoc = ftoc_exe();
    ASSERT_FALSE(ftoc.empty());

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    char dir[MAX_PATH], out_path[MAX_PATH];
    ASSERT_NE(::GetTempPathA(MAX_PATH, dir), 0u);
    ASSERT_NE(::GetTempFileNameA(dir, "ftc", 0, out_path), 0u);
    const HANDLE out =
        ::CreateFileA(out_path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                      CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION child{};
    std::string command = "\"" + ftoc + "\"";
    ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &child))
        << ftoc;
    // The first label is written before the entry is read.
    const std::string first_label = "\r\nTemperatura em Ferenhiet:\t";
    std::string written;
    for (int waited = 0; waited < 20000 && written != first_label; waited += 5) {
        ::Sleep(5);
        char block[256];
        DWORD n = 0;
        ::SetFilePointer(out, 0, nullptr, FILE_BEGIN);
        ::ReadFile(out, block, sizeof block, &n, nullptr);
        written.assign(block, n);
    }
    ASSERT_EQ(written, first_label);
    ::Sleep(100);  // into the read
    // The interrupt reaches every process on the console, and may reach
    // this one late: it ignores Ctrl+C from now on.
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    put({key(true, '9', 0, '9'), key(true, 'C', LEFT_CTRL_PRESSED, 3)});
    const bool ended = ::WaitForSingleObject(child.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended)
        ::TerminateProcess(child.hProcess, 1);
    EXPECT_TRUE(ended) << "Ctrl+C did not end the run";
    char block[256];
    DWORD n = 0;
    ::SetFilePointer(out, 0, nullptr, FILE_BEGIN);
    ::ReadFile(out, block, sizeof block, &n, nullptr);
    EXPECT_EQ(std::string(block, n), first_label) << "nothing may follow the entry";
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(out);
    ::DeleteFileA(out_path);
}

namespace {

const std::string first_label = "\r\nTemperatura em Ferenhiet:\t";
const std::string whole_text = first_label + "\r\nTemperatura em celsius:\t100";

// Whole runs of ftoc.exe started from here, on this console, with standard
// input and output in files of their own.
class ChildRun : public KeyPath {
protected:
    void SetUp() override
    {
        KeyPath::SetUp();
        char dir[MAX_PATH];
        ASSERT_NE(::GetTempPathA(MAX_PATH, dir), 0u);
        ASSERT_NE(::GetTempFileNameA(dir, "ftc", 0, in_path_), 0u);
        ASSERT_NE(::GetTempFileNameA(dir, "ftc", 0, out_path_), 0u);
    }
    void TearDown() override
    {
        if (child_.hProcess) {
            ::TerminateProcess(child_.hProcess, 1);
            ::CloseHandle(child_.hThread);
            ::CloseHandle(child_.hProcess);
        }
        ::DeleteFileA(in_path_);
        ::DeleteFileA(out_path_);
        KeyPath::TearDown();
    }

    // Starts ftoc.exe with `input` as its standard input.
    void start(const char* input, DWORD flags)
    {
        const std::string ftoc = ftoc_exe();
        ASSERT_FALSE(ftoc.empty());
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const HANDLE in =
            ::CreateFileA(in_path_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherited, CREATE_ALWAYS, 0, nullptr);
        const HANDLE out = ::CreateFileA(out_path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherited, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(in, INVALID_HANDLE_VALUE);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        DWORD n = 0;
        ASSERT_TRUE(::WriteFile(in, input, static_cast<DWORD>(std::strlen(input)), &n, nullptr));
        ::SetFilePointer(in, 0, nullptr, FILE_BEGIN);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = out;
        std::string command = "\"" + ftoc + "\"";
        const BOOL started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                              nullptr, &startup, &child_);
        ::CloseHandle(in);
        ::CloseHandle(out);
        ASSERT_TRUE(started) << ftoc;
    }

    // The child's exit code, or -1 if it has not ended within timeout_ms.
    long long ended(DWORD timeout_ms)
    {
        DWORD code = 0;
        if (::WaitForSingleObject(child_.hProcess, timeout_ms) != WAIT_OBJECT_0 ||
            !::GetExitCodeProcess(child_.hProcess, &code))
            return -1;
        return code;
    }

    // Waits until the console's input is raw: the child's key wait has begun.
    bool reaches_key_wait()
    {
        for (int waited = 0; waited < 20000; waited += 5) {
            if (!(mode_now() & ENABLE_LINE_INPUT))
                return true;
            if (ended(5) != -1)
                return false;
        }
        return false;
    }

    std::string output() const
    {
        const HANDLE h = ::CreateFileA(out_path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
        char block[256];
        DWORD n = 0;
        ::ReadFile(h, block, sizeof block, &n, nullptr);
        ::CloseHandle(h);
        return std::string(block, n);
    }

    PROCESS_INFORMATION child_{};

private:
    char in_path_[MAX_PATH];
    char out_path_[MAX_PATH];
};

BOOL WINAPI outlive_interrupts(DWORD)
{
    return TRUE;
}

}  // namespace

// ftoc.exe in this console's window, with every standard handle
// redirected, waits for a key; an interrupt sent to the console there (its
// input raw, so it comes as an event, not a key) ends the run by its
// default handling, but only after the mode is back and the output held
// for the file is written out.
TEST_F(ChildRun, AnInterruptAtTheWaitKeepsTheHeldOutput)
{
    const DWORD before = mode_now();
    // This process takes the interrupt too and lives on; the child must not
    // inherit a Ctrl+C ignored.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    ASSERT_TRUE(::SetConsoleCtrlHandler(outlive_interrupts, TRUE));
    start("212\n", 0);
    ASSERT_TRUE(reaches_key_wait());
    EXPECT_EQ(ended(500), -1) << "the key wait ended without a key";
    EXPECT_EQ(output(), first_label) << "held during the key wait";
    ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    // Windows ends the process with STATUS_CONTROL_C_EXIT, wine with 0.
    const long long code = ended(10000);
    EXPECT_TRUE(code == static_cast<long long>(STATUS_CONTROL_C_EXIT) || code == 0) << code;
    EXPECT_EQ(output(), whole_text);
    EXPECT_EQ(mode_now(), before);
}

// A child started without a window gets a console whose input has a mode
// but never delivers a key: the console's window decides, and without one
// there is no wait. (In this console's window the run waits: the test
// above.)
TEST_F(ChildRun, AConsoleWithoutAWindowHasNoWait)
{
    start("212\n", CREATE_NO_WINDOW);
    EXPECT_EQ(ended(20000), 0) << "no wait without a window";
    EXPECT_EQ(output(), whole_text);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    console_input = ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode;
    if (console_input == INVALID_HANDLE_VALUE || !::GetConsoleMode(console_input, &mode)) {
        std::fprintf(stderr, "key_path_test: no console to reach; it must run on a terminal, "
                             "with standard input on it\n");
        return 1;
    }
    console::open_key_channel();
    const int result = RUN_ALL_TESTS();
    console::close_key_channel();
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "key_path_test: no test ran\n");
        return 1;
    }
    // A run that an interrupt ended may show an exit status of 0 under
    // wine: the host test also looks for this line, written only here.
    if (result == 0)
        std::printf("key_path_test:passed\n");
    return result;
}
