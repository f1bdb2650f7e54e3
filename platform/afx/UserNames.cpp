#include "afx/UserNames.h"

#include "afx/FolderCall.h"
#include "afx/String.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace {

// An entry of the name service larger than this is taken as one that cannot be read: a bound on what one
// look may hold, far above any real entry (a group of some ten thousand members).
constexpr size_t s_nMaxEntryBytes = 16u << 20;

// Calls fnLook (getpwuid_r or getgrgid_r over a buffer) with a buffer grown while the C library answers that
// it is too small: 0 with the entry found or not, or the error of the look.
template <typename TLook>
int LookWithRoom(std::vector<char>& vctBuffer, TLook fnLook)
{
    const long lSuggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    vctBuffer.assign(lSuggested > 0 ? static_cast<size_t>(lSuggested) : 1024u, '\0');
    for (;;) {
        const int iErr = fnLook(vctBuffer.data(), vctBuffer.size());
        if (iErr != ERANGE)
            return iErr;
        if (vctBuffer.size() >= s_nMaxEntryBytes)
            return ERANGE;
        vctBuffer.assign(vctBuffer.size() * 2, '\0');
    }
}

// The entry the system's name service keeps of user uid, its texts in vctBuffer: 0 with pEntry null where it
// knows none, or the error of the look.
int UserEntryOf(uid_t uid, struct passwd& entry, struct passwd*& pEntry, std::vector<char>& vctBuffer)
{
    pEntry = nullptr;
    const int iErr = LookWithRoom(vctBuffer, [&](char* pBuffer, size_t nBuffer) { return ::getpwuid_r(uid, &entry, pBuffer, nBuffer, &pEntry); });
    if (iErr != 0 || !pEntry || !pEntry->pw_name)
        pEntry = nullptr;
    return iErr;
}

// The bytes of a file of the kernel's own (under /proc), up to nLimit: 0, or the errno. Read by its name, not
// through the walk: the walk judges the owners of the folders on the way, and judging an owner asks for the
// overflow ids these files give, so a walk here would ask for the value it is setting up.
int ReadKernelFile(const std::string& strPath, size_t nLimit, std::string& strText)
{
    strText.clear();
    const int fd = CFolderCall::OpenNamed(strPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    const int iErr = CFolderCall::ReadOpen(fd, nLimit, strText);
    ::close(fd);
    return iErr;
}

// The one number of /proc/sys/fs/<name>; 65534, the kernel's default, where it cannot be read.
unsigned OverflowIdOf(const char* pszName)
{
    std::string strText;
    unsigned uId = 65534;
    if (ReadKernelFile(std::string("/proc/sys/fs/") + pszName, 64, strText) == 0)
        std::from_chars(strText.data(), strText.data() + strText.size(), uId);
    return uId;
}

// Whether the map of this process's user namespace (/proc/self/uid_map or gid_map: "<inside> <outside>
// <count>" a line) maps every id of the machine, as the machine's own namespace does. False where it cannot
// be read.
bool MapsEveryId(const char* pszMap)
{
    std::string strText;
    if (ReadKernelFile(std::string("/proc/self/") + pszMap, 4096, strText) != 0 || strText.empty())
        return false;
    unsigned long long nMapped = 0;
    std::string_view strRest(strText);
    while (!strRest.empty()) {
        const size_t nEnd = std::min(strRest.find('\n'), strRest.size());
        const std::string_view strLine = strRest.substr(0, nEnd);
        strRest.remove_prefix(std::min(nEnd + 1, strRest.size()));
        // The count is the line's last number.
        const size_t nLast = strLine.find_last_of(" \t");
        unsigned long long nCount = 0;
        if (nLast != std::string_view::npos)
            std::from_chars(strLine.data() + nLast + 1, strLine.data() + strLine.size(), nCount);
        nMapped += nCount;
    }
    return nMapped >= 4294967295ull;
}

// The overflow id of a kind and whether it is an owner nonetheless (the namespace maps every id), read once.
struct SOverflow
{
    unsigned uId;
    bool bMapped;
};
const SOverflow& OverflowUser()
{
    static const SOverflow s_overflow{OverflowIdOf("overflowuid"), MapsEveryId("uid_map")};
    return s_overflow;
}
const SOverflow& OverflowGroup()
{
    static const SOverflow s_overflow{OverflowIdOf("overflowgid"), MapsEveryId("gid_map")};
    return s_overflow;
}

bool IsPlainName(const std::string& strName)
{
    return !strName.empty() && strName.front() != '-' && std::all_of(strName.begin(), strName.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
    });
}

} // namespace

// The id -1 is no user or group: the kernel gives it for an id of an ACL entry that the namespace does not map.
bool IsKnownUserId(uid_t uid) { return uid != static_cast<uid_t>(-1) && (uid != OverflowUser().uId || OverflowUser().bMapped); }

bool IsKnownGroupId(gid_t gid) { return gid != static_cast<gid_t>(-1) && (gid != OverflowGroup().uId || OverflowGroup().bMapped); }

bool SeesEveryUser() { return OverflowUser().bMapped; }

bool IsSameKnownUser(uid_t uid1, uid_t uid2) { return uid1 == uid2 && IsKnownUserId(uid1); }

bool IsThisUserOrAdministrator(uid_t uid) { return IsSameKnownUser(uid, ::geteuid()) || IsSameKnownUser(uid, 0); }

std::string UserNameOf(uid_t uid)
{
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer;
    if (!IsKnownUserId(uid))
        return std::string();
    UserEntryOf(uid, entry, pEntry, vctBuffer);
    return pEntry ? EscapeControlText(pEntry->pw_name) : std::string();
}

std::string GroupNameOf(gid_t gid)
{
    struct group entry = {};
    struct group* pEntry = nullptr;
    std::vector<char> vctBuffer;
    if (!IsKnownGroupId(gid))
        return std::string();
    if (LookWithRoom(vctBuffer, [&](char* pBuffer, size_t nBuffer) { return ::getgrgid_r(gid, &entry, pBuffer, nBuffer, &pEntry); }) != 0 ||
        !pEntry || !pEntry->gr_name)
        return std::string();
    return EscapeControlText(pEntry->gr_name);
}

EGroupsOf GroupsOf(uid_t uid, std::vector<gid_t>& vctGroups, std::string* pstrWhy)
{
    vctGroups.clear();
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer;
    if (!IsKnownUserId(uid))
        return EGroupsOf::eNoUser;
    if (const int iErr = UserEntryOf(uid, entry, pEntry, vctBuffer); iErr != 0) {
        if (pstrWhy)
            *pstrWhy = std::string("its entry could not be read: ") + std::strerror(iErr);
        return EGroupsOf::eUnread;
    }
    if (!pEntry)
        return EGroupsOf::eNoUser;
    // getgrouplist answers how many groups there are where the room given is too small; the number may grow
    // between two calls, so it is asked until the groups fit.
    int nGroups = 64;
    for (int iTry = 0; iTry < 8; ++iTry) {
        vctGroups.assign(static_cast<size_t>(std::max(nGroups, 1)), 0);
        int nRoom = static_cast<int>(vctGroups.size());
        if (::getgrouplist(pEntry->pw_name, pEntry->pw_gid, vctGroups.data(), &nRoom) >= 0) {
            vctGroups.resize(static_cast<size_t>(nRoom));
            return EGroupsOf::eKnown;
        }
        if (nRoom <= static_cast<int>(vctGroups.size()))
            break; // a failure that is no lack of room
        nGroups = nRoom;
    }
    vctGroups.clear();
    if (pstrWhy)
        *pstrWhy = "the name service did not give its groups";
    return EGroupsOf::eUnread;
}

std::string UserText(uid_t uid)
{
    if (!IsKnownUserId(uid))
        return "a user this user namespace does not map (shown as user id " + std::to_string(uid) + ")";
    const std::string strName = UserNameOf(uid);
    return (strName.empty() ? std::string() : strName + " (") + "user id " + std::to_string(uid) + (strName.empty() ? "" : ")");
}

std::string GroupText(gid_t gid)
{
    if (!IsKnownGroupId(gid))
        return "a group this user namespace does not map (shown as group id " + std::to_string(gid) + ")";
    const std::string strName = GroupNameOf(gid);
    return (strName.empty() ? std::string() : strName + " ") + "(group id " + std::to_string(gid) + ")";
}

std::string UserArgument(uid_t uid)
{
    const std::string strName = UserNameOf(uid);
    return IsPlainName(strName) ? strName : std::to_string(uid);
}

std::string PathArgument(const std::filesystem::path& path)
{
    std::string strQuoted = "'";
    for (const char ch : EscapeControlText(path.string()))
        strQuoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return strQuoted + "'";
}

std::string GroupArgument(gid_t gid)
{
    const std::string strName = GroupNameOf(gid);
    return IsPlainName(strName) ? strName : std::to_string(gid);
}
