#include "afx/FolderCall.h"

#include "afx/HeldFolder.h"
#include "afx/LockedFiles.h"
#include "afx/PathWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A path as a call of one name takes it: the folder and the one name in it. In a folder a run holds, a name of
// more than one part below it ("bin/TarmexTableNrUpdate.txt") is walked from the hold to the folder its last
// part lies in, every link on the way judged as the hold's own walk judged them (CPathWalk), and never handed
// to the system whole, which would follow a link below the hold that a member of a group folder planted there.
// Any other path is asked for as given. A walk that refuses answers -1 with its errno (EACCES for a link whose
// maker may not write what it leads to).
class COneName
{
public:
    explicit COneName(const fs::path& path)
    {
        CHeldFolder::SAt at = CHeldFolder::At(path);
        m_fd = at.fd;
        m_name = std::move(at.name);
        if (m_fd == AT_FDCWD || !m_name.has_parent_path())
            return;
        CPathWalk::SEnd end = CPathWalk::FolderIn(m_fd, fs::path(), m_name.parent_path());
        m_name = m_name.filename();
        m_fd = m_fdOwned = end.fd;
        m_iErr = end.fd < 0 ? end.iErr : 0;
    }
    ~COneName()
    {
        if (m_fdOwned >= 0)
            ::close(m_fdOwned);
    }
    COneName(const COneName&) = delete;
    COneName& operator=(const COneName&) = delete;

    // False with errno set where the walk refused.
    bool IsWalked() const
    {
        if (m_iErr != 0)
            errno = m_iErr;
        return m_iErr == 0;
    }
    int Fd() const { return m_fd; }
    const char* Name() const { return m_name.c_str(); }
    bool IsHeld() const { return m_fd != AT_FDCWD; }

private:
    int m_fd = AT_FDCWD;
    int m_fdOwned = -1;
    int m_iErr = 0;
    fs::path m_name;
};

} // namespace

int CFolderCall::OpenHeld(const fs::path& path, int iFlags, mode_t mode)
{
    const COneName at(path);
    if (!at.IsWalked())
        return -1;
    if (!at.IsHeld() || (iFlags & O_NOFOLLOW) != 0)
        return CLockedFiles::Screen(::openat(at.Fd(), at.Name(), iFlags, mode), iFlags);
    // In a held folder a link at the name's end is not left to the system: it is judged by its maker as every
    // link of the walk, and the file it leads to is opened from the folder judged.
    const int fd = ::openat(at.Fd(), at.Name(), iFlags | O_NOFOLLOW, mode);
    const int iErr = errno;
    // A link at the end answers ELOOP, with O_DIRECTORY ENOTDIR, and with O_PATH gives a descriptor of the link.
    struct stat status = {};
    const bool bLink = fd >= 0 ? (iFlags & O_PATH) != 0 && ::fstat(fd, &status) == 0 && S_ISLNK(status.st_mode)
                               : (iErr == ELOOP || iErr == ENOTDIR) && ::fstatat(at.Fd(), at.Name(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                                     S_ISLNK(status.st_mode);
    if (!bLink) {
        errno = iErr;
        return CLockedFiles::Screen(fd, iFlags);
    }
    if (fd >= 0)
        ::close(fd);
    return CLockedFiles::Screen(CPathWalk::OpenIn(at.Fd(), at.Name(), iFlags, mode), iFlags);
}

int CFolderCall::LStatHeld(const fs::path& path, struct stat& status)
{
    const COneName at(path);
    return !at.IsWalked() ? -1 : ::fstatat(at.Fd(), at.Name(), &status, AT_SYMLINK_NOFOLLOW);
}

int CFolderCall::StatHeld(const fs::path& path, struct stat& status)
{
    const COneName at(path);
    return !at.IsWalked() ? -1 : ::fstatat(at.Fd(), at.Name(), &status, 0);
}

int CFolderCall::UnlinkHeld(const fs::path& path)
{
    const COneName at(path);
    return !at.IsWalked() ? -1 : ::unlinkat(at.Fd(), at.Name(), 0);
}

int CFolderCall::RenameHeld(const fs::path& from, const fs::path& to, unsigned uFlags)
{
    const COneName atFrom(from);
    const COneName atTo(to);
    if (!atFrom.IsWalked() || !atTo.IsWalked())
        return -1;
    return uFlags == 0 ? ::renameat(atFrom.Fd(), atFrom.Name(), atTo.Fd(), atTo.Name())
                       : ::renameat2(atFrom.Fd(), atFrom.Name(), atTo.Fd(), atTo.Name(), uFlags);
}

int CFolderCall::LinkHeld(const fs::path& from, const fs::path& to)
{
    const COneName atFrom(from);
    const COneName atTo(to);
    if (!atFrom.IsWalked() || !atTo.IsWalked())
        return -1;
    return ::linkat(atFrom.Fd(), atFrom.Name(), atTo.Fd(), atTo.Name(), 0);
}

bool CFolderCall::NamesHeld(const fs::path& folder, std::vector<std::string>& vctNames)
{
    vctNames.clear();
    const int fd = OpenHeld(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

unsigned long long CFolderCall::FileSystemIdOf(int fd)
{
    struct statfs status = {};
    if (::fstatfs(fd, &status) != 0)
        return 0;
    unsigned auId[2] = {};
    static_assert(sizeof auId == sizeof status.f_fsid);
    std::memcpy(auId, &status.f_fsid, sizeof auId);
    return static_cast<unsigned long long>(auId[0]) | static_cast<unsigned long long>(auId[1]) << 32;
}

namespace {

fs::file_status StatusOfMode(mode_t mode)
{
    const fs::file_type eType = S_ISREG(mode)    ? fs::file_type::regular
                                : S_ISDIR(mode)  ? fs::file_type::directory
                                : S_ISLNK(mode)  ? fs::file_type::symlink
                                : S_ISBLK(mode)  ? fs::file_type::block
                                : S_ISCHR(mode)  ? fs::file_type::character
                                : S_ISFIFO(mode) ? fs::file_type::fifo
                                : S_ISSOCK(mode) ? fs::file_type::socket
                                                 : fs::file_type::unknown;
    return fs::file_status(eType, static_cast<fs::perms>(mode & 07777));
}

fs::file_status StatusAnswered(int iResult, const struct stat& status, std::error_code& ec)
{
    ec.clear();
    if (iResult == 0)
        return StatusOfMode(status.st_mode);
    if (errno == ENOENT || errno == ENOTDIR)
        return fs::file_status(fs::file_type::not_found);
    ec = std::error_code(errno, std::generic_category());
    return fs::file_status(fs::file_type::none);
}

} // namespace

fs::file_status CFolderCall::StatusHeld(const fs::path& path, std::error_code& ec)
{
    struct stat status = {};
    const int iResult = StatHeld(path, status);
    return StatusAnswered(iResult, status, ec);
}

fs::file_status CFolderCall::LinkStatusHeld(const fs::path& path, std::error_code& ec)
{
    struct stat status = {};
    const int iResult = LStatHeld(path, status);
    return StatusAnswered(iResult, status, ec);
}

bool CFolderCall::IsRegularFileHeld(const fs::path& path, std::error_code& ec) { return fs::is_regular_file(StatusHeld(path, ec)); }

bool CFolderCall::IsFolderHeld(const fs::path& path, std::error_code& ec) { return fs::is_directory(StatusHeld(path, ec)); }

std::uintmax_t CFolderCall::FileSizeHeld(const fs::path& path, std::error_code& ec)
{
    ec.clear();
    struct stat status = {};
    if (StatHeld(path, status) == 0)
        return static_cast<std::uintmax_t>(status.st_size);
    ec = std::error_code(errno, std::generic_category());
    return 0;
}

ssize_t CFolderCall::ReadLinkHeld(const fs::path& path, char* pszBuffer, size_t nBuffer)
{
    const COneName at(path);
    return !at.IsWalked() ? -1 : ::readlinkat(at.Fd(), at.Name(), pszBuffer, nBuffer);
}

int CFolderCall::AccessHeld(const fs::path& path, int iMode)
{
    const COneName at(path);
    return !at.IsWalked() ? -1 : ::faccessat(at.Fd(), at.Name(), iMode, AT_EACCESS);
}

namespace {

constexpr const char* s_pszAccessList = "system.posix_acl_access";
constexpr const char* s_pszDefaultList = "system.posix_acl_default";

#if defined(__NR_getxattrat)
constexpr long s_lGetAttributeAt = __NR_getxattrat;
#elif defined(__x86_64__) || defined(__aarch64__)
constexpr long s_lGetAttributeAt = 464; // Linux 6.13; older kernels answer ENOSYS
#else
constexpr long s_lGetAttributeAt = -1;
#endif

// getxattrat(2): the attribute pszAttribute of the file pszName in the folder open as fdFolder (a link at the
// end followed), as getxattr answers; -1 with ENOSYS where the system has no such call.
ssize_t AttributeAt(int fdFolder, const char* pszName, const char* pszAttribute, void* pValue, size_t nValue)
{
    struct SAttributeArguments
    {
        std::uint64_t uValue;
        std::uint32_t uSize;
        std::uint32_t uFlags;
    } arguments{reinterpret_cast<std::uintptr_t>(pValue), static_cast<std::uint32_t>(nValue), 0};
    if (s_lGetAttributeAt < 0) {
        errno = ENOSYS;
        return -1;
    }
    const long lResult = ::syscall(s_lGetAttributeAt, fdFolder, pszName, 0, pszAttribute, &arguments, sizeof arguments);
    // A filter of system calls (a container's) may refuse a call it does not know with EPERM, which the call
    // itself never answers.
    if (lResult < 0 && errno == EPERM)
        errno = ENOSYS;
    return static_cast<ssize_t>(lResult);
}

// The attribute of a file by a name relative to a held folder, with no descriptor of the file: getxattrat, or
// where the system lacks it, the name through the folder's descriptor's entry in /proc (the folder held, not
// its name again). ENOSYS where neither is there.
ssize_t AttributeHeld(int fdFolder, const std::string& strName, const char* pszAttribute, void* pValue, size_t nValue)
{
    const ssize_t nGot = AttributeAt(fdFolder, strName.c_str(), pszAttribute, pValue, nValue);
    if (nGot >= 0 || errno != ENOSYS)
        return nGot;
    char szPath[64];
    std::snprintf(szPath, sizeof szPath, "/proc/self/fd/%d/", fdFolder);
    const std::string strPath = szPath + strName;
    const ssize_t nByProc = ::getxattr(strPath.c_str(), pszAttribute, pValue, nValue);
    if (nByProc < 0 && errno == ENOENT) {
        // No /proc, or no such file: told apart by a look at the name.
        struct stat status = {};
        if (::fstatat(fdFolder, strName.c_str(), &status, 0) == 0)
            errno = ENOSYS;
    }
    return nByProc;
}

} // namespace

int CFolderCall::AccessListHeld(const fs::path& path, std::string& strBytes)
{
    const COneName at(path);
    if (!at.IsWalked())
        return errno;
    return AccessListIn(at.Fd(), at.Name(), strBytes);
}

int CFolderCall::AccessListIn(int fdFolder, const char* pszName, std::string& strBytes)
{
    strBytes.clear();
    auto read = [&](void* pValue, size_t nValue) {
        return fdFolder == AT_FDCWD ? ::getxattr(pszName, s_pszAccessList, pValue, nValue)
                                    : AttributeHeld(fdFolder, pszName, s_pszAccessList, pValue, nValue);
    };
    // Mostly a few entries: a small room first, the size asked where it is too small (it may grow meanwhile).
    std::string strRoom(256, '\0');
    for (int iTry = 0; iTry < 8; ++iTry) {
        const ssize_t nGot = read(strRoom.data(), strRoom.size());
        if (nGot >= 0) {
            strRoom.resize(static_cast<size_t>(nGot));
            strBytes = std::move(strRoom);
            return 0;
        }
        if (errno == ENODATA)
            return 0;
        if (errno != ERANGE)
            return errno;
        const ssize_t nNeeded = read(nullptr, 0);
        if (nNeeded < 0)
            return errno == ENODATA ? 0 : errno;
        strRoom.assign(static_cast<size_t>(nNeeded) + 64, '\0');
    }
    return ERANGE;
}

int CFolderCall::SetAccessListOpen(int fd, const std::string& strBytes, bool bDefault)
{
    const char* pszList = bDefault ? s_pszDefaultList : s_pszAccessList;
    if (strBytes.empty())
        return ::fremovexattr(fd, pszList) == 0 || errno == ENODATA || errno == ENOTSUP ? 0 : errno;
    return ::fsetxattr(fd, pszList, strBytes.data(), strBytes.size(), 0) == 0 ? 0 : errno;
}

bool CFolderCall::MakeFoldersHeld(const fs::path& folder, std::error_code& ec)
{
    ec.clear();
    if (folder.empty())
        return true;
    struct stat status = {};
    if (StatHeld(folder, status) == 0) {
        if (S_ISDIR(status.st_mode))
            return true;
        ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFoldersHeld(folder.parent_path(), ec))
        return false;
    const COneName at(folder);
    if (at.IsWalked() && ::mkdirat(at.Fd(), at.Name(), 0777) == 0)
        return true;
    // Another run may have made it meanwhile; a name that holds something else (a link to where nothing is)
    // is told by the make's own answer.
    const int iErr = errno;
    if (iErr == EEXIST && StatHeld(folder, status) == 0 && S_ISDIR(status.st_mode))
        return true;
    ec = std::error_code(iErr, std::generic_category());
    return false;
}

bool CFolderCall::CopyTreeHeld(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    const auto fail = [&](int iErr) {
        ec = std::error_code(iErr, std::generic_category());
        return false;
    };
    ec.clear();
    struct stat status = {};
    if (LStatHeld(from, status) != 0)
        return fail(errno);
    if (S_ISDIR(status.st_mode)) {
        const COneName at(to);
        if (!at.IsWalked() || ::mkdirat(at.Fd(), at.Name(), status.st_mode & 07777) != 0)
            return fail(errno);
        std::vector<std::string> vctNames;
        if (!NamesHeld(from, vctNames))
            return fail(errno);
        for (const std::string& strName : vctNames)
            if (!CopyTreeHeld(from / strName, to / strName, ec))
                return false;
        return true;
    }
    if (!S_ISREG(status.st_mode))
        return fail(ENOTSUP);
    const int fdFrom = OpenHeld(from, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fdFrom < 0)
        return fail(errno);
    const int fdTo = OpenHeld(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, status.st_mode & 07777);
    int iErr = fdTo < 0 ? errno : 0;
    char acBuffer[65536];
    while (iErr == 0) {
        const ssize_t n = ::read(fdFrom, acBuffer, sizeof acBuffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno != EINTR)
                iErr = errno;
            continue;
        }
        iErr = WriteAll(fdTo, std::string_view(acBuffer, static_cast<size_t>(n)));
    }
    ::close(fdFrom);
    if (fdTo >= 0 && ::close(fdTo) != 0 && iErr == 0)
        iErr = errno;
    return iErr == 0 || fail(iErr);
}

std::FILE* CFolderCall::OpenStreamHeld(const fs::path& path, const char* pszMode)
{
    const std::string_view mode(pszMode);
    const bool bPlus = mode.find('+') != std::string_view::npos;
    int iFlags = mode.find('e') != std::string_view::npos ? O_CLOEXEC : 0;
    switch (mode.empty() ? 'r' : mode.front()) {
    case 'w': iFlags |= (bPlus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': iFlags |= (bPlus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: iFlags |= bPlus ? O_RDWR : O_RDONLY; break;
    }
    const int fd = OpenHeld(path, iFlags, 0666);
    if (fd < 0)
        return nullptr;
    std::string strMode(mode);
    std::erase(strMode, 'e');
    std::FILE* pFile = ::fdopen(fd, strMode.c_str());
    if (!pFile) {
        const int iErr = errno;
        ::close(fd);
        errno = iErr;
    }
    return pFile;
}

int CFolderCall::ReadOpen(int fd, size_t nLimit, std::string& strBytes)
{
    strBytes.clear();
    // Grown as the bytes come, never to the limit at once: the limit bounds a file that is far too large,
    // and most files are small.
    char buffer[65536];
    while (strBytes.size() <= nLimit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, nLimit + 1 - strBytes.size()));
        if (n > 0)
            strBytes.append(buffer, static_cast<size_t>(n));
        else if (n == 0)
            return 0;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

int CFolderCall::StatOpen(int fd, unsigned uMask, struct statx& status)
{
    return ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, uMask, &status);
}

std::string CFolderCall::HandleOpen(int fd)
{
    constexpr unsigned s_nMaxHandleBytes = 128; // MAX_HANDLE_SZ
    alignas(struct file_handle) char buffer[sizeof(struct file_handle) + s_nMaxHandleBytes];
    struct file_handle* pHandle = reinterpret_cast<struct file_handle*>(buffer);
    pHandle->handle_bytes = s_nMaxHandleBytes;
    int iMount = 0;
    if (::name_to_handle_at(fd, "", pHandle, &iMount, AT_EMPTY_PATH) != 0)
        return std::string();
    std::string strHandle(reinterpret_cast<const char*>(&pHandle->handle_type), sizeof pHandle->handle_type);
    strHandle.append(reinterpret_cast<const char*>(pHandle->f_handle), pHandle->handle_bytes);
    return strHandle;
}

int CFolderCall::ReadFileHeld(const fs::path& path, size_t nLimit, std::string& strBytes, int iFlags)
{
    strBytes.clear();
    const int fd = OpenHeld(path, O_RDONLY | O_CLOEXEC | iFlags);
    if (fd < 0)
        return errno;
    const int iErr = ReadOpen(fd, nLimit, strBytes);
    ::close(fd);
    return iErr;
}

int CFolderCall::OpenNamed(const fs::path& path, int iFlags, mode_t mode) { return CLockedFiles::Screen(::open(path.c_str(), iFlags, mode), iFlags); }

int CFolderCall::StatNamed(const fs::path& path, struct stat& status) { return ::stat(path.c_str(), &status); }

int CFolderCall::LStatNamed(const fs::path& path, struct stat& status) { return ::lstat(path.c_str(), &status); }

ssize_t CFolderCall::ReadLinkNamed(const fs::path& path, char* pszBuffer, size_t nBuffer) { return ::readlink(path.c_str(), pszBuffer, nBuffer); }

fs::path CFolderCall::ReadLinkNamed(const fs::path& path)
{
    char szPath[4096];
    const ssize_t n = ReadLinkNamed(path, szPath, sizeof szPath);
    return n > 0 && static_cast<size_t>(n) < sizeof szPath ? fs::path(std::string(szPath, static_cast<size_t>(n))) : fs::path();
}

int CFolderCall::OpenIn(int fdFolder, const char* pszName, int iFlags, mode_t mode)
{
    return CLockedFiles::Screen(::openat(fdFolder, pszName, iFlags, mode), iFlags);
}

int CFolderCall::LStatIn(int fdFolder, const char* pszName, struct stat& status)
{
    return ::fstatat(fdFolder, pszName, &status, AT_SYMLINK_NOFOLLOW);
}

std::string CFolderCall::ReadLinkOpen(int fdLink)
{
    // A link's text is at most a page long on every file system this program meets; a longer one is no link
    // the walk could follow anyway.
    char szText[4096];
    const ssize_t n = ::readlinkat(fdLink, "", szText, sizeof szText);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) >= sizeof szText) {
        errno = ENAMETOOLONG;
        return std::string();
    }
    return std::string(szText, static_cast<size_t>(n));
}

int CFolderCall::MakeFolderIn(int fdFolder, const char* pszName, mode_t mode) { return ::mkdirat(fdFolder, pszName, mode); }

int CFolderCall::NameNameless(int fd, int fdFolder, const char* pszName)
{
    char szPath[64];
    std::snprintf(szPath, sizeof szPath, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, szPath, fdFolder, pszName, AT_SYMLINK_FOLLOW);
}

int CFolderCall::OpenNamelessBeside(const fs::path& path, int iFlags, mode_t mode)
{
    // The folder the file would lie in, named as one name (or ".") below the hold.
    const COneName at(path.has_filename() ? path.parent_path() / "." : path);
    if (!at.IsWalked())
        return -1;
    return ::openat(at.Fd(), at.Name(), iFlags | O_TMPFILE, mode);
}

int CFolderCall::NameNamelessAt(int fd, const fs::path& path)
{
    const COneName at(path);
    if (!at.IsWalked())
        return -1;
    return NameNameless(fd, at.Fd(), at.Name());
}

namespace {

// No run's folder nests this deep; a deeper tree is refused rather than run the stack out.
constexpr int s_iMaxTreeDepth = 256;

// Removes the entry pszName of the folder open as fdFolder and, where it is a folder, what it holds: 0, or the
// errno of the first removal that failed (what could be removed is).
int RemoveTreeIn(int fdFolder, const char* pszName, int iDepth)
{
    if (::unlinkat(fdFolder, pszName, 0) == 0 || errno == ENOENT)
        return 0;
    if (errno != EISDIR)
        return errno;
    if (iDepth >= s_iMaxTreeDepth)
        return ELOOP;
    const int fd = ::openat(fdFolder, pszName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* pDir = ::fdopendir(fd);
    if (!pDir) {
        const int iErr = errno;
        ::close(fd);
        return iErr;
    }
    std::vector<std::string> vctNames;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string_view strName = pEntry->d_name;
        if (strName != "." && strName != "..")
            vctNames.emplace_back(strName);
    }
    int iFirst = 0;
    for (const std::string& strName : vctNames)
        if (const int iErr = RemoveTreeIn(::dirfd(pDir), strName.c_str(), iDepth + 1); iErr != 0 && iFirst == 0)
            iFirst = iErr;
    ::closedir(pDir);
    if (::unlinkat(fdFolder, pszName, AT_REMOVEDIR) != 0 && errno != ENOENT && iFirst == 0)
        iFirst = errno;
    return iFirst;
}

} // namespace

bool CFolderCall::RemoveTreeHeld(const fs::path& path, std::error_code& ec)
{
    ec.clear();
    const COneName at(path);
    const int iErr = !at.IsWalked() ? errno : RemoveTreeIn(at.Fd(), at.Name(), 0);
    if (iErr != 0)
        ec = std::error_code(iErr, std::generic_category());
    return !ec;
}

fs::file_status CFolderCall::StatusNamed(const fs::path& path, std::error_code& ec) { return fs::status(path, ec); }

fs::file_status CFolderCall::LinkStatusNamed(const fs::path& path, std::error_code& ec) { return fs::symlink_status(path, ec); }

fs::path CFolderCall::CanonicalNamed(const fs::path& path, std::error_code& ec) { return fs::canonical(path, ec); }

fs::path CFolderCall::WeaklyCanonicalNamed(const fs::path& path, std::error_code& ec) { return fs::weakly_canonical(path, ec); }

bool CFolderCall::EquivalentNamed(const fs::path& path1, const fs::path& path2, std::error_code& ec)
{
    return fs::equivalent(path1, path2, ec);
}

std::uintmax_t CFolderCall::FileSizeNamed(const fs::path& path, std::error_code& ec) { return fs::file_size(path, ec); }

fs::path CFolderCall::TemporaryFolder(std::error_code& ec) { return fs::temp_directory_path(ec); }

bool CFolderCall::IsFolderNamed(const fs::path& path, std::error_code& ec) { return fs::is_directory(StatusNamed(path, ec)); }

bool CFolderCall::IsRegularFileNamed(const fs::path& path, std::error_code& ec) { return fs::is_regular_file(StatusNamed(path, ec)); }

bool CFolderCall::ExistsNamed(const fs::path& path, std::error_code& ec)
{
    const fs::file_status status = StatusNamed(path, ec);
    // A name that is not there is an answer, not a failed look.
    if (status.type() == fs::file_type::not_found)
        ec.clear();
    return fs::exists(status);
}
