#include "afx/HeldFolder.h"

#include "afx/FolderCall.h"
#include "afx/Path.h"

#include <algorithm>
#include <atomic>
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

// The holds that live, by their folders' whole names.
struct SHold
{
    fs::path whole;
    int fd = -1;
};

std::mutex s_mutex;
std::vector<SHold> s_vctHolds;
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

CString Refusal(const fs::path& folder, const wchar_t* pszWhat, const CString& strWhy)
{
    CString str;
    str.Format(L"The %s %s is not used: %s; no job was made", pszWhat, ShownPath(folder).GetString(), strWhy.GetString());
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

CString CHeldFolder::Hold(const fs::path& folder, const wchar_t* pszWhat)
{
    Release();
    const fs::path whole = WholeOf(folder);
    // By its name, not through a hold of the same name: the name is what is judged here.
    const int fd = whole.empty() ? -1 : CFolderCall::OpenNamed(whole, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Refusal(folder, pszWhat, L"it cannot be opened (" + CString::FromUtf8(std::strerror(whole.empty() ? ENOENT : errno)) + L")");
    auto refuse = [&](const CString& strRefusal) {
        ::close(fd);
        return strRefusal;
    };
    // Looked at after the opening: a link planted before it was followed, and is refused now.
    if (const CString strPlanted = DescribePlantedLink(folder, pszWhat); !strPlanted.IsEmpty())
        return refuse(strPlanted);
    struct stat held = {};
    struct stat named = {};
    if (::fstat(fd, &held) != 0 || CFolderCall::StatNamed(whole, named) != 0)
        return refuse(Refusal(folder, pszWhat, L"it cannot be looked at (" + CString::FromUtf8(std::strerror(errno)) + L")"));
    const CString strTaken = Refusal(folder, pszWhat, L"another folder took its name while the job was made");
    if (!IsSameFile(held, named))
        return refuse(strTaken);
    {
        std::lock_guard lock(s_mutex);
        // The folder checked before the job is the one the job writes into.
        for (const SHold& other : s_vctHolds) {
            struct stat earlier = {};
            if (other.whole == whole && (::fstat(other.fd, &earlier) != 0 || !IsSameFile(earlier, held)))
                return refuse(strTaken);
        }
        s_vctHolds.push_back({whole, fd});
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
    for (const SHold& hold : s_vctHolds) {
        const auto [itHold, itPath] = std::mismatch(hold.whole.begin(), hold.whole.end(), whole.begin(), whole.end());
        if (itHold != hold.whole.end())
            continue;
        // The deepest held folder the path lies in.
        const size_t nParts = static_cast<size_t>(std::distance(hold.whole.begin(), hold.whole.end()));
        if (!pBest || nParts > nBestParts) {
            pBest = &hold;
            nBestParts = nParts;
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
