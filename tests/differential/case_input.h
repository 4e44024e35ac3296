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
    const std::string& bytes_;
    bool written_ = false;   // POSIX: the case file holds the bytes
    void* pipe_ = nullptr;   // Windows: the read end of the current pipe
    void* saved_ = nullptr;  // Windows: the standard input handle before
};
