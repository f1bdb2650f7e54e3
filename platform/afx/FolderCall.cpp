#include "afx/FolderCall.h"

#include "afx/HeldFolder.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

int CFolderCall::Open(const fs::path& path, int iFlags, mode_t mode)
{
    const CHeldFolder::SAt at = CHeldFolder::At(path);
    return ::openat(at.fd, at.name.c_str(), iFlags, mode);
}

int CFolderCall::LStat(const fs::path& path, struct stat& status)
{
    const CHeldFolder::SAt at = CHeldFolder::At(path);
    return ::fstatat(at.fd, at.name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
}

int CFolderCall::Stat(const fs::path& path, struct stat& status)
{
    const CHeldFolder::SAt at = CHeldFolder::At(path);
    return ::fstatat(at.fd, at.name.c_str(), &status, 0);
}

int CFolderCall::Unlink(const fs::path& path)
{
    const CHeldFolder::SAt at = CHeldFolder::At(path);
    return ::unlinkat(at.fd, at.name.c_str(), 0);
}

int CFolderCall::Rename(const fs::path& from, const fs::path& to, unsigned uFlags)
{
    const CHeldFolder::SAt atFrom = CHeldFolder::At(from);
    const CHeldFolder::SAt atTo = CHeldFolder::At(to);
    return uFlags == 0 ? ::renameat(atFrom.fd, atFrom.name.c_str(), atTo.fd, atTo.name.c_str())
                       : ::renameat2(atFrom.fd, atFrom.name.c_str(), atTo.fd, atTo.name.c_str(), uFlags);
}

int CFolderCall::Link(const fs::path& from, const fs::path& to)
{
    const CHeldFolder::SAt atFrom = CHeldFolder::At(from);
    const CHeldFolder::SAt atTo = CHeldFolder::At(to);
    return ::linkat(atFrom.fd, atFrom.name.c_str(), atTo.fd, atTo.name.c_str(), 0);
}

bool CFolderCall::Names(const fs::path& folder, std::vector<std::string>& vctNames)
{
    vctNames.clear();
    const int fd = Open(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* pDir = ::fdopendir(fd);
    if (!pDir) {
        const int iErr = errno;
        ::close(fd);
        errno = iErr;
        return false;
    }
    errno = 0;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (strName != "." && strName != "..")
            vctNames.push_back(strName);
        errno = 0;
    }
    const int iErr = errno;
    ::closedir(pDir);
    errno = iErr;
    return iErr == 0;
}

int CFolderCall::WriteAll(int fd, std::string_view strBytes)
{
    while (!strBytes.empty()) {
        const ssize_t n = ::write(fd, strBytes.data(), strBytes.size());
        if (n > 0)
            strBytes.remove_prefix(static_cast<size_t>(n));
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}
