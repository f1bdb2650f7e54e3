#include "eav/EavLockClient.h"

#include "afx/FolderCall.h"

#include "afx/FileLockWait.h"
#include "afx/FileWriters.h"
#include "afx/UserNames.h"
#include "afx/Path.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

CString s_strLockDirectory;

bool IsPlainName(const CString& strName)
{
    if (strName.IsEmpty() || strName[0] == L'.' || strName.GetLength() > 200)
        return false;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const wchar_t ch = strName[i];
        const bool bPlain = (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') ||
                            ch == L'_' || ch == L'-' || ch == L'.';
        if (!bPlain)
            return false;
    }
    return true;
}

// A lock file holds at most its holder's text; a larger file was not made by this client.
constexpr std::uint64_t s_nMaxLockFileBytes = 4096;

// The access ACL of the rules folder dir in the kernel's form; empty where it has none beyond its mode (or it
// cannot be read).
std::string RulesAccessList(const std::filesystem::path& rules)
{
    std::string strAcl;
    return CFolderCall::AccessListHeld(rules, strAcl) == 0 ? strAcl : std::string();
}

// The rules folder's ACL entries as setfacl takes them ("u:bob:rwx,m::rwx"); empty where it has none.
std::string RulesAccessListArgument(const std::filesystem::path& rules)
{
    std::vector<SAccessEntry> vctEntries;
    return ParseAccessList(RulesAccessList(rules), vctEntries) ? AccessListArgument(vctEntries) : std::string();
}

// Opens the lock folder dir without following a link, made when missing (bMakeFolder) so that every user who
// may write the rules folder above it may use it: with the rules folder's mode (its write bits for the group
// and the others, its setgid and sticky bits) and group, whatever this run's umask, and with its access ACL
// (the users and groups an ACL lets write the rules), both as the folder's own and as the default that every
// lock file made in it takes, as a default ACL of the rules folder would have given them; so the lock files
// are open to every writer too (see CFileLockWait::OpenLockFile). Answers the descriptor or throws naming the
// folder; a "locks" that is a link is refused by name.
int OpenLockFolder(const std::filesystem::path& dir, bool bMakeFolder)
{
    std::error_code ec;
    std::error_code ecMade; // why the folder could not be made; a later look must not take its place
    const std::filesystem::file_status standing = CFolderCall::LinkStatusHeld(dir, ec);
    const bool bMade = bMakeFolder && standing.type() == std::filesystem::file_type::not_found && CFolderCall::MakeFoldersHeld(dir, ecMade) &&
                       !ecMade;
    const int fdDir = CFolderCall::OpenHeld(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fdDir < 0) {
        const int iErr = errno;
        if (std::filesystem::is_symlink(CFolderCall::LinkStatusHeld(dir, ec)))
            throw CEavException(CEavException::FormatText(
                L"lock folder %s is a symbolic link, which is not followed: the locks of the rules lie in a folder of their own; "
                L"nothing was written",
                ShownPath(dir)));
        throw CEavException(CEavException::FormatText(bMakeFolder ? L"lock folder %s cannot be made: %S" : L"lock folder %s cannot be opened: %S",
                                                      ShownPath(dir),
                                                      ecMade ? ecMade.message() : std::string(std::strerror(iErr))));
    }
    struct stat rules = {};
    struct stat made = {};
    if (bMade && CFolderCall::StatHeld(dir.parent_path(), rules) == 0 && ::fstat(fdDir, &made) == 0 && made.st_uid == ::geteuid()) {
        if ((rules.st_mode & (S_IWGRP | S_IWOTH)) != 0 && made.st_gid != rules.st_gid)
            (void)!::fchown(fdDir, static_cast<uid_t>(-1), rules.st_gid);
        // A folder made under a default ACL of the rules folder has taken it already.
        std::string strMade;
        const std::string strRules = RulesAccessList(dir.parent_path());
        if (!strRules.empty() && CFolderCall::AccessListHeld(dir, strMade) == 0 && strMade.empty() &&
            CFolderCall::SetAccessListOpen(fdDir, strRules, false) == 0)
            CFolderCall::SetAccessListOpen(fdDir, strRules, true);
        const mode_t mode = (rules.st_mode & 07777) | S_IRWXU;
        if ((made.st_mode & 07777) != mode)
            (void)!::fchmod(fdDir, mode);
    }
    return fdDir;
}

// What this user lacks to use the lock folder dir and every file in it as a change of the rules does: writing
// the folder (to make a lock file) and each file (to write its holder and announcements). Empty when nothing
// is lacking; else the line that names the folder or file, the system's word, and what to give whom.
CString NoLockFileText(const std::filesystem::path& file)
{
    return CEavException::FormatText(L"lock file %s is no lock file of this program (a link, a folder, a device or a large file), which "
                                     L"is not followed; it is left as it is and nothing was written",
                                     ShownPath(file));
}

// Where this user may not write the rules folder above the lock folder dir (where a change of the rules writes
// its journals), the line that says so and who may; else empty. The lock folder is then not what stands in the
// way.
CString DescribeRulesNotWritable(const std::filesystem::path& dir)
{
    SWriteRights rules;
    if (CFolderCall::AccessHeld(dir.parent_path(), W_OK | X_OK) == 0 || (errno != EACCES && errno != EPERM) ||
        !WriteRightsOf(dir.parent_path(), rules))
        return CString();
    return CEavException::FormatText(L"the rules in %s cannot be changed by this user: this user may not write the rules folder (%S "
                                     L"may), where a change of the rules writes its journals; nothing was changed. Run it as one of "
                                     L"those users, or let the rules folder's owner give this user that right",
                                     ShownPath(dir.parent_path()), WritersText(rules).c_str());
}

// The refusal of several lock files of the lock folder dir closed to this user (vctRefused: their names, in name
// order, and status; iErr: the system's word for the first): the first few named, the rest counted, whose they
// are, and one command that opens every file of the folder to every writer of the rules (strWriters), by the
// rules folder's ACL entries (strEntries) where it has them, else by its group (gidRules, -1 where unknown).
CString ManyLockFilesRefusal(const std::filesystem::path& dir, const std::vector<std::pair<std::string, struct stat>>& vctRefused, int iErr,
                             const std::string& strWriters, gid_t gidRules, const std::string& strEntries)
{
    constexpr size_t s_nNamed = 3;
    std::string strNames;
    std::vector<uid_t> vctOwners;
    std::vector<unsigned> vctModes;
    bool bOtherGroup = false;
    bool bGroupReads = true;
    for (size_t i = 0; i < vctRefused.size(); ++i) {
        const auto& [strName, status] = vctRefused[i];
        if (i < s_nNamed)
            strNames += (i == 0 ? "" : i + 1 == vctRefused.size() ? " and " : ", ") + EscapeControlText(strName);
        if (std::find(vctOwners.begin(), vctOwners.end(), status.st_uid) == vctOwners.end())
            vctOwners.push_back(status.st_uid);
        const unsigned uMode = static_cast<unsigned>(status.st_mode & 07777);
        if (std::find(vctModes.begin(), vctModes.end(), uMode) == vctModes.end())
            vctModes.push_back(uMode);
        bOtherGroup = bOtherGroup || (gidRules != static_cast<gid_t>(-1) && status.st_gid != gidRules);
        bGroupReads = bGroupReads && (status.st_mode & S_IRGRP) != 0;
    }
    if (vctRefused.size() > s_nNamed)
        strNames += " and " + std::to_string(vctRefused.size() - s_nNamed) + " more";
    std::string strOwners;
    for (size_t i = 0; i < vctOwners.size(); ++i)
        strOwners += (i == 0 ? "" : i + 1 == vctOwners.size() ? " and " : ", ") + UserText(vctOwners[i]);
    std::string strModes;
    for (size_t i = 0; i < vctModes.size(); ++i) {
        char szMode[8];
        std::snprintf(szMode, sizeof szMode, "%04o", vctModes[i]);
        strModes += (i == 0 ? "" : i + 1 == vctModes.size() ? " and " : ", ") + std::string(szMode);
    }
    // One command over the folder's files: as many runs as files would each name the next one.
    const std::string strFiles = PathArgument(dir) + "/*";
    const std::string strChmod = std::string(bGroupReads ? "chmod g+w " : "chmod g+rw ") + strFiles;
    std::string strGive;
    if (!strEntries.empty())
        strGive = "the entries of the rules folder's access list (ACL), one command for all of them: setfacl -m " + strEntries + " " + strFiles;
    else if (bOtherGroup)
        strGive = "the group and mode of the rules folder, one command each for all of them: chgrp " + GroupArgument(gidRules) + " " + strFiles +
                  "; " + strChmod;
    else
        strGive = "the write right of the rules folder's group, one command for all of them: " + strChmod;
    return CEavException::FormatText(L"%zu lock files in lock folder %s cannot be used by this user: %S (%S; they belong to %S, mode%S "
                                     L"%S). Every user who may write the rules folder%S must be able to write the lock folder and its "
                                     L"files: their owners or the administrator may give them %S; nothing was changed",
                                     vctRefused.size(), ShownPath(dir), std::strerror(iErr), strNames.c_str(), strOwners.c_str(),
                                     vctModes.size() > 1 ? "s" : "", strModes.c_str(), strWriters.c_str(), strGive.c_str());
}

// What this user lacks to use the lock folder dir and every lock file in it as a change of the rules does:
// writing the folder (to make a lock file) and each file (to write its holder and announcements), and each
// being a lock file of this program. Empty when nothing is lacking; else the line that names the folder or
// file, the system's word, and what to give whom.
CString DescribeUnusableLockFolder(const std::filesystem::path& dir)
{
    SWriteRights rules;
    const bool bRules = WriteRightsOf(dir.parent_path(), rules);
    // The writers of the rules folder come from its ACL: the lock folder and its files need its entries.
    const std::string strEntries = RulesAccessListArgument(dir.parent_path());
    auto refusal = [&](const std::filesystem::path& path, const wchar_t* pszWhat, int iErr) {
        struct stat status = {};
        CFolderCall::StatHeld(path, status);
        const std::string strGroup = bRules ? " (" + WritersText(rules) + ")" : std::string();
        const std::string strPath = PathArgument(path);
        const std::string strGive =
            strEntries.empty() ? std::string("the group and mode of the rules folder (chgrp, chmod g+w, and for the folder chmod g+s)")
            : S_ISDIR(status.st_mode)
                ? "the entries of the rules folder's access list (ACL), as its own and as the default of what is made in it (setfacl -m " +
                      strEntries + " " + strPath + "; setfacl -d -m " + strEntries + " " + strPath + ")"
                : "the entries of the rules folder's access list (ACL) (setfacl -m " + strEntries + " " + strPath + ")";
        return CEavException::FormatText(L"%s %s cannot be used by this user: %S (it belongs to %S, mode %04o). Every user who "
                                         L"may write the rules folder%S must be able to write the lock folder and its files: its owner "
                                         L"or the administrator may give it %S; nothing was changed",
                                         pszWhat, ShownPath(path), std::strerror(iErr), UserText(status.st_uid).c_str(),
                                         static_cast<unsigned>(status.st_mode & 07777), strGroup.c_str(), strGive.c_str());
    };
    if (CFolderCall::AccessHeld(dir, W_OK | X_OK) != 0)
        return refusal(dir, L"lock folder", errno);
    std::vector<std::string> vctNames;
    if (!CFolderCall::NamesHeld(dir, vctNames))
        return refusal(dir, L"lock folder", errno);
    std::sort(vctNames.begin(), vctNames.end());
    // Every file closed to this user is named in one line: one run tells all that is to be given.
    std::vector<std::pair<std::string, struct stat>> vctRefused;
    int iErrRefused = 0;
    for (const std::string& strName : vctNames) {
        struct stat status = {};
        if (CFolderCall::LStatHeld(dir / strName, status) != 0)
            continue;
        // A lock file the change would open is refused before anything is asked, as its open refuses it.
        const bool bLockName = strName.ends_with(".lock") || strName.ends_with(".msg");
        if (bLockName && (!S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > s_nMaxLockFileBytes))
            return NoLockFileText(dir / strName);
        if (S_ISREG(status.st_mode) && CFolderCall::AccessHeld(dir / strName, R_OK | W_OK) != 0) {
            if (vctRefused.empty())
                iErrRefused = errno;
            vctRefused.emplace_back(strName, status);
        }
    }
    if (vctRefused.size() == 1)
        return refusal(dir / vctRefused.front().first, L"lock file", iErrRefused);
    if (vctRefused.empty())
        return CString();
    return ManyLockFilesRefusal(dir, vctRefused, iErrRefused, bRules ? " (" + WritersText(rules) + ")" : std::string(),
                                bRules ? rules.status.st_gid : static_cast<gid_t>(-1), strEntries);
}

// Whether what this run keeps in the lock file open as fd (a holder's name, a count) may be written into it: not
// into a file of several names, whose other name (a snapshot's, or one planted by another user of the folder)
// would change with it.
bool IsWritable(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 && status.st_nlink == 1;
}

// Opens "<strName><pszExtension>" in the lock folder, made when missing, without following a link: the
// folder is shared by every user of the rules, and a link planted there must never let a run open, empty or
// make a file elsewhere. A "locks" folder that is itself a link is refused by name, and so is anything in it
// that is no regular file. A lock file of several names (a snapshot's hard link) is taken as it is, its lock
// being the same; a file of several names that holds what the run writes (the count of announcements, not a
// ".lock") is replaced by a fresh one of one name, the other names keeping the old file.
int OpenLockFileIn(const std::filesystem::path& dir, const CString& strName, const wchar_t* pszExtension, bool bMakeFolder)
{
    if (!IsPlainName(strName))
        throw CEavException(CEavException::FormatText(L"lock name \"%s\" is not a plain name", strName));
    const int fdDir = OpenLockFolder(dir, bMakeFolder);
    const std::filesystem::path file = dir / PathFromCString(strName + pszExtension);
    const std::string strFile = file.filename().string();
    int iErr = 0;
    int fd = CFileLockWait::OpenLockFile(fdDir, strFile, true, s_nMaxLockFileBytes, &iErr);
    if (fd >= 0 && std::wstring_view(pszExtension) != L".lock" && !IsWritable(fd)) {
        // Only the name that still leads to the file looked at goes: a fresh file another run put there stays.
        struct stat opened = {};
        struct stat named = {};
        if (::fstat(fd, &opened) == 0 && CFolderCall::LStatIn(fdDir, strFile.c_str(), named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            CFolderCall::UnlinkHeld(file);
        ::close(fd);
        fd = CFileLockWait::OpenLockFile(fdDir, strFile, true, s_nMaxLockFileBytes, &iErr);
    }
    ::close(fdDir);
    if (fd < 0 && (iErr == ELOOP || iErr == EFBIG))
        throw CEavException(NoLockFileText(file));
    if (fd < 0)
        throw CEavException(CEavException::FormatText(L"lock file %s cannot be opened: %S", ShownPath(file), std::strerror(iErr)));
    return fd;
}

int OpenLockFile(const CString& strName, const wchar_t* pszExtension)
{
    return OpenLockFileIn(PathFromCString(CEavLockClient::GetLockDirectory()), strName, pszExtension, true);
}

// How a holder's text names the process-number space its process number counts in.
constexpr std::string_view s_strSpaceMark = " of process-number space ";

// The process-number space of this process as the system names it ("pid:[4026531836]"); empty where the
// system does not tell (no /proc).
const std::string& OwnProcessSpace()
{
    static const std::string s_strSpace = CFolderCall::ReadLinkNamed("/proc/self/ns/pid").string();
    return s_strSpace;
}

// A holder's text as this process reads it: a process number of this process-number space stands alone; one
// of another space (a container's, where a restore may run as process 1) says so, since the number means
// another process here.
std::string InOwnProcessSpace(std::string strHolder)
{
    // The space is named as the system names it, "pid:[<number>]".
    const size_t nMark = strHolder.find(s_strSpaceMark);
    const size_t nSpace = nMark == std::string::npos ? nMark : nMark + s_strSpaceMark.size();
    const size_t nClose = nSpace == std::string::npos ? nSpace : strHolder.find(']', nSpace);
    if (nClose == std::string::npos)
        return strHolder;
    const size_t nEnd = nClose + 1;
    const std::string strSpace = strHolder.substr(nSpace, nEnd - nSpace);
    if (!OwnProcessSpace().empty() && strSpace == OwnProcessSpace())
        strHolder.erase(nMark, nEnd - nMark);
    else
        strHolder.replace(nMark, nEnd - nMark, " in another process-number space, " + strSpace + ", where that number is no process of this one");
    return strHolder;
}

std::string ReadHolder(int fd)
{
    // The holder writes its name right after it took the lock; a look in between finds the file empty.
    for (int iTry = 0; iTry < 20; ++iTry) {
        char sz[512] = {};
        const ssize_t n = ::pread(fd, sz, sizeof sz - 1, 0);
        // Any user may write the file: what it holds reaches the terminal only with its controls escaped.
        if (n > 0)
            return InOwnProcessSpace(EscapeControlText(std::string_view(sz, static_cast<size_t>(n))));
        ::usleep(5000);
    }
    return "another process";
}

// The name of the user this process runs for; empty when the system knows none.
std::string UserName()
{
    if (const char* pszUser = std::getenv("USER"); pszUser && *pszUser)
        return pszUser;
    // Read whole however long the entries before it are (a comment of thousands of characters).
    return UserNameOf(::geteuid());
}

// What a refused user is told about the holder: "anna (process 4711)", or "another process 4711" when
// no user name is known, followed by ": <what for>" when the holder said what for.
std::string HolderText(const CString& strText)
{
    const std::string strUser = UserName();
    // The number counts in this process's process-number space: a reader in another one (a container) is
    // told so, never shown a number of its own space.
    std::string strPid = std::to_string(::getpid());
    if (!OwnProcessSpace().empty())
        strPid += std::string(s_strSpaceMark) + OwnProcessSpace();
    std::string strHolder = strUser.empty() ? "another process " + strPid : strUser + " (process " + strPid + ")";
    if (!strText.IsEmpty())
        strHolder += ": " + strText.ToUtf8();
    return strHolder;
}

} // namespace

CEavLockClient* CEavLockClient::GetObjectW()
{
    static CEavLockClient s_client;
    return &s_client;
}

CEavLockClient::~CEavLockClient()
{
    for (const auto& [strName, held] : m_mapHeld)
        ::close(held.fd);
}

void CEavLockClient::DropInherited(const CString& strName)
{
    auto it = m_mapHeld.find(strName);
    if (it != m_mapHeld.end() && it->second.lPid != static_cast<long>(::getpid())) {
        // Closing our copy leaves the parent's lock alone; unlocking would release it.
        ::close(it->second.fd);
        m_mapHeld.erase(it);
    }
}

bool CEavLockClient::CheckOut(const CString& strName, const CString& strText, CString* pstrHolder)
{
    DropInherited(strName);
    if (auto it = m_mapHeld.find(strName); it != m_mapHeld.end()) {
        ++it->second.lCount;
        return true;
    }
    const int fd = OpenLockFile(strName, L".lock");
    // The file lock, not the file, is the lock: the system lets it go when the holder ends. A lock the
    // file system refuses is told, and the run goes on without it.
    const int iLock = CFileLockWait::TryLock(fd);
    const bool bKept = iLock == 0 || iLock == EWOULDBLOCK;
    if (iLock != 0 && iLock != EWOULDBLOCK) {
        CFileLockWait::TellRefusedLock(fd, L"lock " + strName, iLock);
    } else if (iLock != 0) {
        if (pstrHolder)
            *pstrHolder = CString::FromUtf8(ReadHolder(fd));
        ::close(fd);
        return false;
    }
    const std::string strHolder = HolderText(strText);
    if (IsWritable(fd) && ::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, strHolder.data(), strHolder.size(), 0);
    m_mapHeld[strName] = SHeld{fd, static_cast<long>(::getpid()), 1, bKept};
    return true;
}

void CEavLockClient::CheckIn(const CString& strName, const CString& /*strText*/)
{
    DropInherited(strName);
    auto it = m_mapHeld.find(strName);
    if (it == m_mapHeld.end())
        return;
    if (--it->second.lCount > 0)
        return;
    if (IsWritable(it->second.fd))
        (void)!::ftruncate(it->second.fd, 0);
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    m_mapHeld.erase(it);
}

bool CEavLockClient::IsCheckedOut(const CString& strName) const
{
    auto it = m_mapHeld.find(strName);
    return it != m_mapHeld.end() && it->second.lPid == static_cast<long>(::getpid());
}

bool CEavLockClient::KeepsOthersOut(const CString& strName) const
{
    auto it = m_mapHeld.find(strName);
    return IsCheckedOut(strName) && it->second.bKept;
}

void CEavLockClient::RefuseUnusableLockFolder()
{
    const std::filesystem::path dir = PathFromCString(GetLockDirectory());
    // A user who may not write the rules is told that first: the lock folder would be no use to them made.
    if (const CString strRefusal = DescribeRulesNotWritable(dir); !strRefusal.IsEmpty())
        throw CEavException(strRefusal);
    ::close(OpenLockFolder(dir, true));
    if (const CString strRefusal = DescribeUnusableLockFolder(dir); !strRefusal.IsEmpty())
        throw CEavException(strRefusal);
}

int CEavLockClient::OpenLockFolderFile(const CString& strName, const wchar_t* pszExtension)
{
    return OpenLockFile(strName, pszExtension);
}

int CEavLockClient::OpenLockFileOf(const std::filesystem::path& folder, const CString& strName)
{
    return OpenLockFileIn(folder, strName, L".lock", false);
}

CString CEavLockClient::ReadHolderOf(int fd) { return CString::FromUtf8(ReadHolder(fd)); }

std::filesystem::path CEavLockClient::GetLockFolderFile(const CString& strName, const wchar_t* pszExtension)
{
    if (!IsPlainName(strName))
        throw CEavException(CEavException::FormatText(L"lock name \"%s\" is not a plain name", strName));
    return PathFromCString(GetLockDirectory()) / PathFromCString(strName + pszExtension);
}

void CEavLockClient::SetLockDirectory(const CString& strDirectory) { s_strLockDirectory = strDirectory; }

CString CEavLockClient::GetLockDirectory()
{
    if (!s_strLockDirectory.IsEmpty())
        return s_strLockDirectory;
    try {
        EavSettings settings;
        if (settings.Open(EavSettings::GetProductPath(), false) && settings.HasValue(g_pszSettingRulesDataDirectory)) {
            const CString strRules = settings.GetValueAsString(g_pszSettingRulesDataDirectory, false, nullptr);
            if (!strRules.IsEmpty())
                return CStringFromPath(PathFromCString(strRules) / "locks");
        }
    } catch (CEavException&) {
        // Unreadable settings: the temporary folder still keeps users on this machine apart.
    }
    std::error_code ec;
    const std::filesystem::path temporary = CFolderCall::TemporaryFolder(ec);
    if (ec)
        throw CEavException(CEavException::FormatText(L"No folder for the locks of the rules: the temporary folder cannot be had (%S)",
                                                      ec.message().c_str()));
    return CStringFromPath(temporary / "tarmex-locks");
}
