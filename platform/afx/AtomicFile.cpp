#include "afx/AtomicFile.h"

#include "afx/FileException.h"
#include "afx/FileLockWait.h"
#include "afx/Path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* s_pszTemporaryMark = ".tmp-";
constexpr size_t s_nRandomDigits = 12;
constexpr size_t s_nMaxMachineName = 64;

// The host name as it may stand in a file name; computed once, the name does not change during a run.
const std::string& MachineName()
{
    static const std::string s_strName = [] {
        char szHost[256] = {};
        std::string strName;
        if (::gethostname(szHost, sizeof szHost - 1) == 0)
            strName = szHost;
        for (char& c : strName) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                c = '_';
        }
        if (strName.size() > s_nMaxMachineName)
            strName.resize(s_nMaxMachineName);
        return strName.empty() ? std::string("unknown") : strName;
    }();
    return s_strName;
}

// The process-number space of this process: the inode of /proc/self/ns/pid, 0 when it cannot be read.
// Computed once; a process never changes its space.
unsigned long long PidSpace()
{
    static const unsigned long long s_nSpace = [] {
        struct stat status = {};
        return ::stat("/proc/self/ns/pid", &status) == 0 ? static_cast<unsigned long long>(status.st_ino) : 0ull;
    }();
    return s_nSpace;
}

// The space every machine starts in has this fixed number; its runs keep the plain "<machine>" in their
// marks, as every run did before containers shared job folders.
constexpr unsigned long long s_nFirstPidSpace = 0xEFFFFFFCull;

// The machine part of this run's mark: the machine's name, followed by "@<space>" for a run in another
// process-number space (a container given the host's name): a process number means something only in
// the space that gave it. "@0" when the space is unknown, a mark no run takes for its own.
const std::string& MachineMark()
{
    static const std::string s_strMark = PidSpace() == s_nFirstPidSpace ? MachineName()
                                                                        : MachineName() + "@" + std::to_string(PidSpace());
    return s_strMark;
}

// "<target>.tmp-<machine>-<process id>-<random>": machine and process tell a later run whether the
// writer still lives.
fs::path TemporaryPathFor(const fs::path& target)
{
    // A random part keeps two writers of the same target apart, also threads of one process.
    static std::mt19937_64 s_random{std::random_device{}()};
    char szRandom[32];
    std::snprintf(szRandom, sizeof szRandom, "-%012llx", static_cast<unsigned long long>(s_random() & 0xFFFFFFFFFFFFull));
    fs::path temp = target;
    temp += s_pszTemporaryMark + CAtomicFile::RunMark() + szRandom;
    return temp;
}

// The process whose run mark of this machine and process-number space ends strText, as
// "<lead><machine>-<digits>"; nLeadAt is where the lead begins. 0 when strText ends otherwise: no mark,
// another machine's or another space's.
long OwnProcessAtEnd(std::string_view strText, std::string_view strLead, size_t& nLeadAt)
{
    const size_t nDash = strText.rfind('-');
    if (nDash == std::string_view::npos)
        return 0;
    const std::string_view strDigits = strText.substr(nDash + 1);
    if (strDigits.empty() || strDigits.size() > 9)
        return 0;
    long lPid = 0;
    for (char c : strDigits) {
        if (c < '0' || c > '9')
            return 0;
        lPid = lPid * 10 + (c - '0');
    }
    // A run that does not know its own space cannot tell whether any process number is of its space.
    if (PidSpace() == 0)
        return 0;
    const std::string strExpected = std::string(strLead) + MachineMark();
    const std::string_view strBefore = strText.substr(0, nDash);
    if (strBefore.size() < strExpected.size() || strBefore.substr(strBefore.size() - strExpected.size()) != strExpected)
        return 0;
    nLeadAt = strBefore.size() - strExpected.size();
    return lPid;
}

// The target of one of this machine's temporary names and its writing process; 0 when strName is no
// temporary name of this machine.
long WriterOf(const std::string& strName, std::string& strTarget)
{
    if (strName.size() < s_nRandomDigits + 1 || strName[strName.size() - s_nRandomDigits - 1] != '-')
        return 0;
    for (size_t i = strName.size() - s_nRandomDigits; i < strName.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(strName[i])))
            return 0;
    }
    size_t nLeadAt = 0;
    const long lPid = OwnProcessAtEnd(std::string_view(strName).substr(0, strName.size() - s_nRandomDigits - 1),
                                      s_pszTemporaryMark, nLeadAt);
    if (lPid <= 0 || nLeadAt == 0)
        return 0;
    strTarget = strName.substr(0, nLeadAt);
    return lPid;
}

bool IsRunning(long lPid)
{
    if (lPid == static_cast<long>(::getpid()))
        return true;
    // EPERM: the process lives but belongs to another user.
    return ::kill(static_cast<pid_t>(lPid), 0) == 0 || errno == EPERM;
}

// Which file a name holds at this moment, as the system numbers it. Two names compared at one moment hold
// the same file when their keys are equal: no other file can take a number while a name still holds it.
struct SNameKey
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const SNameKey&) const = default;
};

std::optional<SNameKey> KeyOf(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return SNameKey{status.st_dev, status.st_ino};
}

// Whether the name is free for certain: the system says so, not merely that it could not look.
bool IsFreeName(const fs::path& path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

// A rename (uFlags 0 or RENAME_NOREPLACE) or, with bLink, a hard link, whose answer is believed only when
// the names agree with it: a network file system sends a call again when its reply was lost, and the second
// answer (ENOENT for a rename that happened, EEXIST for a link, EIO or ESTALE after its server restarted)
// tells nothing of the first. After a failure the names are looked at: to holding the file that from held
// (and, for a rename, from free) means done. Answers 0 or the errno.
int ChangeName(const fs::path& from, const fs::path& to, unsigned uFlags, bool bLink = false)
{
    const std::optional<SNameKey> moving = KeyOf(from);
    const int iResult = bLink     ? ::link(from.c_str(), to.c_str())
                        : uFlags  ? ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), uFlags)
                                  : ::rename(from.c_str(), to.c_str());
    if (iResult == 0)
        return 0;
    const int iErr = errno;
    if (moving && KeyOf(to) == moving && (bLink || IsFreeName(from)))
        return 0;
    errno = iErr;
    return iErr;
}

// The errno that stands for a file system with neither a rename that refuses an existing name nor links, so
// that a new file cannot take a name without the risk of replacing another run's file.
constexpr int s_iNoSafeRename = ENOTSUP;

// Renames without replacing an existing target; answers 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    const int iErr = ChangeName(from, to, RENAME_NOREPLACE);
    if (iErr != EINVAL && iErr != ENOSYS)
        return iErr;
    // A file system without that rename: a hard link refuses an existing name just as well.
    const int iLinkErr = ChangeName(from, to, 0, true);
    if (iLinkErr == EPERM || iLinkErr == EOPNOTSUPP || iLinkErr == ENOSYS || iLinkErr == EINVAL)
        return s_iNoSafeRename;
    if (iLinkErr != 0)
        return iLinkErr;
    ::unlink(from.c_str());
    return 0;
}

// Renames temp over an existing target whose old content stays under the temporary name old, so that a
// set whose later file fails can put it back; answers 0 or the errno. An empty old gets a new name. The
// old file is linked, so the target never goes missing; where the file system has no links, it is renamed
// aside first. Anything but a regular file (a folder in the way) is left to the rename to refuse, and
// old is then empty. A failure leaves the target's old file under its name and old empty, or, where the
// names do not show that (a reply lost while the old file was being put back), the old file kept under old
// and bUnsettled set: it may be the only copy.
int ReplaceKeepingOld(const fs::path& temp, const fs::path& target, fs::path& old, bool& bUnsettled)
{
    const fs::path planned = old;
    old.clear();
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(target, ec)))
        return ChangeName(temp, target, 0);
    fs::path aside = planned.empty() ? TemporaryPathFor(target) : planned;
    bool bLinked = false;
    for (int iAttempt = 0; iAttempt < 16; ++iAttempt, aside = TemporaryPathFor(target)) {
        if (ChangeName(target, aside, 0, true) == 0) {
            bLinked = true;
            break;
        }
        // A planned name is the one a set's journal gives: no other will do.
        if (errno != EEXIST || !planned.empty())
            break;
    }
    if (!bLinked) {
        const int iErr = RenameNoReplace(target, aside);
        if (iErr != 0)
            return iErr;
    }
    const int iErr = ChangeName(temp, target, 0);
    if (iErr == 0) {
        old = aside;
        return 0;
    }
    // Not moved, as the names show. A linked old file is a second name of the target while the target
    // still holds it; one renamed aside goes back.
    const std::optional<SNameKey> kept = KeyOf(aside);
    if (bLinked ? kept && KeyOf(target) == kept : RenameNoReplace(aside, target) == 0) {
        if (bLinked)
            ::unlink(aside.c_str());
        return iErr;
    }
    old = aside;
    bUnsettled = true;
    return iErr;
}

// Exclusive locks on folders, taken in name order so that two processes never wait on each other.
class CFolderLocks
{
public:
    explicit CFolderLocks(std::vector<fs::path> vctFolders)
    {
        std::sort(vctFolders.begin(), vctFolders.end());
        vctFolders.erase(std::unique(vctFolders.begin(), vctFolders.end()), vctFolders.end());
        for (const fs::path& folder : vctFolders) {
            int fdFolder = -1;
            int fdLock = -1;
            const int iErr = CFileLockWait::OpenFolderLock(CStringFromPath(folder), true, &fdFolder, &fdLock);
            if (iErr != 0)
                continue; // the rename will tell what is wrong with the folder
            // A run that hangs or was stopped while it held the folder never keeps this one waiting for good.
            const CString strWhat = L"folder " + CFileLockWait::DescribeFolder(CStringFromPath(folder));
            long lHolder = 0;
            m_vctFds.push_back(fdFolder);
            if (fdLock >= 0)
                m_vctLockFds.push_back(fdLock);
            if (!CFileLockWait::LockFolder(fdFolder, fdLock, strWhat, &lHolder)) {
                Release();
                // The refusal names the folder and its holder; the caller adds the file it was for.
                throw new CFileException(
                    CFileException::lockViolation, CStringFromPath(folder), EWOULDBLOCK,
                    CFileLockWait::DescribeRefusal(strWhat, CFileLockWait::DescribeHolder(lHolder), L"nothing was written"));
            }
        }
    }
    ~CFolderLocks() { Release(); }
    CFolderLocks(const CFolderLocks&) = delete;
    CFolderLocks& operator=(const CFolderLocks&) = delete;

    // The new names are on the disk before anyone is told the files exist.
    void Sync() const
    {
        for (int fd : m_vctFds)
            ::fsync(fd);
    }

private:
    void Release() noexcept
    {
        // Closing lets the locks go.
        for (int fd : m_vctLockFds)
            ::close(fd);
        for (int fd : m_vctFds)
            ::close(fd);
        m_vctLockFds.clear();
        m_vctFds.clear();
    }

    std::vector<int> m_vctFds;     // the folders, locked as earlier versions lock them
    std::vector<int> m_vctLockFds; // their lock files, the locks every run of this version meets
};

// The journal of a set of files taking their names in one folder. It is written, whole and synced, before
// the first rename and removed once every file is in place or taken back; a journal that outlives its
// process tells a later run which names that process had changed, so that the run puts the old files back
// ("<first file's temporary name>.pair"). Its lines: a head, one line per file (the kind, the temporary
// name, the target name, the name that keeps the target's old content, the witness of the new file and the
// identity of its content, tab-separated), and an end line; a journal without its end line was cut while
// written, before any name changed. The witness lets a later run tell whether a final name still holds what
// the killed run put there: a run of another machine or container may have put a newer file there since, and
// that one stays. It is a second name of the new file ("<target>.tmp-<run mark>-<random>", which only this
// run makes), linked before the first rename and removed after the journal: while it stands, no other file
// can be what it is, whatever bytes and times the other holds (a file of the same bytes written within the
// same second on a file system of whole seconds is another file), and it is compared with the final name
// at one moment, so neither a reused inode number nor a folder mounted again under another device number
// can fool it. A file system without links gets no witness; the identity of the content ("<modified
// s>.<ns>:<bytes>:<digest>") then serves, and only as far as it can: a time of whole seconds cannot tell
// two files of the same bytes apart, and such a set is left to the user, named.
// Journals of earlier versions are still taken back: "tarmex file set 3" by the identity of the content
// alone, "tarmex file set 2" by "<device>:<inode>", by the inode alone (the folder fixes the device) and
// only for a file written before the journal was, which a file that took a freed inode number later never is.
constexpr const char* s_pszJournalMark = ".pair";
constexpr const char* s_pszJournalHead = "tarmex file set 4";
constexpr const char* s_pszContentJournalHead = "tarmex file set 3";
constexpr const char* s_pszEarlierJournalHead = "tarmex file set 2";
constexpr const char* s_pszJournalEnd = "end";
constexpr std::size_t s_nMaxJournalBytes = 64 * 1024;

// Which file a name holds, by what it holds and when it was written. A file is its bytes: equal sizes,
// modification times to the nanosecond and digests of the bytes mean the same file to every purpose here,
// whatever its inode and device.
struct SFileIdentity
{
    long long nModifiedSeconds = 0;
    long nModifiedNanoseconds = 0;
    unsigned long long nBytes = 0;
    unsigned long long nDigest = 0; // FNV-1a of the bytes
    bool operator==(const SFileIdentity&) const = default;
};

// The identity of an earlier version's journal entry, and the moment that journal was written.
struct SEarlierIdentity
{
    unsigned long long nInode = 0;
    struct timespec journalWritten = {};
};

// The FNV-1a digest of what fd holds from its start; false when it cannot be read whole.
bool DigestOf(int fd, unsigned long long nBytes, unsigned long long& nDigest)
{
    nDigest = 0xcbf29ce484222325ull;
    char buffer[65536];
    unsigned long long nRead = 0;
    while (nRead < nBytes) {
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(std::min<unsigned long long>(sizeof buffer, nBytes - nRead)),
                                  static_cast<off_t>(nRead));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        for (ssize_t i = 0; i < n; ++i) {
            nDigest ^= static_cast<unsigned char>(buffer[i]);
            nDigest *= 0x100000001b3ull;
        }
        nRead += static_cast<unsigned long long>(n);
    }
    return nRead == nBytes;
}

// The identity of the regular file at path, not followed when it is a link. With pExpected, the digest is
// read only when size and time match it (a file that differs there is another file, whatever its bytes).
// False when it cannot be had.
bool IdentityOf(const fs::path& path, SFileIdentity& identity, const SFileIdentity* pExpected = nullptr)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    bool bHad = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (bHad) {
        identity = SFileIdentity{static_cast<long long>(status.st_mtim.tv_sec), static_cast<long>(status.st_mtim.tv_nsec),
                                 static_cast<unsigned long long>(status.st_size), 0};
        const bool bWorthReading = !pExpected || (identity.nModifiedSeconds == pExpected->nModifiedSeconds &&
                                                  identity.nModifiedNanoseconds == pExpected->nModifiedNanoseconds &&
                                                  identity.nBytes == pExpected->nBytes);
        if (bWorthReading)
            bHad = DigestOf(fd, identity.nBytes, identity.nDigest);
        else
            identity.nDigest = ~pExpected->nDigest; // differs already; no need to read it
    }
    ::close(fd);
    return bHad;
}

std::string IdentityText(const SFileIdentity& identity)
{
    char sz[96];
    std::snprintf(sz, sizeof sz, "%lld.%09ld:%llu:%016llx", identity.nModifiedSeconds, identity.nModifiedNanoseconds, identity.nBytes,
                  identity.nDigest);
    return sz;
}

// Decimal digits (at most 20) or, with bHex, hexadecimal ones (at most 16) as a number.
bool ParseDigits(std::string_view strDigits, unsigned long long& nValue, bool bHex = false)
{
    if (strDigits.empty() || strDigits.size() > (bHex ? 16u : 20u))
        return false;
    nValue = 0;
    for (char c : strDigits) {
        unsigned uDigit = 0;
        if (c >= '0' && c <= '9')
            uDigit = static_cast<unsigned>(c - '0');
        else if (bHex && c >= 'a' && c <= 'f')
            uDigit = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        const unsigned long long nBase = bHex ? 16 : 10;
        if (nValue > (~0ull - uDigit) / nBase)
            return false;
        nValue = nValue * nBase + uDigit;
    }
    return true;
}

bool ParseIdentity(const std::string& strText, SFileIdentity& identity)
{
    const std::string_view str(strText);
    const std::size_t nPoint = str.find('.');
    const std::size_t nColon = str.find(':');
    const std::size_t nSecond = nColon == std::string_view::npos ? std::string_view::npos : str.find(':', nColon + 1);
    unsigned long long nSeconds = 0;
    unsigned long long nNanoseconds = 0;
    if (nPoint == std::string_view::npos || nColon == std::string_view::npos || nSecond == std::string_view::npos || nPoint > nColon ||
        !ParseDigits(str.substr(0, nPoint), nSeconds) || !ParseDigits(str.substr(nPoint + 1, nColon - nPoint - 1), nNanoseconds) ||
        !ParseDigits(str.substr(nColon + 1, nSecond - nColon - 1), identity.nBytes) ||
        !ParseDigits(str.substr(nSecond + 1), identity.nDigest, true) || nSeconds > static_cast<unsigned long long>(LLONG_MAX) ||
        nNanoseconds > 999999999ull)
        return false;
    identity.nModifiedSeconds = static_cast<long long>(nSeconds);
    identity.nModifiedNanoseconds = static_cast<long>(nNanoseconds);
    return true;
}

// An earlier version's "<device>:<inode>"; the device is not kept.
bool ParseEarlierIdentity(const std::string& strText, SEarlierIdentity& identity)
{
    const std::size_t nColon = strText.find(':');
    unsigned long long nDevice = 0;
    return nColon != std::string::npos && ParseDigits(std::string_view(strText).substr(0, nColon), nDevice) &&
           ParseDigits(std::string_view(strText).substr(nColon + 1), identity.nInode);
}

// What a name of the folder holds, without following a link.
enum class EEntry
{
    eMissing,
    eOurs,    // a regular file of this user (or of the administrator)
    eForeign, // another user's file, or no regular file
};

// Files that a run trusts in a folder others may write into (a job folder shared by all users): only
// its own user's, or the administrator's, regular files. Another user may put any name there, a journal
// that names our files or a link in place of a temporary file.
bool IsTrustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

EEntry LookAt(const fs::path& path, const char** ppszWhy = nullptr, struct stat* pStatus = nullptr)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return EEntry::eMissing;
    if (pStatus)
        *pStatus = status;
    const char* pszWhy = !S_ISREG(status.st_mode) ? "it is no regular file" : !IsTrustedOwner(status.st_uid) ? "it belongs to another user" : nullptr;
    if (ppszWhy)
        *ppszWhy = pszWhy;
    return pszWhy ? EEntry::eForeign : EEntry::eOurs;
}

// Tells the user, once per run, of a file the clean-up leaves where it is although its name is one this
// program makes for a while: it may be a plant, and it is up to the user to look.
void TellLeftAlone(const fs::path& path, const char* pszWhy)
{
    static std::mutex s_mutex;
    static std::set<std::string> s_setTold;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_setTold.insert(path.string()).second)
        return;
    // Its name is anybody's choice: shown with its controls escaped.
    std::fprintf(stderr, "tarmex: %s is left alone: %s\n", EscapeControlText(path.string()).c_str(), pszWhy);
    std::fflush(stderr);
}

struct SJournalEntry
{
    // 'n': a name that may not be replaced; 'f': a name that may be replaced, free when the set began;
    // 'r': a name whose file the set replaces.
    char chKind = 'n';
    std::string strStaged; // names in the folder
    std::string strTarget;
    std::string strAside; // empty for 'n'
    std::string strWitness; // a second name of the new file; empty where the file system has no links
    SFileIdentity identity; // the new file, under its temporary name or its target
    std::optional<SEarlierIdentity> earlier; // instead, in a journal of an earlier version
};

enum class EHolds
{
    eYes,
    eNo,
    eUndecided, // the names cannot tell: the set is left to the user
};

// Whether the file at target is the one the entry put there, and why not when that cannot be told.
// REQUIRES: target is an entry of ours.
EHolds HoldsEntryFile(const fs::path& folder, const fs::path& target, const SJournalEntry& entry, const struct stat& status,
                      const char** ppszWhy)
{
    if (entry.earlier) {
        const timespec& written = entry.earlier->journalWritten;
        const bool bWrittenBefore = status.st_mtim.tv_sec < written.tv_sec ||
                                    (status.st_mtim.tv_sec == written.tv_sec && status.st_mtim.tv_nsec <= written.tv_nsec);
        return static_cast<unsigned long long>(status.st_ino) == entry.earlier->nInode && bWrittenBefore ? EHolds::eYes : EHolds::eNo;
    }
    if (!entry.strWitness.empty()) {
        const fs::path witness = folder / entry.strWitness;
        const std::optional<SNameKey> key = LookAt(witness) == EEntry::eOurs ? KeyOf(witness) : std::nullopt;
        if (!key) {
            *ppszWhy = "the second name its run kept of a new file is gone, so it cannot be told whether the file's name still "
                       "holds that file";
            return EHolds::eUndecided;
        }
        return KeyOf(target) == key ? EHolds::eYes : EHolds::eNo;
    }
    SFileIdentity now;
    if (!IdentityOf(target, now, &entry.identity)) {
        *ppszWhy = "a file it names cannot be read whole now, so it cannot be told whether that file is its run's";
        return EHolds::eUndecided;
    }
    if (now != entry.identity)
        return EHolds::eNo;
    // Within one second, a file of the same bytes written by another machine holds the same identity.
    if (entry.identity.nModifiedNanoseconds == 0) {
        *ppszWhy = "its file system keeps whole seconds, so a file of the same bytes that another run wrote within the same "
                   "second cannot be told from its run's";
        return EHolds::eUndecided;
    }
    return EHolds::eYes;
}

bool EndsWith(std::string_view strText, std::string_view strEnd)
{
    return strText.size() >= strEnd.size() && strText.substr(strText.size() - strEnd.size()) == strEnd;
}

// Writes and syncs the journal; answers 0 or the errno.
int WriteJournal(const fs::path& journal, const std::vector<SJournalEntry>& vctEntries)
{
    std::string strText = std::string(s_pszJournalHead) + "\n";
    for (const SJournalEntry& entry : vctEntries) {
        strText += std::string(1, entry.chKind) + "\t" + entry.strStaged + "\t" + entry.strTarget + "\t" + entry.strAside + "\t" +
                   entry.strWitness + "\t" + IdentityText(entry.identity) + "\n";
    }
    strText += std::string(s_pszJournalEnd) + "\n";
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int iErr = 0;
    for (std::size_t nDone = 0; nDone < strText.size() && iErr == 0;) {
        const ssize_t n = ::write(fd, strText.data() + nDone, strText.size() - nDone);
        if (n > 0)
            nDone += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            iErr = errno;
    }
    if (iErr == 0 && ::fsync(fd) != 0)
        iErr = errno;
    ::close(fd);
    if (iErr != 0)
        ::unlink(journal.c_str());
    return iErr;
}

enum class EJournal
{
    eTakeBack, // whole: the entries say what to take back
    eCut,      // cut while written, before any name changed: only the journal goes
    eLeave,    // not to be trusted: it and the files of its run stay
};

// Reads the journal strName in folder, left by process lPid. eLeave when it cannot be trusted or read: another
// user's or no regular file, a read that failed (strWhy says which), or naming anything but that process's
// temporary names for names fnOurs accepts. Only a text read whole without a fault can be a cut journal.
EJournal ReadJournal(const fs::path& folder, const std::string& strName, long lPid, const std::function<bool(const CString&)>& fnOurs,
                     std::vector<SJournalEntry>& vctEntries, std::string& strWhy)
{
    vctEntries.clear();
    strWhy.clear();
    // Opened without following a link and looked at as opened: what is read is what was judged.
    const int fd = ::open((folder / strName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        strWhy = errno == ELOOP ? "it is no regular file" : "it cannot be read (" + std::string(std::strerror(errno)) + ")";
        return EJournal::eLeave;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !IsTrustedOwner(status.st_uid)) {
        strWhy = S_ISREG(status.st_mode) ? "it belongs to another user" : "it is no regular file";
        ::close(fd);
        return EJournal::eLeave;
    }
    std::string strText(s_nMaxJournalBytes + 1, '\0');
    std::size_t nRead = 0;
    int iReadErr = 0;
    while (nRead < strText.size()) {
        const ssize_t n = ::read(fd, strText.data() + nRead, strText.size() - nRead);
        if (n > 0)
            nRead += static_cast<std::size_t>(n);
        else if (n == 0)
            break;
        else if (errno != EINTR) {
            iReadErr = errno;
            break;
        }
    }
    ::close(fd);
    // A read that failed (a network share's EIO or ESTALE) says nothing of how far the journal was written:
    // what was read is no cut journal, and its run's files stay for a later run.
    if (iReadErr != 0) {
        strWhy = "it cannot be read (" + std::string(std::strerror(iReadErr)) + "); it and its run's files stay for a later run";
        return EJournal::eLeave;
    }
    strText.resize(nRead);
    strWhy = "it is no file set this program can take back";
    if (strText.size() > s_nMaxJournalBytes)
        return EJournal::eLeave;
    std::vector<std::string> vctLines;
    for (std::size_t nAt = 0; nAt < strText.size();) {
        const std::size_t nEnd = strText.find('\n', nAt);
        if (nEnd == std::string::npos)
            break; // a cut last line
        vctLines.push_back(strText.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    // A journal of this version or of an earlier one; which one is known only once its head is whole.
    const std::string strHeadLine = std::string(s_pszJournalHead) + "\n";
    if (strText.size() < strHeadLine.size())
        return strHeadLine.compare(0, strText.size(), strText) == 0 ? EJournal::eCut : EJournal::eLeave; // cut within its head
    const bool bEarlier = vctLines.front() == s_pszEarlierJournalHead;
    const bool bWitnessed = vctLines.front() == s_pszJournalHead;
    if (!bWitnessed && vctLines.front() != s_pszContentJournalHead && !bEarlier)
        return EJournal::eLeave;
    if (vctLines.back() != s_pszJournalEnd)
        return EJournal::eCut;
    // A name of the set: that process's temporary name for strTarget.
    auto isTemporaryOf = [&](const std::string& strTemporary, const std::string& strTarget) {
        std::string strOf;
        return WriterOf(strTemporary, strOf) == lPid && strOf == strTarget;
    };
    for (std::size_t i = 1; i + 1 < vctLines.size(); ++i) {
        SJournalEntry entry;
        std::string strIdentity;
        std::vector<std::string*> vctFields = {&entry.strStaged, &entry.strTarget, &entry.strAside, &strIdentity};
        if (bWitnessed)
            vctFields.insert(vctFields.begin() + 3, &entry.strWitness);
        const std::string& strLine = vctLines[i];
        if (strLine.size() < 2 || strLine[1] != '\t')
            return EJournal::eLeave;
        entry.chKind = strLine[0];
        std::size_t nAt = 2;
        for (std::string* pstrField : vctFields) {
            const std::size_t nTab = strLine.find('\t', nAt);
            *pstrField = strLine.substr(nAt, nTab == std::string::npos ? std::string::npos : nTab - nAt);
            nAt = nTab == std::string::npos ? strLine.size() + 1 : nTab + 1;
        }
        // 'f' and 'r' name where the target's old content is kept; 'n' has none.
        const bool bNamesOldPlace = entry.chKind == 'f' || entry.chKind == 'r';
        bool bIdentity = false;
        if (bEarlier) {
            SEarlierIdentity earlier;
            earlier.journalWritten = status.st_mtim;
            bIdentity = ParseEarlierIdentity(strIdentity, earlier);
            entry.earlier = earlier;
        } else {
            bIdentity = ParseIdentity(strIdentity, entry.identity);
        }
        if ((entry.chKind != 'n' && !bNamesOldPlace) || nAt != strLine.size() + 1 || entry.strTarget.empty() ||
            entry.strTarget.find('/') != std::string::npos || entry.strTarget == "." || entry.strTarget == ".." ||
            !isTemporaryOf(entry.strStaged, entry.strTarget) || bNamesOldPlace != !entry.strAside.empty() ||
            (bNamesOldPlace && !isTemporaryOf(entry.strAside, entry.strTarget)) ||
            (!entry.strWitness.empty() && !isTemporaryOf(entry.strWitness, entry.strTarget)) || !bIdentity ||
            !fnOurs(CString::FromUtf8(entry.strTarget)))
            return EJournal::eLeave;
        vctEntries.push_back(std::move(entry));
    }
    if (vctEntries.empty())
        return EJournal::eLeave;
    strWhy.clear();
    return EJournal::eTakeBack;
}

// Why a set whose process ended cannot be taken back by what its names show, or null when it can: a final
// name holds a file that neither is for certain the one the set put there nor for certain another.
const char* FindUndecided(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        const fs::path target = folder / entry.strTarget;
        struct stat targetStatus = {};
        if (LookAt(folder / entry.strStaged) != EEntry::eMissing || LookAt(target, nullptr, &targetStatus) != EEntry::eOurs)
            continue;
        const char* pszWhy = nullptr;
        if (!entry.strWitness.empty() && LookAt(folder / entry.strWitness) == EEntry::eOurs)
            continue; // the witness decides
        if (HoldsEntryFile(folder, target, entry, targetStatus, &pszWhy) == EHolds::eUndecided)
            return pszWhy;
    }
    return nullptr;
}

// Puts back what a set whose process ended had changed, last file first: a file that took a free name
// goes, a replaced one gets its old content back, temporary names go. A final name that no longer holds
// the file the set put there (a later run of another machine or container wrote it since) keeps what it
// holds; that entry is dropped, and its old content goes with it. A final name found empty (its new file
// taken away) gets its old content back. Temporary names that are not this user's regular files are left
// and told. An old file is removed only where another file took its name, never because a rename failed
// otherwise: answers false when a name could not be put back, and the journal then stays with every file
// of its run. Safe to repeat after a kill of its own. REQUIRES: the folder is locked, and FindUndecided
// found nothing.
bool TakeBackSet(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    bool bSettled = true;
    // The old file back under its free name; a name that another run's file took meanwhile keeps that file.
    auto putBack = [&](const fs::path& aside, const fs::path& target) {
        const int iErr = RenameNoReplace(aside, target);
        if (iErr == EEXIST)
            ::unlink(aside.c_str());
        else if (iErr != 0)
            bSettled = false;
    };
    for (auto it = vctEntries.rbegin(); it != vctEntries.rend(); ++it) {
        const fs::path staged = folder / it->strStaged;
        const fs::path target = folder / it->strTarget;
        const fs::path aside = it->strAside.empty() ? fs::path() : folder / it->strAside;
        const char* pszWhy = nullptr;
        const EEntry eStaged = LookAt(staged, &pszWhy);
        if (eStaged == EEntry::eForeign)
            TellLeftAlone(staged, pszWhy);
        const EEntry eAside = aside.empty() ? EEntry::eMissing : LookAt(aside, &pszWhy);
        if (eAside == EEntry::eForeign)
            TellLeftAlone(aside, pszWhy);
        const bool bOldKept = eAside == EEntry::eOurs;
        struct stat targetStatus = {};
        const EEntry eTarget = LookAt(target, nullptr, &targetStatus);
        // With its witness, a file is moved when its final name holds it, whatever became of its temporary
        // name, and still the run's own while nobody wrote into it since; without, when that name is gone.
        const fs::path witness = it->strWitness.empty() ? fs::path() : folder / it->strWitness;
        const std::optional<SNameKey> witnessKey = !witness.empty() && LookAt(witness) == EEntry::eOurs ? KeyOf(witness) : std::nullopt;
        const bool bWitnessed = witnessKey && eTarget == EEntry::eOurs && KeyOf(target) == witnessKey;
        if (witnessKey ? bWitnessed : eStaged == EEntry::eMissing) {
            // Moved. A name found empty (the new file taken away by hand or by a machine's pick-up) gets its
            // old file back; a name that holds another file than the set's (a later run's) keeps it.
            if (eTarget == EEntry::eMissing) {
                if (bOldKept)
                    putBack(aside, target);
                continue;
            }
            const bool bUnwritten = static_cast<unsigned long long>(targetStatus.st_size) == it->identity.nBytes &&
                                    targetStatus.st_mtim.tv_sec == it->identity.nModifiedSeconds &&
                                    targetStatus.st_mtim.tv_nsec == it->identity.nModifiedNanoseconds;
            const EHolds eHolds = bWitnessed                 ? (bUnwritten ? EHolds::eYes : EHolds::eNo)
                                  : eTarget == EEntry::eOurs ? HoldsEntryFile(folder, target, *it, targetStatus, &pszWhy)
                                                             : EHolds::eNo;
            if (eHolds == EHolds::eUndecided) {
                bSettled = false;
                continue;
            }
            if (eHolds == EHolds::eNo) {
                if (bOldKept)
                    ::unlink(aside.c_str());
                continue;
            }
            if (bOldKept) {
                if (ChangeName(aside, target, 0) != 0)
                    bSettled = false;
            } else if (it->chKind != 'r') {
                ::unlink(target.c_str());
            }
            continue;
        }
        // Not moved, or moved and its name taken by another file since: an old file linked aside is a second
        // name of the target, and one whose name another file took is superseded; one renamed aside goes back.
        if (bOldKept) {
            if (eTarget != EEntry::eMissing)
                ::unlink(aside.c_str());
            else
                putBack(aside, target);
        }
        if (eStaged == EEntry::eOurs)
            ::unlink(staged.c_str());
    }
    return bSettled;
}

// The processes of this machine and space that ended, as the temporary names of strName tell them (a
// temporary file of a temporary file has two); empty for a name that is none of those.
std::vector<long> EndedWritersOf(const std::string& strName, std::string& strTarget)
{
    std::vector<long> vctWriters;
    strTarget = strName;
    for (std::string strInner; true; strTarget = strInner) {
        const long lPid = WriterOf(strTarget, strInner);
        if (lPid <= 0)
            break;
        vctWriters.push_back(lPid);
    }
    // The outermost writer made the file; while it lives, the file is its own.
    if (!vctWriters.empty() && IsRunning(vctWriters.front()))
        vctWriters.clear();
    return vctWriters;
}

// The temporary files of ended runs in folder for names fnOurs accepts, and the journals of ended runs:
// what the clean-up looks at. Whether there is any, before the folder is locked for it.
bool AnyAbandoned(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string strName = it->path().filename().string();
        if (EndsWith(strName, s_pszJournalMark))
            strName.resize(strName.size() - std::string_view(s_pszJournalMark).size());
        std::string strTarget;
        if (!EndedWritersOf(strName, strTarget).empty() && fnOurs(CString::FromUtf8(strTarget)))
            return true;
    }
    return false;
}

} // namespace

CAtomicFile::CAtomicFile(const CString& strTarget, bool bReplace) : m_strTarget(strTarget), m_bReplace(bReplace)
{
    const fs::path target = PathFromCString(strTarget);
    if (strTarget.IsEmpty() || !target.has_filename())
        throw new CFileException(CFileException::badPath, strTarget);

    for (int iAttempt = 0; iAttempt < 16 && !m_pFile; ++iAttempt) {
        const fs::path temp = TemporaryPathFor(target);
        // O_EXCL: never write into a file some other writer already owns.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            CFileException::ThrowErrno(errno, strTarget);
        }
        m_pFile = ::fdopen(fd, "wb");
        if (!m_pFile) {
            const int iErr = errno;
            ::close(fd);
            fs::remove(temp);
            CFileException::ThrowErrno(iErr, strTarget);
        }
        m_strTemp = CStringFromPath(temp);
    }
    if (!m_pFile)
        throw new CFileException(CFileException::accessDenied, strTarget);
}

CAtomicFile::~CAtomicFile() { Discard(); }

void CAtomicFile::Write(const void* pData, std::size_t nCount)
{
    if (!m_pFile)
        throw new CFileException(CFileException::invalidFile, m_strTarget);
    if (nCount == 0)
        return;
    if (std::fwrite(pData, 1, nCount, m_pFile) != nCount)
        CFileException::ThrowErrno(errno, m_strTarget);
    m_nWritten += nCount;
}

void CAtomicFile::Flush()
{
    if (m_pFile && std::fflush(m_pFile) != 0)
        CFileException::ThrowErrno(errno, m_strTarget);
}

int CAtomicFile::Complete() noexcept
{
    if (!m_pFile)
        return EBADF;
    int iErr = 0;
    // Buffered bytes can still hit a full disk here: every step must succeed before the rename.
    if (std::fflush(m_pFile) != 0 || ::fsync(::fileno(m_pFile)) != 0)
        iErr = errno;
    if (std::fclose(m_pFile) != 0 && iErr == 0)
        iErr = errno;
    m_pFile = nullptr;
    return iErr;
}

void CAtomicFile::Commit()
{
    CAtomicFile* apFiles[] = {this};
    CommitTogether(apFiles);
}

void CAtomicFile::CommitTogether(std::span<CAtomicFile* const> vctFiles)
{
    for (CAtomicFile* pFile : vctFiles) {
        if (pFile->IsFinished()) {
            // Committed or discarded before: the set is not whole, so none of it may appear.
            for (CAtomicFile* pOther : vctFiles)
                pOther->Discard();
            throw new CFileException(CFileException::invalidFile, pFile->m_strTarget);
        }
    }
    int iErr = 0;
    CString strFailed;
    for (CAtomicFile* pFile : vctFiles) {
        const int iFileErr = pFile->Complete();
        if (iFileErr != 0 && iErr == 0) {
            iErr = iFileErr;
            strFailed = pFile->m_strTarget;
        }
    }
    if (iErr != 0) {
        std::error_code ec;
        for (CAtomicFile* pFile : vctFiles)
            fs::remove(PathFromCString(pFile->m_strTemp), ec);
        CFileException::ThrowErrno(iErr, strFailed);
    }
    std::vector<SComplete> vctComplete;
    for (CAtomicFile* pFile : vctFiles)
        vctComplete.push_back(SComplete{pFile->m_strTemp, pFile->m_strTarget, pFile->m_bReplace});
    try {
        MoveTogether(vctComplete);
    } catch (CFileException*) {
        // A journal that stays names these files for a later run, which takes the set back.
        if (!IsJournalStanding(vctComplete)) {
            std::error_code ec;
            for (const SComplete& file : vctComplete)
                fs::remove(PathFromCString(file.strTemporary), ec);
        }
        throw;
    }
}

void CAtomicFile::MoveTogether(const std::vector<SComplete>& vctFiles)
{
    std::vector<fs::path> vctFolders;
    for (const SComplete& file : vctFiles)
        vctFolders.push_back(PathFromCString(file.strTarget).parent_path());
    // A target that is itself a temporary name of this run (the temporary job file a filter run reads) is
    // no other run's to take: its folder is not locked for it, and gets no lock file.
    std::vector<fs::path> vctLocked;
    for (size_t i = 0; i < vctFiles.size(); ++i) {
        std::string strOf;
        if (WriterOf(PathFromCString(vctFiles[i].strTarget).filename().string(), strOf) != static_cast<long>(::getpid()))
            vctLocked.push_back(vctFolders[i]);
    }
    CFolderLocks locks(vctLocked);

    std::error_code ec;
    // A set of several in one folder, or a file that replaces another, is journaled, so that a kill between
    // its renames, or a rename whose answer did not agree with the names, is taken back by a later run's
    // clean-up; an old file is never the only copy without a journal that names it.
    const bool bOneFolder =
        std::all_of(vctFolders.begin(), vctFolders.end(), [&](const fs::path& folder) { return folder == vctFolders.front(); });
    const bool bReplacing = std::any_of(vctFiles.begin(), vctFiles.end(), [&](const SComplete& file) {
        return file.bReplace && fs::exists(fs::symlink_status(PathFromCString(file.strTarget), ec));
    });
    const bool bJournaled = bOneFolder && !vctLocked.empty() && (vctFiles.size() > 1 || bReplacing);

    // Where the old content of each replaced target waits until every file is in place; empty for a
    // target that was free. The witnesses: second names of the new files while the journal stands.
    std::vector<fs::path> vctOld(vctFiles.size());
    std::vector<fs::path> vctWitnesses;
    fs::path journal;
    auto removeWitnesses = [&] {
        for (const fs::path& witness : vctWitnesses)
            ::unlink(witness.c_str());
    };
    if (bJournaled) {
        std::vector<SJournalEntry> vctEntries;
        for (size_t i = 0; i < vctFiles.size(); ++i) {
            const fs::path target = PathFromCString(vctFiles[i].strTarget);
            const fs::path staged = PathFromCString(vctFiles[i].strTemporary);
            SJournalEntry entry;
            entry.strStaged = staged.filename().string();
            entry.strTarget = target.filename().string();
            if (!IdentityOf(staged, entry.identity)) {
                removeWitnesses();
                CFileException::ThrowErrno(errno != 0 ? errno : EIO, vctFiles[i].strTarget);
            }
            // No file but this one can be what a second name of it is while that name stands.
            for (int iAttempt = 0; iAttempt < 16; ++iAttempt) {
                const fs::path witness = TemporaryPathFor(target);
                if (ChangeName(staged, witness, 0, true) == 0) {
                    vctWitnesses.push_back(witness);
                    entry.strWitness = witness.filename().string();
                    break;
                }
                if (errno != EEXIST)
                    break; // a file system without links: the identity of the content serves
            }
            if (vctFiles[i].bReplace) {
                entry.chKind = fs::exists(fs::symlink_status(target, ec)) ? 'r' : 'f';
                fs::path aside = TemporaryPathFor(target);
                for (int iAttempt = 0; iAttempt < 16 && fs::exists(fs::symlink_status(aside, ec)); ++iAttempt)
                    aside = TemporaryPathFor(target);
                vctOld[i] = aside;
                entry.strAside = aside.filename().string();
            }
            vctEntries.push_back(std::move(entry));
        }
        journal = PathFromCString(vctFiles.front().strTemporary);
        journal += s_pszJournalMark;
        const int iErr = WriteJournal(journal, vctEntries);
        if (iErr != 0) {
            removeWitnesses();
            CFileException::ThrowErrno(iErr, vctFiles.front().strTarget);
        }
        locks.Sync();
    }

    size_t nMoved = 0;
    int iErr = 0;
    // Set where the names do not show what a failed call left: the journal then stays, for a later run.
    bool bUnsettled = false;
    for (; nMoved < vctFiles.size(); ++nMoved) {
        const SComplete& file = vctFiles[nMoved];
        const fs::path temp = PathFromCString(file.strTemporary);
        const fs::path target = PathFromCString(file.strTarget);
        iErr = RenameNoReplace(temp, target);
        if (iErr == EEXIST && file.bReplace)
            iErr = ReplaceKeepingOld(temp, target, vctOld[nMoved], bUnsettled);
        else if (iErr == 0)
            vctOld[nMoved].clear(); // the name was free: no old content
        if (iErr != 0)
            break;
    }
    if (iErr == 0) {
        locks.Sync();
        // The set is whole once its journal is gone; the old contents go after it, so that no journal
        // ever names an old content that is no longer there for a set that was whole. A journal that
        // stays (its removal failed, as the names show) keeps them all: a later run takes the set back,
        // and this one says that it failed.
        if (!journal.empty()) {
            ::unlink(journal.c_str());
            if (!IsFreeName(journal))
                CFileException::ThrowErrno(errno != 0 && errno != ENOENT ? errno : EIO, vctFiles.back().strTarget);
            locks.Sync();
        }
        removeWitnesses();
        for (const fs::path& old : vctOld) {
            if (!old.empty())
                fs::remove(old, ec);
        }
        return;
    }
    // A file that took a free name goes back to its temporary name; a replaced target gets its old
    // content back. Every call is believed only as far as the names agree with it.
    for (size_t i = 0; i < nMoved; ++i) {
        const fs::path target = PathFromCString(vctFiles[i].strTarget);
        if (!vctOld[i].empty()) {
            if (ChangeName(vctOld[i], target, 0) != 0)
                bUnsettled = true;
            continue;
        }
        if (ChangeName(target, PathFromCString(vctFiles[i].strTemporary), 0) != 0) {
            ::unlink(target.c_str());
            if (!IsFreeName(target))
                bUnsettled = true;
        }
    }
    locks.Sync();
    if (!journal.empty() && !bUnsettled) {
        ::unlink(journal.c_str());
        bUnsettled = !IsFreeName(journal);
        locks.Sync();
    }
    if (!bUnsettled)
        removeWitnesses();
    if (iErr == s_iNoSafeRename)
        throw new CFileException(CFileException::genericException, vctFiles[nMoved].strTarget, iErr,
                                 L"the file system of its folder has neither a rename that refuses an existing name nor links, so a "
                                 L"new file cannot take its name there without perhaps replacing another run's file");
    CFileException::ThrowErrno(iErr, vctFiles[nMoved].strTarget);
}

bool CAtomicFile::IsJournalStanding(const std::vector<SComplete>& vctFiles)
{
    if (vctFiles.empty())
        return false;
    fs::path journal = PathFromCString(vctFiles.front().strTemporary);
    journal += s_pszJournalMark;
    return !IsFreeName(journal);
}

void CAtomicFile::Discard() noexcept
{
    if (!m_pFile)
        return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::error_code ec;
    fs::remove(PathFromCString(m_strTemp), ec);
}

CString CAtomicFile::MakeTemporaryPath(const CString& strTarget)
{
    const fs::path target = PathFromCString(strTarget);
    fs::path temp = TemporaryPathFor(target);
    std::error_code ec;
    for (int iAttempt = 0; iAttempt < 16 && fs::exists(fs::symlink_status(temp, ec)); ++iAttempt)
        temp = TemporaryPathFor(target);
    return CStringFromPath(temp);
}

std::string CAtomicFile::JournalIdentityOf(const CString& strPath)
{
    SFileIdentity identity;
    return IdentityOf(PathFromCString(strPath), identity) ? IdentityText(identity) : std::string();
}

int CAtomicFile::ProbeWritable(const CString& strFolder)
{
    const fs::path folder = strFolder.IsEmpty() ? fs::path(".") : PathFromCString(strFolder);
    // One new file is not enough: a set makes several at once (its files under temporary names, their
    // journal, the folder's lock), and a file system with a few free inodes left fails the job at its end.
    struct statvfs room = {};
    if (::statvfs(folder.c_str(), &room) == 0 && room.f_files > 0 && room.f_favail < 8)
        return ENOSPC;
    int fd = ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    // No nameless files here (a network file system): a name of this run's own, which the clean-up of a later
    // run would know.
    const fs::path probe = TemporaryPathFor(folder / ".tarmex-probe");
    fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

std::string CAtomicFile::RunMark() { return MachineMark() + "-" + std::to_string(static_cast<long>(::getpid())); }

bool CAtomicFile::IsAbandonedRunName(const std::string& strName, const std::string& strLead)
{
    size_t nLeadAt = 0;
    const long lPid = OwnProcessAtEnd(strName, strLead, nLeadAt);
    return lPid > 0 && nLeadAt == 0 && !IsRunning(lPid);
}

void CAtomicFile::RemoveAbandoned(const CString& strFolder, const std::function<bool(const CString&)>& fnOurs)
{
    const fs::path folder = PathFromCString(strFolder);
    // Most runs find nothing: only then is the folder locked, and all of the clean-up happens under the
    // lock, so that no run of this machine changes the names while a journal is read and followed.
    if (!AnyAbandoned(folder, fnOurs))
        return;
    std::optional<CFolderLocks> locks;
    try {
        locks.emplace(std::vector<fs::path>{folder});
    } catch (CFileException* pException) {
        pException->Delete(); // held too long by another run: its files and ours wait for a later run
        return;
    }
    // First the sets a killed run left half renamed: their old files are among the temporary files.
    // A journal that stays keeps every temporary file of its run with it.
    std::set<long> setKept;
    std::error_code ec;
    std::vector<std::string> vctJournals;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (const std::string strName = it->path().filename().string(); EndsWith(strName, s_pszJournalMark))
            vctJournals.push_back(strName);
    }
    for (const std::string& strJournal : vctJournals) {
        std::string strTarget;
        const long lPid = WriterOf(strJournal.substr(0, strJournal.size() - std::string_view(s_pszJournalMark).size()), strTarget);
        if (lPid <= 0)
            continue;
        if (IsRunning(lPid) || !fnOurs(CString::FromUtf8(strTarget))) {
            setKept.insert(lPid);
            continue;
        }
        std::vector<SJournalEntry> vctEntries;
        std::string strWhy;
        EJournal eJournal = ReadJournal(folder, strJournal, lPid, fnOurs, vctEntries, strWhy);
        if (eJournal == EJournal::eTakeBack) {
            if (const char* pszUndecided = FindUndecided(folder, vctEntries)) {
                eJournal = EJournal::eLeave;
                strWhy = pszUndecided;
            } else if (!TakeBackSet(folder, vctEntries)) {
                eJournal = EJournal::eLeave;
                strWhy = "not every name of its set could be put back now; it and its run's files stay for a later run";
            }
        }
        if (eJournal == EJournal::eLeave) {
            setKept.insert(lPid);
            TellLeftAlone(folder / strJournal, strWhy.c_str());
            continue;
        }
        locks->Sync();
        std::error_code ecJournal;
        fs::remove(folder / strJournal, ecJournal);
    }
    locks->Sync();
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string strTarget;
        const std::vector<long> vctWriters = EndedWritersOf(it->path().filename().string(), strTarget);
        if (vctWriters.empty() || !fnOurs(CString::FromUtf8(strTarget)) ||
            std::any_of(vctWriters.begin(), vctWriters.end(), [&](long lPid) { return setKept.count(lPid) != 0; }))
            continue;
        const char* pszWhy = nullptr;
        const EEntry eEntry = LookAt(it->path(), &pszWhy);
        if (eEntry == EEntry::eOurs)
            ::unlink(it->path().c_str());
        else if (eEntry == EEntry::eForeign)
            TellLeftAlone(it->path(), pszWhy);
    }
}

void CAtomicFile::RemoveAbandonedFor(const CString& strTarget)
{
    const fs::path target = PathFromCString(strTarget);
    const CString strName = CStringFromPath(target.filename());
    if (strName.IsEmpty())
        return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveAbandoned(CStringFromPath(folder), [&](const CString& strOf) { return strOf == strName; });
}
