// One case of the differential as the program's standard input: a real
// descriptor that holds the case's bytes and then reports end of input,
// read by stdin_buffer as ftoc reads descriptor 0.
#pragma once

#include <string>

class case_input {
public:
    explicit case_input(const std::string& bytes);
    ~case_input();
    case_input(const case_input&) = delete;
    case_input& operator=(const case_input&) = delete;

    // A descriptor number for stdin_buffer, its reading at the start of the
    // case, for one extraction; -1 when the platform could not make it.
    // The bytes are all in place before the first read, so that every read
    // but the last takes a whole block and the block boundaries fall where
    // the caller has put them.
    int open();

private:
#ifdef _WIN32
    const std::string& bytes_;  // written into a new pipe at each open
    void* pipe_ = nullptr;      // the read end of the current pipe
    void* saved_ = nullptr;     // the standard input handle before
#else
    bool written_ = false;  // the case file holds the bytes
#endif
};
