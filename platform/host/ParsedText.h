#pragma once

// What an input file held when it was parsed: its size and a digest of its bytes. A value kept after the parse,
// so that a later look tells whether the file holds those very bytes still, without parsing it again.

#include <cstdint>
#include <filesystem>

struct SParsedText
{
    std::uint64_t nBytes = 0; // byte-order mark included
    std::uint64_t uDigest = 0;

    // Whether the file under path holds them now. Its size is asked first: a file that grew or shrank meanwhile
    // is told at once, without a byte of it read, and only a file of the parsed size is digested, never beyond
    // that size. False too when it cannot be read, and for anything but a regular file.
    bool HeldBy(const std::filesystem::path& path) const;
    // The same of the file open for reading as fd, read from its start (its offset is left as it was).
    bool HeldByOpen(int fd) const;
};
