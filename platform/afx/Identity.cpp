#include "afx/Identity.h"

#include "afx/FolderCall.h"

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Older C libraries do not name the mount id that is never given again; the kernel answers the bit the
// same way whatever the headers say.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace {

constexpr const char* s_pszWhatTells = "a birth time, a generation or the mount";

// The id of this start of the system ("xxxxxxxx-xxxx-..."), read once; empty where it cannot be read (no
// /proc): a mount id is then not told at all, as the same id may name another mount after a restart.
const std::string& BootId()
{
    static const std::string s_strBoot = [] {
        std::string strBytes;
        if (CFolderCall::ReadFileHeld("/proc/sys/kernel/random/boot_id", 64, strBytes) != 0)
            return std::string();
        while (!strBytes.empty() && strBytes.back() == '\n')
            strBytes.pop_back();
        return IsBootIdText(strBytes) ? strBytes : std::string();
    }();
    return s_strBoot;
}

} // namespace

bool IsBootIdText(std::string_view strText)
{
    return !strText.empty() && strText.size() <= 36 &&
           strText.find_first_not_of("0123456789abcdef-") == std::string_view::npos;
}

bool FolderIdentityOf(int fd, SFolderIdentity& identity)
{
    identity = SFolderIdentity();
    struct statx status = {};
    // Asking for the unique mount id gets the reusable one from a kernel that has no unique ones.
    if (CFolderCall::StatOpen(fd, STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID | STATX_MNT_ID_UNIQUE, status) == 0) {
        identity.nDevice = makedev(status.stx_dev_major, status.stx_dev_minor); // as stat numbers it
        identity.nInode = status.stx_ino;
        // A birth time of 0 is none: file systems made from an image (this machine's root, for one) give every
        // folder that one, and two folders that both read it tell nothing of each other.
        if ((status.stx_mask & STATX_BTIME) && (status.stx_btime.tv_sec != 0 || status.stx_btime.tv_nsec != 0)) {
            identity.bBirth = true;
            identity.nBirthSeconds = status.stx_btime.tv_sec;
            identity.nBirthNanoseconds = static_cast<long>(status.stx_btime.tv_nsec);
        }
        if (status.stx_mask & (STATX_MNT_ID | STATX_MNT_ID_UNIQUE)) {
            identity.strBoot = BootId();
            if (!identity.strBoot.empty()) {
                identity.nMount = status.stx_mnt_id;
                identity.bMountUnique = (status.stx_mask & STATX_MNT_ID_UNIQUE) != 0;
            }
        }
    } else {
        // A system without statx (or a filter that refuses it) still gives the place.
        struct stat plain = {};
        if (::fstat(fd, &plain) != 0)
            return false;
        identity.nDevice = plain.st_dev;
        identity.nInode = plain.st_ino;
    }
    identity.nSystem = CFolderCall::FileSystemIdOf(fd);
    // The file systems that keep a generation write it as an int; a long takes it whatever they write.
    long lGeneration = 0;
    // A generation of 0 is none either: what a file system that keeps no generation answers, or one made with
    // every generation 0.
    if (::ioctl(fd, FS_IOC_GETVERSION, &lGeneration) == 0 && (lGeneration & 0xffffffffL) != 0) {
        identity.bGeneration = true;
        identity.nGeneration = static_cast<unsigned>(lGeneration & 0xffffffffL);
    }
    return true;
}

SIdentityVerdict JudgeFolder(const SFolderIdentity& recorded, const SFolderIdentity& now)
{
    auto answer = [](EIdentity eAnswer, const char* pszWhy) { return SIdentityVerdict{eAnswer, CString::FromUtf8(pszWhy)}; };
    if (recorded.nInode != now.nInode)
        return answer(EIdentity::eAnother, "is another folder than the one its run wrote into (another inode number)");
    if (recorded.nSystem != 0 && now.nSystem != 0 && recorded.nSystem != now.nSystem)
        return answer(EIdentity::eAnother, "has the number of the one its run wrote into but lies on another file system");
    // A birth time or a generation of 0 is no part given (a record of an earlier run may hold one).
    auto hasBirth = [](const SFolderIdentity& identity) { return identity.bBirth && (identity.nBirthSeconds != 0 || identity.nBirthNanoseconds != 0); };
    auto hasGeneration = [](const SFolderIdentity& identity) { return identity.bGeneration && identity.nGeneration != 0; };
    const bool bBirths = hasBirth(recorded) && hasBirth(now);
    const bool bGenerations = hasGeneration(recorded) && hasGeneration(now);
    if (bBirths && (recorded.nBirthSeconds != now.nBirthSeconds || recorded.nBirthNanoseconds != now.nBirthNanoseconds))
        return answer(EIdentity::eAnother, "was made again since its run wrote into it (its birth time differs)");
    if (bGenerations && recorded.nGeneration != now.nGeneration)
        return answer(EIdentity::eAnother, "was made again since its run wrote into it (its generation differs)");
    // The folder itself: a birth time or a generation that agrees is that folder, on whatever mount or
    // device number its disk is found again.
    if (bBirths || bGenerations)
        return SIdentityVerdict{EIdentity::eSame, CString(), true};
    // Mount ids of another start of the system, or of two kinds, say nothing of each other.
    const bool bMounts = recorded.nMount != 0 && now.nMount != 0 && recorded.bMountUnique == now.bMountUnique && recorded.strBoot == now.strBoot;
    const bool bPlaceChanged = recorded.nDevice != now.nDevice || (bMounts && recorded.nMount != now.nMount);
    if (bPlaceChanged)
        return answer(EIdentity::eCannotTell,
                      "has the number of the one its run wrote into, on another mount, and its file system gives nothing that tells a "
                      "folder made again or another share at that place from that one (no birth time, no generation)");
    if (bMounts)
        return answer(EIdentity::eSame, "");
    return answer(EIdentity::eCannotTell, (std::string("has the number of the one its run wrote into, but neither ") + s_pszWhatTells +
                                           " was recorded of that folder and given of this one, so a folder made again in its place "
                                           "cannot be told from it")
                                              .c_str());
}

const char* const g_pszLongerThanOurs = "it is longer than a file of this program ever is";

namespace {

// The entry the system keeps of user uid, its texts in vctBuffer; null where it knows none.
const struct passwd* UserEntryOf(uid_t uid, struct passwd& entry, std::vector<char>& vctBuffer)
{
    struct passwd* pEntry = nullptr;
    vctBuffer.assign(16384, '\0');
    if (::getpwuid_r(uid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry || !pEntry->pw_name)
        return nullptr;
    return pEntry;
}

// The name the system knows user uid by; empty where it knows none.
std::string UserNameOf(uid_t uid)
{
    struct passwd entry = {};
    std::vector<char> vctBuffer;
    const struct passwd* pEntry = UserEntryOf(uid, entry, vctBuffer);
    return pEntry ? EscapeControlText(pEntry->pw_name) : std::string();
}

std::string GroupNameOf(gid_t gid)
{
    struct group entry = {};
    struct group* pEntry = nullptr;
    std::vector<char> vctBuffer(16384);
    if (::getgrgid_r(gid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry || !pEntry->gr_name)
        return std::string();
    return EscapeControlText(pEntry->gr_name);
}

// Whether user uid is in group gid as the system knows the user: the group its files are made with, or one of
// its other groups. A user the system knows nothing of is in none.
bool IsInGroup(uid_t uid, gid_t gid)
{
    struct passwd entry = {};
    std::vector<char> vctBuffer;
    const struct passwd* pEntry = UserEntryOf(uid, entry, vctBuffer);
    if (!pEntry)
        return false;
    if (pEntry->pw_gid == gid)
        return true;
    int nGroups = 64;
    std::vector<gid_t> vctGroups(static_cast<size_t>(nGroups));
    if (::getgrouplist(pEntry->pw_name, pEntry->pw_gid, vctGroups.data(), &nGroups) < 0) {
        vctGroups.resize(static_cast<size_t>(nGroups));
        if (::getgrouplist(pEntry->pw_name, pEntry->pw_gid, vctGroups.data(), &nGroups) < 0)
            return false;
    }
    vctGroups.resize(static_cast<size_t>(nGroups));
    return std::find(vctGroups.begin(), vctGroups.end(), gid) != vctGroups.end();
}

} // namespace

bool MayHaveWritten(uid_t uidMaker) { return uidMaker == ::geteuid() || uidMaker == 0; }

bool MayHaveWritten(uid_t uidMaker, const struct stat& served)
{
    if (MayHaveWritten(uidMaker) || uidMaker == served.st_uid)
        return true;
    // In a sticky folder a user who may add names may not take away or replace another's.
    if (S_ISDIR(served.st_mode) && (served.st_mode & S_ISVTX) != 0)
        return false;
    if (served.st_mode & S_IWOTH)
        return true;
    return (served.st_mode & S_IWGRP) != 0 && IsInGroup(uidMaker, served.st_gid);
}

std::string WritersText(const struct stat& served)
{
    const std::string strOwner = UserNameOf(served.st_uid);
    // "its owner anna (user id 1000), the administrator": the administrator once where it owns the file.
    const std::string strOwnerText = served.st_uid == 0 ? std::string("the administrator (its owner, user id 0)")
                                                        : "its owner " + (strOwner.empty() ? std::string() : strOwner + " ") + "(user id " +
                                                              std::to_string(served.st_uid) + ")";
    const std::string strAdministrator = served.st_uid == 0 ? std::string() : std::string(", the administrator");
    const bool bSticky = S_ISDIR(served.st_mode) && (served.st_mode & S_ISVTX) != 0;
    if (!bSticky && (served.st_mode & S_IWOTH) != 0)
        return strOwnerText + strAdministrator + " or any user";
    if (!bSticky && (served.st_mode & S_IWGRP) != 0) {
        const std::string strGroup = GroupNameOf(served.st_gid);
        return strOwnerText + strAdministrator + " or a member of the group " + (strGroup.empty() ? std::string() : strGroup + " ") +
               "(group id " + std::to_string(served.st_gid) + ")";
    }
    return served.st_uid == 0 ? strOwnerText + " alone" : strOwnerText + " or the administrator";
}

std::string NotFromAWriterText(uid_t uidMaker, const std::filesystem::path& served, const struct stat* pServed)
{
    std::string strText = "it belongs to another user (user id " + std::to_string(uidMaker) + ")";
    if (served.empty())
        return strText;
    if (!pServed)
        return strText + ", and " + EscapeControlText(served.string()) + ", whose writers alone it may come from, cannot be looked at";
    return strText + " who may not write " + EscapeControlText(served.string()) + " (" + WritersText(*pServed) + " may)";
}

STrustedRead ReadTrustedFile(const std::filesystem::path& path, std::size_t nLimit, std::string& strBytes, const std::filesystem::path& served)
{
    STrustedRead read;
    strBytes.clear();
    // Without following a link and without blocking: a FIFO opened so answers at once, and is refused below.
    const int fd = CFolderCall::OpenHeld(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.iErr = errno;
        if (read.iErr == ELOOP) {
            read.eAnswer = ETrustedRead::eRefused;
            read.strWhy = "it is a link";
        } else {
            read.eAnswer = read.iErr == ENOENT || read.iErr == ENOTDIR ? ETrustedRead::eMissing : ETrustedRead::eCannotTell;
        }
        return read;
    }
    if (::fstat(fd, &read.status) != 0) {
        read.iErr = errno;
        ::close(fd);
        return read;
    }
    struct stat servedStatus = {};
    const bool bServed = !served.empty() && CFolderCall::StatHeld(served, servedStatus) == 0;
    const bool bMaker = bServed ? MayHaveWritten(read.status.st_uid, servedStatus) : MayHaveWritten(read.status.st_uid);
    const std::string strWhy =
        !S_ISREG(read.status.st_mode)                                   ? std::string("it is no regular file")
        : !bMaker                                                       ? NotFromAWriterText(read.status.st_uid, served, bServed ? &servedStatus : nullptr)
        : static_cast<unsigned long long>(read.status.st_size) > nLimit ? std::string(g_pszLongerThanOurs)
                                                                        : std::string();
    if (!strWhy.empty()) {
        ::close(fd);
        read.eAnswer = ETrustedRead::eRefused;
        read.strWhy = strWhy;
        return read;
    }
    read.iErr = CFolderCall::ReadOpen(fd, nLimit, strBytes);
    ::close(fd);
    if (read.iErr != 0) {
        strBytes.clear();
        return read;
    }
    // Grown since the look: the bound holds for what was read.
    if (strBytes.size() > nLimit) {
        strBytes.clear();
        read.eAnswer = ETrustedRead::eRefused;
        read.strWhy = g_pszLongerThanOurs;
        return read;
    }
    read.eAnswer = ETrustedRead::eRead;
    return read;
}
