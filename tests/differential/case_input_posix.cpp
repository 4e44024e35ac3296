// On POSIX the case is a temporary file, rewritten for each case and read
// from its start for each extraction: a read of a regular file takes a
// whole block whenever the file still holds one.
#include "case_input.h"

#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

#include "write_all.h"

namespace {

// Removed by the C library when the driver ends.
std::FILE* const file = std::tmpfile();
off_t file_size = 0;

}  // namespace

case_input::case_input(const std::string& bytes)
{
    if (file == nullptr)
        return;
    const int fd = fileno(file);
    // Cut only after a longer case: a cut costs more than the write.
    const off_t size = static_cast<off_t>(bytes.size());
    written_ = ::lseek(fd, 0, SEEK_SET) == 0 && support::write_all(fd, bytes) &&
               (size >= file_size || ::ftruncate(fd, size) == 0);
    if (written_)
        file_size = size;
}

case_input::~case_input() = default;

int case_input::open()
{
    const int fd = written_ ? fileno(file) : -1;
    return fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? fd : -1;
}
