#pragma once

// The trusted read: the one way the program reads a file it did not make in this run.

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/stat.h>

// A file the program did not make, read when it is a regular file of a user who may write served (see
// FileWriters.h; an empty served: this user or the administrator), opened without following a link and
// without blocking, and not longer than nLimit bytes; what is read is what was judged (the descriptor's own
// status, not the name's). Such a file lies in a folder others may write into, where another user may plant
// any name: a journal that names our files, a link to a file of ours, a FIFO or a device that never ends a
// read.
enum class ETrustedRead
{
    eRead,       // strBytes holds the whole file, status its status
    eMissing,    // no such name
    eRefused,    // there, but not to be trusted: strWhy says why ("it belongs to another user", ...)
    eCannotTell, // the open or the read failed (iErr): neither read nor known to be missing
};
struct STrustedRead
{
    ETrustedRead eAnswer = ETrustedRead::eCannotTell;
    int iErr = 0;
    std::string strWhy;
    struct stat status = {};
};
STrustedRead ReadTrustedFile(const std::filesystem::path& path, std::size_t nLimit, std::string& strBytes,
                             const std::filesystem::path& served = std::filesystem::path());
// strWhy of a file refused for its length alone.
extern const char* const g_pszLongerThanOurs;
