#include "afx/HeldFolder.h"

#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/PathWalk.h"
#include "afx/UserNames.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The holds that live, by their folders' whole names and the names the system reaches them by (every link on
// the way resolved, as SQLite resolves a rules file's name before it opens it).
struct SHold
{
    fs::path whole;
    fs::path physical;
    int fd = -1;
};

// Never destroyed: a hold kept for the whole run (the rules folder's) is still asked for by the calls of the
// last moments of the process, after the program's static objects have ended.
std::mutex& s_mutex = *new std::mutex;
std::vector<SHold>& s_vctHolds = *new std::vector<SHold>;
std::atomic<size_t> s_nHolds{0}; // read without the lock: a run that holds nothing pays nothing

// The path absolute and normal, without a trailing separator: how holds and the paths asked for compare.
fs::path WholeOf(const fs::path& path)
{
    fs::path whole = WholePath(path);
    if (!whole.is_absolute())
        return fs::path();
    if (!whole.has_filename() && whole != whole.root_path())
        whole = whole.parent_path();
    return whole;
}

// Where the system shows the folder open as fd (where /proc is mounted): only to tell the user where it stands.
fs::path DescriptorPath(int fd) { return fs::path("/proc/self/fd") / std::to_string(fd); }

bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The name in the folder open as fdParent of the folder status describes, or empty when none there is it.
// A folder's entry holds the inode of the folder beneath a disk mounted on it, so where the devices differ
// every folder entry is looked at.
std::string NameIn(int fdParent, const struct stat& status, bool bSameDevice)
{
    const int fdList = CFolderCall::OpenIn(fdParent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdList < 0)
        return std::string();
    DIR* pDir = ::fdopendir(fdList);
    if (!pDir) {
        ::close(fdList);
        return std::string();
    }
    std::string strName;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string_view name(pEntry->d_name);
        if (name == "." || name == ".." || (bSameDevice && pEntry->d_ino != status.st_ino) ||
            (pEntry->d_type != DT_DIR && pEntry->d_type != DT_UNKNOWN))
            continue;
        struct stat entry = {};
        if (CFolderCall::LStatIn(fdParent, pEntry->d_name, entry) == 0 && IsSameFile(entry, status)) {
            strName = pEntry->d_name;
            break;
        }
    }
    ::closedir(pDir);
    return strName;
}

// Where the folder open as fd stands now, found by walking up through ".." and finding each folder's name in
// its parent, as the system's own current-folder call does; empty when it was removed (a removed folder has
// no "..") or a step cannot be taken.
fs::path PathByWalkingUp(int fd)
{
    struct stat current = {};
    int fdCurrent = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (fdCurrent < 0 || ::fstat(fdCurrent, &current) != 0) {
        if (fdCurrent >= 0)
            ::close(fdCurrent);
        return fs::path();
    }
    std::vector<std::string> vctNames;
    for (int iDepth = 0; iDepth < 4096; ++iDepth) {
        const int fdParent = CFolderCall::OpenIn(fdCurrent, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat parent = {};
        if (fdParent < 0 || ::fstat(fdParent, &parent) != 0) {
            if (fdParent >= 0)
                ::close(fdParent);
            break;
        }
        ::close(fdCurrent);
        fdCurrent = fdParent;
        if (IsSameFile(parent, current)) {
            // The root: the walk is done.
            ::close(fdCurrent);
            fs::path path("/");
            for (auto it = vctNames.rbegin(); it != vctNames.rend(); ++it)
                path /= *it;
            return path;
        }
        const std::string strName = NameIn(fdParent, current, parent.st_dev == current.st_dev);
        if (strName.empty())
            break;
        vctNames.push_back(strName);
        current = parent;
    }
    ::close(fdCurrent);
    return fs::path();
}

CString Refusal(const fs::path& folder, const wchar_t* pszWhat, const CString& strWhy, const wchar_t* pszLeft)
{
    CString str;
    str.Format(L"The %s %s is not used: %s; %s", pszWhat, ShownPath(WholePath(folder)).GetString(), strWhy.GetString(), pszLeft);
    return str;
}

} // namespace

CHeldFolder::~CHeldFolder() { Release(); }

CHeldFolder::CHeldFolder(CHeldFolder&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_strWhat(std::move(other.m_strWhat)), m_whole(std::move(other.m_whole)), m_fd(other.m_fd)
{
    other.m_fd = -1;
}

CHeldFolder& CHeldFolder::operator=(CHeldFolder&& other) noexcept
{
    if (this != &other) {
        Release();
        m_folder = std::move(other.m_folder);
        m_strWhat = std::move(other.m_strWhat);
        m_whole = std::move(other.m_whole);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

CString CHeldFolder::Hold(const fs::path& folder, const wchar_t* pszWhat, bool bMake, const wchar_t* pszLeft, std::string* pstrNotMade)
{
    Release();
    const fs::path whole = WholeOf(folder);
    // From its first name, by the names themselves, never through a hold of the same name: the name is what
    // is judged here.
    // The name as given, not its whole form: a ".." after a link is the walk's to take, after judging the link.
    const CPathWalk::SEnd end = whole.empty() ? CPathWalk::SEnd{-1, fs::path(), ENOENT, std::strerror(ENOENT), false}
                                              : CPathWalk::Folder(folder, bMake);
    if (end.fd < 0) {
        if (pstrNotMade && !end.bLinkRefused)
            *pstrNotMade = end.strWhy;
        const CString strWhy = CString::FromUtf8(end.strWhy);
        if (bMake && !end.bLinkRefused) {
            CString str;
            str.Format(L"The %s %s cannot be made: %s; %s", pszWhat, ShownPath(WholePath(folder)).GetString(), strWhy.GetString(), pszLeft);
            return str;
        }
        return Refusal(folder, pszWhat,
                       end.bLinkRefused ? strWhy + L"; give the folder by its own name, or through a link of a user who may write it"
                                        : L"it cannot be opened (" + strWhy + L")",
                       pszLeft);
    }
    return Take(folder, whole, end.fd, end.physical, pszWhat, pszLeft);
}

CString CHeldFolder::HoldFolderOf(const fs::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft)
{
    Release();
    if (const fs::path name = path.filename(); name.empty() || name == "." || name == "..")
        return Refusal(path, pszWhat, L"it names a folder, not a file", pszLeft);
    const fs::path folder = WholePath(path).parent_path();
    const CPathWalk::SEnd end = CPathWalk::FolderOf(path);
    if (end.fd < 0) {
        const CString strWhy = CString::FromUtf8(end.strWhy);
        return Refusal(path, pszWhat,
                       end.bLinkRefused      ? strWhy + L"; give the file by its own name, or through a link of a user who may write it"
                       : end.iErr == ENOENT ? CString(L"its folder does not exist")
                                            : L"its folder cannot be opened (" + strWhy + L")",
                       pszLeft);
    }
    return Take(folder, WholeOf(folder), end.fd, end.physical, pszWhat, pszLeft);
}

CString CHeldFolder::HoldFolderOfTarget(const fs::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft, fs::path& name, int* piErr)
{
    Release();
    if (const fs::path file = path.filename(); file.empty() || file == "." || file == "..")
        return Refusal(path, pszWhat, L"it names a folder, not a file", pszLeft);
    std::string strName;
    const CPathWalk::SEnd end = CPathWalk::FolderOfTarget(path, strName);
    if (piErr)
        *piErr = end.iErr;
    if (end.fd < 0) {
        const CString strWhy = CString::FromUtf8(end.strWhy);
        return Refusal(path, pszWhat,
                       end.bLinkRefused      ? strWhy + L"; give the file by its own name, or through a link of a user who may write it"
                       : end.iErr == ENOENT ? L"its folder does not exist (" + strWhy + L")"
                       : end.iErr == EISDIR ? CString(L"it leads to a folder, not a file")
                                            : L"it cannot be reached (" + strWhy + L")",
                       pszLeft);
    }
    name = strName;
    return Take(end.physical, WholeOf(end.physical), end.fd, end.physical, pszWhat, pszLeft);
}

CString CHeldFolder::HoldFileNamed(const fs::path& named, const wchar_t* pszWhat, const wchar_t* pszLeft, EWrite eWrite, fs::path& file,
                                   int* piErr)
{
    fs::path name;
    if (CString strRefusal = HoldFolderOfTarget(named, pszWhat, pszLeft, name, piErr); !strRefusal.IsEmpty())
        return strRefusal;
    file = m_whole / name;
    if (eWrite != EWrite::eReplaced)
        return CString();
    CString strRefusal = RefuseSeveralNames(file, named, pszWhat, pszLeft);
    if (!strRefusal.IsEmpty())
        Release();
    return strRefusal;
}

bool CHeldFolder::HasSeveralNames(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_nlink > 1; }

CString CHeldFolder::RefuseSeveralNames(const fs::path& file, const fs::path& named, const wchar_t* pszWhat, const wchar_t* pszLeft)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(file, status) != 0 || !HasSeveralNames(status))
        return CString();
    // The other names are often a snapshot's (`cp -al`): removing them would destroy it. A copy put in place of
    // this name leaves them the old file and gives this name a file of its own.
    fs::path copy = file;
    copy += ".new";
    CString str;
    str.Format(L"The %s %s is not written: %s is one file of %lu names (a hard link, as a snapshot made by `cp -al` gives "
               L"every file), and a new file in its place would part it from the other names, which would keep the old text; "
               L"to write it here and leave the other names as they are, give this name a copy of its own first: cp -p %s %s && mv %s %s; %s",
               pszWhat, ShownPath(WholePath(named)).GetString(), ShownPath(file).GetString(), static_cast<unsigned long>(status.st_nlink),
               CString::FromUtf8(PathArgument(file)).GetString(), CString::FromUtf8(PathArgument(copy)).GetString(),
               CString::FromUtf8(PathArgument(copy)).GetString(), CString::FromUtf8(PathArgument(file)).GetString(), pszLeft);
    return str;
}

void CHeldFolder::KeepUntilProcessEnds()
{
    // Never destroyed, see above.
    static auto& s_deqKept = *new std::deque<CHeldFolder>;
    static std::mutex& s_mutexKept = *new std::mutex;
    const std::lock_guard lock(s_mutexKept);
    s_deqKept.push_back(std::move(*this));
}

CString CHeldFolder::Take(const fs::path& folder, const fs::path& whole, int fd, const fs::path& physical, const wchar_t* pszWhat,
                          const wchar_t* pszLeft)
{
    struct stat held = {};
    if (::fstat(fd, &held) != 0) {
        const int iErr = errno;
        ::close(fd);
        return Refusal(folder, pszWhat, L"it cannot be looked at (" + CString::FromUtf8(std::strerror(iErr)) + L")", pszLeft);
    }
    {
        std::lock_guard lock(s_mutex);
        // The folder checked before the job is the one the job writes into.
        for (const SHold& other : s_vctHolds) {
            struct stat earlier = {};
            if (other.whole == whole && (::fstat(other.fd, &earlier) != 0 || !IsSameFile(earlier, held))) {
                ::close(fd);
                return Refusal(folder, pszWhat, L"another folder took its name while the job was made", pszLeft);
            }
        }
        s_vctHolds.push_back({whole, physical.lexically_normal(), fd});
        s_nHolds = s_vctHolds.size();
    }
    m_folder = folder;
    m_strWhat = pszWhat;
    m_whole = whole;
    m_fd = fd;
    return CString();
}

void CHeldFolder::Release() noexcept
{
    if (m_fd < 0)
        return;
    {
        std::lock_guard lock(s_mutex);
        std::erase_if(s_vctHolds, [&](const SHold& hold) { return hold.fd == m_fd; });
        s_nHolds = s_vctHolds.size();
    }
    ::close(m_fd);
    m_fd = -1;
}

CNameChange::ELook CHeldFolder::IsStillNamed() const
{
    struct stat held = {};
    struct stat named = {};
    if (m_fd < 0 || ::fstat(m_fd, &held) != 0)
        return CNameChange::ELook::eCannotTell;
    if (CFolderCall::StatNamed(m_whole, named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? CNameChange::ELook::eNo : CNameChange::ELook::eCannotTell;
    return IsSameFile(held, named) ? CNameChange::ELook::eYes : CNameChange::ELook::eNo;
}

fs::path CHeldFolder::CurrentPath() const
{
    if (m_fd < 0)
        return fs::path();
    const fs::path now = CFolderCall::ReadLinkNamed(DescriptorPath(m_fd));
    static constexpr std::string_view s_deleted = " (deleted)";
    if (!now.empty())
        return !now.is_absolute() || now.native().ends_with(s_deleted) ? fs::path() : now;
    // No /proc (a chroot, a container without it): the folder's name is found by walking up from it. A folder
    // removed has no name, whatever a walk through its former parent meets (a removal that renames first
    // shows a temporary name for a moment); and a name found is told only while it still leads to the folder.
    struct stat held = {};
    if (::fstat(m_fd, &held) != 0 || held.st_nlink == 0)
        return fs::path();
    // Its number alone does not tell: a share that gives the numbers of the disk beneath gives a folder made
    // beside it the freed number of the removed one. The file system's handle tells them apart where it gives one.
    const fs::path walked = PathByWalkingUp(m_fd);
    const int fdNamed = walked.empty() ? -1 : CFolderCall::OpenNamed(walked, O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat named = {};
    const bool bSame = fdNamed >= 0 && ::fstat(fdNamed, &named) == 0 && IsSameFile(named, held) &&
                       CFolderCall::HandleOpen(fdNamed) == CFolderCall::HandleOpen(m_fd);
    if (fdNamed >= 0)
        ::close(fdNamed);
    return bSame ? walked : fs::path();
}

CHeldFolder::SAt CHeldFolder::At(const fs::path& path)
{
    if (s_nHolds == 0 || path.empty())
        return {AT_FDCWD, path};
    const fs::path whole = WholeOf(path);
    std::lock_guard lock(s_mutex);
    const SHold* pBest = nullptr;
    size_t nBestParts = 0;
    // The deepest held folder the path lies in, by either of its names.
    for (const SHold& hold : s_vctHolds) {
        for (const fs::path* pName : {&hold.whole, &hold.physical}) {
            if (pName->empty())
                continue;
            const auto [itHold, itPath] = std::mismatch(pName->begin(), pName->end(), whole.begin(), whole.end());
            if (itHold != pName->end())
                continue;
            const size_t nParts = static_cast<size_t>(std::distance(pName->begin(), pName->end()));
            if (!pBest || nParts > nBestParts) {
                pBest = &hold;
                nBestParts = nParts;
            }
        }
    }
    if (!pBest)
        return {AT_FDCWD, path};
    fs::path name;
    auto itRest = whole.begin();
    std::advance(itRest, static_cast<std::ptrdiff_t>(nBestParts));
    for (; itRest != whole.end(); ++itRest)
        name /= *itRest;
    return {pBest->fd, name.empty() ? fs::path(".") : name};
}
