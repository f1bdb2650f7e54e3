#pragma once

// CFolderCall: the one set of system calls through which the file layer names a file. A path in a folder a run
// holds (see CHeldFolder) is asked for relative to the held folder's descriptor (openat, fstatat, unlinkat,
// renameat2, linkat, mkdirat), so that the file lands in the folder that was checked whatever its name leads to
// now, with no help of /proc; any other path is asked for as given. Each answers as its system call does: -1
// (or false) with errno set. A call of the file layer that names a file by a path outside this set is a fault
// to be found by reading: grep for "::open(", "::rename", "::unlink", "::link(", "::lstat(", "::stat(".

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

class CFolderCall
{
public:
    // openat: a descriptor, or -1 with errno.
    static int Open(const std::filesystem::path& path, int iFlags, mode_t mode = 0);
    // fstatat without following a link at the end (LStat) or following it (Stat): 0, or -1 with errno.
    static int LStat(const std::filesystem::path& path, struct stat& status);
    static int Stat(const std::filesystem::path& path, struct stat& status);
    // unlinkat of a file: 0, or -1 with errno.
    static int Unlink(const std::filesystem::path& path);
    // renameat (uFlags 0) or renameat2 (RENAME_NOREPLACE): 0, or -1 with errno.
    static int Rename(const std::filesystem::path& from, const std::filesystem::path& to, unsigned uFlags);
    // linkat of from's file (not followed) under to: 0, or -1 with errno.
    static int Link(const std::filesystem::path& from, const std::filesystem::path& to);
    // The names in folder ("." and ".." left out), in the order the system gives them; false with errno when
    // it cannot be read.
    static bool Names(const std::filesystem::path& folder, std::vector<std::string>& vctNames);
    // write(2) of all of strBytes at fd's offset, taken up again after a signal or a short write: 0, or the
    // errno of the write that failed (EIO for one that wrote nothing).
    static int WriteAll(int fd, std::string_view strBytes);
};
