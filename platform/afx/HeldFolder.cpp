#include "afx/HeldFolder.h"

#include "afx/Path.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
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
    const int fd = whole.empty() ? -1 : ::open(whole.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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
    if (::fstat(fd, &held) != 0 || ::stat(whole.c_str(), &named) != 0)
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
    if (::stat(m_whole.c_str(), &named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? CNameChange::ELook::eNo : CNameChange::ELook::eCannotTell;
    return IsSameFile(held, named) ? CNameChange::ELook::eYes : CNameChange::ELook::eNo;
}

fs::path CHeldFolder::CurrentPath() const
{
    if (m_fd < 0)
        return fs::path();
    std::error_code ec;
    const fs::path now = fs::read_symlink(DescriptorPath(m_fd), ec);
    static constexpr std::string_view s_deleted = " (deleted)";
    if (ec || !now.is_absolute() || now.native().ends_with(s_deleted))
        return fs::path();
    return now;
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
