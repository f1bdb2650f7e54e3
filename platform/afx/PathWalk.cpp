#include "afx/PathWalk.h"

#include "afx/FileWriters.h"
#include "afx/FolderCall.h"
#include "afx/String.h"
#include "afx/UserNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The system's own bound of links followed in one name.
constexpr int s_nMaxLinks = 40;
// The folders this process's walks made (CPathWalk::FoldersMade).
long s_lFoldersMade = 0;

// A descriptor the walk owns while it goes on.
class CWalkDescriptor
{
public:
    CWalkDescriptor() = default;
    explicit CWalkDescriptor(int fd) : m_fd(fd) {}
    ~CWalkDescriptor() { Reset(); }
    CWalkDescriptor(const CWalkDescriptor&) = delete;
    CWalkDescriptor& operator=(const CWalkDescriptor&) = delete;
    CWalkDescriptor(CWalkDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CWalkDescriptor& operator=(CWalkDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int Get() const { return m_fd; }
    int Take() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

constexpr int s_iLookFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// Who may write the file or folder open as fdObject (O_PATH), which stands as strName in the folder open as
// fdParent: its ACL read by name, never through a descriptor of the file (closing one would let go of SQLite's
// locks on a rules file); the mode alone where the ACL cannot be read, which then leaves the ACL unknown.
SWriteRights RightsOf(int fdObject, int fdParent, const std::string& strName)
{
    struct stat object = {};
    ::fstat(fdObject, &object);
    SWriteRights rights;
    struct stat named = {};
    const bool bFolder = S_ISDIR(object.st_mode);
    const int fdAt = bFolder ? fdObject : fdParent;
    const char* pszName = bFolder ? "." : strName.c_str();
    const bool bRead = CFolderCall::LStatIn(fdAt, pszName, named) == 0 && named.st_dev == object.st_dev &&
                       named.st_ino == object.st_ino && WriteRightsIn(fdAt, pszName, rights);
    if (!bRead) {
        rights = WriteRightsOfMode(object);
        rights.bAclKnown = false;
    }
    return rights;
}

// One walk: the links followed so far and why it stopped.
class CWalker
{
public:
    explicit CWalker(bool bMake) : m_bMake(bMake) {}

    // Walks the parts of rel from the folder open as fdCurrent (named physical), which afterwards hold where
    // the walk ended. Every part is a folder, or, with bFileAtEnd, the last may be anything but a link (then
    // fdParent and strLastName tell where it stands). bMake makes missing folders; the parts of a link's text
    // are never made. False where the walk stopped (see Fail).
    bool Walk(CWalkDescriptor& fdCurrent, fs::path& physical, const fs::path& rel, bool bMake, bool bFileAtEnd,
              CWalkDescriptor* pfdParent = nullptr, std::string* pstrLastName = nullptr)
    {
        std::vector<std::string> vctParts;
        for (const fs::path& part : rel.relative_path())
            if (!part.empty() && part != ".")
                vctParts.push_back(part.string());
        for (size_t i = 0; i < vctParts.size(); ++i) {
            const std::string& strPart = vctParts[i];
            const bool bLast = i + 1 == vctParts.size();
            if (strPart == "..") {
                const int fdUp = CFolderCall::OpenIn(fdCurrent.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (fdUp < 0)
                    return Fail(errno);
                fdCurrent.Reset(fdUp);
                if (physical != physical.root_path())
                    physical = physical.parent_path();
                continue;
            }
            CWalkDescriptor fdNext(CFolderCall::OpenIn(fdCurrent.Get(), strPart.c_str(), s_iLookFlags));
            if (fdNext.Get() < 0 && errno == ENOENT && bMake) {
                // Made in the folder judged above it; one that another run made meanwhile is as good.
                if (CFolderCall::MakeFolderIn(fdCurrent.Get(), strPart.c_str(), 0777) == 0)
                    ++s_lFoldersMade;
                else if (errno != EEXIST)
                    return Fail(errno);
                fdNext.Reset(CFolderCall::OpenIn(fdCurrent.Get(), strPart.c_str(), s_iLookFlags));
            }
            if (fdNext.Get() < 0)
                return Fail(errno);
            struct stat status = {};
            if (::fstat(fdNext.Get(), &status) != 0)
                return Fail(errno);
            if (S_ISLNK(status.st_mode)) {
                CWalkDescriptor fdTarget;
                fs::path target;
                CWalkDescriptor fdTargetParent;
                std::string strTargetName;
                if (!Follow(fdCurrent.Get(), physical, strPart, fdNext.Get(), status, bLast && bFileAtEnd, fdTarget, target,
                            &fdTargetParent, &strTargetName))
                    return false;
                if (bLast && pfdParent) {
                    *pfdParent = std::move(fdTargetParent);
                    *pstrLastName = strTargetName;
                }
                fdCurrent = std::move(fdTarget);
                physical = target;
                continue;
            }
            if (!S_ISDIR(status.st_mode) && !(bLast && bFileAtEnd))
                return Fail(ENOTDIR);
            if (bLast && pfdParent) {
                pfdParent->Reset(::fcntl(fdCurrent.Get(), F_DUPFD_CLOEXEC, 0));
                *pstrLastName = strPart;
            }
            fdCurrent = std::move(fdNext);
            physical /= strPart;
        }
        return true;
    }

    // Follows the link strName (open as fdLink, its status given) in the folder open as fdFolder (named
    // physical) where its maker may write what it leads to: the end of its text in fdTarget and target.
    bool Follow(int fdFolder, const fs::path& physical, const std::string& strName, int fdLink, const struct stat& link,
                bool bFileAtEnd, CWalkDescriptor& fdTarget, fs::path& target, CWalkDescriptor* pfdParent, std::string* pstrLastName)
    {
        const fs::path linkPath = physical / strName;
        if (++m_nLinks > s_nMaxLinks)
            return Fail(ELOOP);
        const std::string strText = CFolderCall::ReadLinkOpen(fdLink);
        if (strText.empty())
            return Fail(errno ? errno : ENOENT);
        const fs::path text(strText);
        if (text.is_absolute()) {
            fdTarget.Reset(CFolderCall::OpenNamed("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            target = "/";
        } else {
            fdTarget.Reset(::fcntl(fdFolder, F_DUPFD_CLOEXEC, 0));
            target = physical;
        }
        if (fdTarget.Get() < 0)
            return Fail(errno);
        CWalkDescriptor fdParent;
        std::string strLastName;
        if (!Walk(fdTarget, target, text, false, bFileAtEnd, &fdParent, &strLastName)) {
            // Nothing there to make through: the system's own make answers "File exists" for such a link.
            if (m_iErr == ENOENT && !m_bLinkRefused) {
                m_iErr = m_bMake ? EEXIST : ENOENT;
                m_strWhy = EscapeControlText(linkPath.string()) + " is a link to " + EscapeControlText(strText) + ", where nothing is";
            }
            return false;
        }
        if (!Judge(linkPath, link, RightsOf(fdTarget.Get(), fdParent.Get() >= 0 ? fdParent.Get() : fdTarget.Get(), strLastName), target))
            return false;
        if (pfdParent) {
            *pfdParent = std::move(fdParent);
            *pstrLastName = strLastName;
        }
        return true;
    }

    // The link at linkPath (its status given) followed to the folder open as fdFolder (named folder), where it
    // would make a file: judged by whether its maker may write that folder.
    bool JudgeLinkTo(const fs::path& linkPath, const struct stat& link, int fdFolder, const fs::path& folder)
    {
        return Judge(linkPath, link, RightsOf(fdFolder, fdFolder, std::string()), folder);
    }

    // Stops the walk with the system's error (the first one told stays).
    bool Fail(int iErr)
    {
        if (m_iErr == 0) {
            m_iErr = iErr;
            m_strWhy = std::strerror(iErr);
        }
        return false;
    }

    // This user's own links and the administrator's lead where they were meant to; another user's only where
    // he may write what it leads to (target, whose write rights are given).
    bool Judge(const fs::path& linkPath, const struct stat& link, const SWriteRights& rights, const fs::path& target)
    {
        if (IsThisUserOrAdministrator(link.st_uid) || WriterVerdict(link, rights) == EWriterVerdict::eMay)
            return true;
        m_iErr = EACCES;
        m_bLinkRefused = true;
        m_strWhy = EscapeControlText(linkPath.string()) + " is a link that is not followed: " + NotFromAWriterText(link, target, &rights);
        return false;
    }

    CPathWalk::SEnd End(CWalkDescriptor& fd, const fs::path& physical)
    {
        CPathWalk::SEnd end;
        if (m_iErr == 0) {
            end.fd = fd.Take();
            end.physical = physical;
        }
        end.iErr = m_iErr;
        end.strWhy = m_strWhy;
        end.bLinkRefused = m_bLinkRefused;
        return end;
    }

private:
    bool m_bMake = false;
    int m_nLinks = 0;
    int m_iErr = 0;
    std::string m_strWhy;
    bool m_bLinkRefused = false;
};

// The folder a walk of path starts from: the root for an absolute path, else the current folder.
CWalkDescriptor StartOf(const fs::path& path, fs::path& physical, CWalker& walker)
{
    std::error_code ec;
    physical = path.is_absolute() ? fs::path("/") : fs::current_path(ec);
    CWalkDescriptor fd(ec ? -1 : CFolderCall::OpenNamed(path.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        walker.Fail(ec ? ec.value() : errno);
    return fd;
}

} // namespace

long CPathWalk::FoldersMade() { return s_lFoldersMade; }

CPathWalk::SEnd CPathWalk::Folder(const fs::path& folder, bool bMake)
{
    CWalker walker(bMake);
    fs::path physical;
    CWalkDescriptor fd = StartOf(folder, physical, walker);
    if (fd.Get() >= 0)
        walker.Walk(fd, physical, folder, bMake, false);
    return walker.End(fd, physical);
}

CPathWalk::SEnd CPathWalk::FolderOf(const fs::path& path)
{
    CWalker walker(false);
    fs::path physical;
    CWalkDescriptor fd = StartOf(path, physical, walker);
    if (fd.Get() >= 0 && walker.Walk(fd, physical, path.parent_path(), false, false)) {
        // The file's own name: a link there is judged, its end not taken (the file is opened through the folder).
        CWalkDescriptor fdName(CFolderCall::OpenIn(fd.Get(), path.filename().c_str(), s_iLookFlags));
        struct stat status = {};
        if (fdName.Get() >= 0 && ::fstat(fdName.Get(), &status) == 0 && S_ISLNK(status.st_mode)) {
            CWalkDescriptor fdTarget;
            fs::path target;
            CWalker linkWalker(false);
            if (!linkWalker.Follow(fd.Get(), physical, path.filename().string(), fdName.Get(), status, true, fdTarget, target, nullptr,
                                   nullptr)) {
                // A link to where nothing is leads nowhere yet: the file made under its name replaces the link.
                CWalkDescriptor none;
                CPathWalk::SEnd refused = linkWalker.End(none, fs::path());
                if (refused.bLinkRefused)
                    return refused;
            }
        }
    }
    return walker.End(fd, physical);
}

CPathWalk::SEnd CPathWalk::FolderOfTarget(const fs::path& path, std::string& strName)
{
    CWalker walker(false);
    fs::path physical;
    CWalkDescriptor fd = StartOf(path, physical, walker);
    strName = path.filename().string();
    if (fd.Get() < 0 || !walker.Walk(fd, physical, path.parent_path(), false, false))
        return walker.End(fd, physical);
    CWalkDescriptor fdName(CFolderCall::OpenIn(fd.Get(), strName.c_str(), s_iLookFlags));
    struct stat status = {};
    if (fdName.Get() < 0 || ::fstat(fdName.Get(), &status) != 0 || !S_ISLNK(status.st_mode))
        return walker.End(fd, physical);
    CWalkDescriptor fdTarget;
    fs::path target;
    CWalkDescriptor fdParent;
    std::string strLastName;
    CWalker linkWalker(false);
    if (linkWalker.Follow(fd.Get(), physical, strName, fdName.Get(), status, true, fdTarget, target, &fdParent, &strLastName)) {
        if (fdParent.Get() < 0) {
            // A link to a folder by a text without a last name (".", "..", "/"): the folder it leads to is named in
            // its own parent, as a link to a folder by its name is, so that the caller's open meets a folder there
            // and tells it as one. The root has no parent: that walk ends as a folder.
            const fs::path reached = target.lexically_normal();
            if (reached.has_parent_path() && reached.has_filename() && reached != reached.root_path()) {
                CWalkDescriptor fdUp(CFolderCall::OpenIn(fdTarget.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (fdUp.Get() >= 0) {
                    strName = reached.filename().string();
                    return linkWalker.End(fdUp, reached.parent_path());
                }
                linkWalker.Fail(errno);
            } else {
                linkWalker.Fail(EISDIR);
            }
            return linkWalker.End(fdParent, fs::path());
        }
        strName = strLastName;
        return linkWalker.End(fdParent, target.parent_path());
    }
    CWalkDescriptor none;
    CPathWalk::SEnd refused = linkWalker.End(none, fs::path());
    if (refused.bLinkRefused || refused.iErr != ENOENT)
        return refused;
    // A descriptor's name in /proc (/proc/self/fd/3) whose file was replaced since leads to no file: the name
    // itself is what the caller opens, and meets the system's answer there, never a new file beside the old one.
    if (struct statfs system = {}; ::fstatfs(fd.Get(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC)
        return walker.End(fd, physical);
    // A link to a file not made yet: its folder, reached by the link's text, and the link's maker judged by
    // whether he may write that folder, where the file would be made.
    const fs::path text(CFolderCall::ReadLinkOpen(fdName.Get()));
    if (text.empty() || !text.has_filename() || text.filename() == "." || text.filename() == "..")
        return refused;
    CWalker folderWalker(false);
    fs::path folder = text.is_absolute() ? fs::path("/") : physical;
    CWalkDescriptor fdFolder(text.is_absolute() ? CFolderCall::OpenNamed("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                                : ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (fdFolder.Get() < 0 || !folderWalker.Walk(fdFolder, folder, text.parent_path(), false, false))
        return fdFolder.Get() < 0 ? refused : folderWalker.End(fdFolder, folder);
    if (!folderWalker.JudgeLinkTo(physical / strName, status, fdFolder.Get(), folder))
        return folderWalker.End(none, fs::path());
    strName = text.filename().string();
    return folderWalker.End(fdFolder, folder);
}

CPathWalk::SEnd CPathWalk::FolderIn(int fdFolder, const fs::path& physical, const fs::path& rel)
{
    CWalker walker(false);
    fs::path reached = physical;
    CWalkDescriptor fd(::fcntl(fdFolder, F_DUPFD_CLOEXEC, 0));
    if (fd.Get() < 0)
        walker.Fail(errno);
    else
        walker.Walk(fd, reached, rel, false, false);
    return walker.End(fd, reached);
}

int CPathWalk::OpenIn(int fdFolder, const fs::path& name, int iFlags, mode_t mode)
{
    CWalker walker(false);
    // Where the folder stands is not needed: only a message would name it, and the caller words its own.
    fs::path physical;
    CWalkDescriptor fd(::fcntl(fdFolder, F_DUPFD_CLOEXEC, 0));
    CWalkDescriptor fdParent;
    std::string strName;
    if (fd.Get() < 0)
        return -1;
    if (!walker.Walk(fd, physical, name, false, true, &fdParent, &strName) || fdParent.Get() < 0) {
        CWalkDescriptor none;
        const SEnd end = walker.End(none, fs::path());
        errno = end.iErr != 0 ? end.iErr : EINVAL;
        return -1;
    }
    return CFolderCall::OpenIn(fdParent.Get(), strName.c_str(), iFlags | O_NOFOLLOW, mode);
}
