#include "afx/FolderIdentity.h"

#include "afx/FolderCall.h"
#include "afx/ThisMachine.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

// Older C libraries do not name the mount id that is never given again; the kernel answers the bit the
// same way whatever the headers say.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace {

constexpr const char* s_pszWhatTells = "a birth time, a generation or the mount";

// Decimal digits alone (at most 20, within a 64-bit number) as a number.
bool ParseNumber(std::string_view strDigits, unsigned long long& nValue)
{
    if (strDigits.empty() || strDigits.size() > 20 || strDigits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [pEnd, ec] = std::from_chars(strDigits.data(), strDigits.data() + strDigits.size(), nValue);
    return ec == std::errc() && pEnd == strDigits.data() + strDigits.size();
}

// The fields of a text between tabs.
std::vector<std::string_view> Fields(std::string_view strText)
{
    std::vector<std::string_view> vctFields;
    for (size_t nAt = 0;;) {
        const size_t nTab = strText.find('\t', nAt);
        vctFields.push_back(strText.substr(nAt, nTab == std::string_view::npos ? std::string_view::npos : nTab - nAt));
        if (nTab == std::string_view::npos)
            return vctFields;
        nAt = nTab + 1;
    }
}

} // namespace

std::string FolderKeyText(const SFolderIdentity& identity) { return std::to_string(identity.nDevice) + ":" + std::to_string(identity.nInode); }

std::string FolderPartsText(const SFolderIdentity& identity)
{
    char szBirth[48] = "";
    if (identity.bBirth)
        std::snprintf(szBirth, sizeof szBirth, "%lld.%09ld", identity.nBirthSeconds, identity.nBirthNanoseconds);
    return std::to_string(identity.nSystem) + "\t" + szBirth + "\t" + (identity.bGeneration ? std::to_string(identity.nGeneration) : std::string()) +
           "\t" + (identity.nMount != 0 ? (identity.bMountUnique ? "u" : "m") + std::to_string(identity.nMount) + "@" + identity.strBoot : std::string());
}

bool ParseFolderParts(std::string_view strBirth, std::string_view strGeneration, std::string_view strMount, SFolderIdentity& identity)
{
    if (!strBirth.empty()) {
        const size_t nPoint = strBirth.find('.');
        unsigned long long nSeconds = 0;
        unsigned long long nNanoseconds = 0;
        if (nPoint == std::string_view::npos || !ParseNumber(strBirth.substr(0, nPoint), nSeconds) ||
            !ParseNumber(strBirth.substr(nPoint + 1), nNanoseconds) || nSeconds > static_cast<unsigned long long>(LLONG_MAX) ||
            nNanoseconds > 999999999ull)
            return false;
        identity.bBirth = true;
        identity.nBirthSeconds = static_cast<long long>(nSeconds);
        identity.nBirthNanoseconds = static_cast<long>(nNanoseconds);
    }
    if (!strGeneration.empty()) {
        unsigned long long nGeneration = 0;
        if (!ParseNumber(strGeneration, nGeneration) || nGeneration > 0xffffffffull)
            return false;
        identity.bGeneration = true;
        identity.nGeneration = static_cast<unsigned>(nGeneration);
    }
    if (!strMount.empty()) {
        const size_t nAt = strMount.find('@');
        if ((strMount[0] != 'u' && strMount[0] != 'm') || nAt == std::string_view::npos || !ParseNumber(strMount.substr(1, nAt - 1), identity.nMount) ||
            identity.nMount == 0 || !CThisMachine::IsBootIdText(strMount.substr(nAt + 1)))
            return false;
        identity.bMountUnique = strMount[0] == 'u';
        identity.strBoot = std::string(strMount.substr(nAt + 1));
    }
    return true;
}

std::string FolderIdentityText(const SFolderIdentity& identity) { return FolderKeyText(identity) + "\t" + FolderPartsText(identity); }

bool ParseFolderIdentityText(std::string_view strText, SFolderIdentity& identity)
{
    identity = SFolderIdentity();
    const std::vector<std::string_view> vctFields = Fields(strText);
    if (vctFields.size() != 5)
        return false;
    const size_t nColon = vctFields[0].find(':');
    return nColon != std::string_view::npos && ParseNumber(vctFields[0].substr(0, nColon), identity.nDevice) &&
           ParseNumber(vctFields[0].substr(nColon + 1), identity.nInode) && ParseNumber(vctFields[1], identity.nSystem) &&
           ParseFolderParts(vctFields[2], vctFields[3], vctFields[4], identity);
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
            identity.strBoot = CThisMachine::BootId();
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
