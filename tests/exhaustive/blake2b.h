// BLAKE2b (RFC 7693), unkeyed, for the digests of the exhaustive runs: a
// real hash, so that differences cannot cancel out as in a sum, and one
// that Python's hashlib and coreutils' b2sum compute too. The bytes are
// read and the digest written little-endian on every processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace exhaustive {

class blake2b {
public:
    // A digest of 1 to 64 bytes.
    explicit blake2b(std::size_t digest_size = 32);

    void update(const void* data, std::size_t size);

    // The digest as lower-case hex; the object is spent.
    std::string hex_digest();

private:
    void compress(const unsigned char* block, bool last);

    std::uint64_t h_[8];
    std::uint64_t count_[2] = {0, 0};  // bytes hashed, 128 bits
    unsigned char block_[128];
    std::size_t filled_ = 0;  // bytes of block_ held back
    std::size_t digest_size_;
};

}  // namespace exhaustive
