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
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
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

// Renames without replacing an existing target; answers 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a hard link refuses an existing name just as well.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

// Renames temp over an existing target whose old content stays under the temporary name old, so that a
// set whose later file fails can put it back; answers 0 or the errno. An empty old gets a new name. The
// old file is linked, so the target never goes missing; where the file system has no links, it is renamed
// aside first. Anything but a regular file (a folder in the way) is left to the rename to refuse, and
// old is then empty.
int ReplaceKeepingOld(const fs::path& temp, const fs::path& target, fs::path& old)
{
    const fs::path planned = old;
    old.clear();
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(target, ec)))
        return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    fs::path aside = planned.empty() ? TemporaryPathFor(target) : planned;
    bool bLinked = false;
    for (int iAttempt = 0; iAttempt < 16; ++iAttempt, aside = TemporaryPathFor(target)) {
        if (::link(target.c_str(), aside.c_str()) == 0) {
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
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int iErr = errno;
        if (bLinked)
            ::unlink(aside.c_str());
        else
            ::rename(aside.c_str(), target.c_str());
        return iErr;
    }
    old = aside;
    return 0;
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
// name, the target name, the name that keeps the target's old content and the identity of the new file,
// tab-separated), and an end line; a journal without its end line was cut while written, before any name
// changed. The identity lets a later run tell whether a final name still holds what the killed run put
// there: a run of another machine or container may have put a newer file there since, and that one stays.
// It is what the file holds and when it was written ("<modified s>.<ns>:<bytes>:<digest>"), never where
// it lies: the file system gives a freed inode number to the next new file at once, and a folder mounted
// again (a network share after a reboot, a removable disk) has another device number.
// Journals of earlier versions ("tarmex file set 2") name the file by "<device>:<inode>"; they are still
// taken back, by the inode alone (the folder fixes the device) and only for a file written before the
// journal was, which a file that took a freed inode number later never is.
constexpr const char* s_pszJournalMark = ".pair";
constexpr const char* s_pszJournalHead = "tarmex file set 3";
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
    SFileIdentity identity; // the new file, under its temporary name or its target
    std::optional<SEarlierIdentity> earlier; // instead, in a journal of an earlier version
};

// Whether the file at target is the one the entry put there. REQUIRES: target is an entry of ours.
bool HoldsEntryFile(const fs::path& target, const SJournalEntry& entry, const struct stat& status)
{
    if (entry.earlier) {
        const timespec& written = entry.earlier->journalWritten;
        const bool bWrittenBefore = status.st_mtim.tv_sec < written.tv_sec ||
                                    (status.st_mtim.tv_sec == written.tv_sec && status.st_mtim.tv_nsec <= written.tv_nsec);
        return static_cast<unsigned long long>(status.st_ino) == entry.earlier->nInode && bWrittenBefore;
    }
    SFileIdentity now;
    return IdentityOf(target, now, &entry.identity) && now == entry.identity;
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
                   IdentityText(entry.identity) + "\n";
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

// Reads the journal strName in folder, left by process lPid. eLeave when it cannot be trusted: another
// user's or no regular file (*ppszWhy says which), or naming anything but that process's temporary names
// for names fnOurs accepts.
EJournal ReadJournal(const fs::path& folder, const std::string& strName, long lPid, const std::function<bool(const CString&)>& fnOurs,
                     std::vector<SJournalEntry>& vctEntries, const char*& pszWhy)
{
    vctEntries.clear();
    pszWhy = nullptr;
    // Opened without following a link and looked at as opened: what is read is what was judged.
    const int fd = ::open((folder / strName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        pszWhy = errno == ELOOP ? "it is no regular file" : "it cannot be read";
        return EJournal::eLeave;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !IsTrustedOwner(status.st_uid)) {
        pszWhy = S_ISREG(status.st_mode) ? "it belongs to another user" : "it is no regular file";
        ::close(fd);
        return EJournal::eLeave;
    }
    std::string strText(s_nMaxJournalBytes + 1, '\0');
    std::size_t nRead = 0;
    while (nRead < strText.size()) {
        const ssize_t n = ::read(fd, strText.data() + nRead, strText.size() - nRead);
        if (n > 0)
            nRead += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    strText.resize(nRead);
    pszWhy = "it is no file set this program can take back";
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
    // A journal of this version or of the earlier one; which one is known only once its head is whole.
    const std::string strHeadLine = std::string(s_pszJournalHead) + "\n";
    if (strText.size() < strHeadLine.size())
        return strHeadLine.compare(0, strText.size(), strText) == 0 ? EJournal::eCut : EJournal::eLeave; // cut within its head
    const bool bEarlier = vctLines.front() == s_pszEarlierJournalHead;
    if (vctLines.front() != s_pszJournalHead && !bEarlier)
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
        std::string* apstrFields[] = {&entry.strStaged, &entry.strTarget, &entry.strAside, &strIdentity};
        const std::string& strLine = vctLines[i];
        if (strLine.size() < 2 || strLine[1] != '\t')
            return EJournal::eLeave;
        entry.chKind = strLine[0];
        std::size_t nAt = 2;
        for (std::string* pstrField : apstrFields) {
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
            (bNamesOldPlace && !isTemporaryOf(entry.strAside, entry.strTarget)) || !bIdentity || !fnOurs(CString::FromUtf8(entry.strTarget)))
            return EJournal::eLeave;
        vctEntries.push_back(std::move(entry));
    }
    if (vctEntries.empty())
        return EJournal::eLeave;
    pszWhy = nullptr;
    return EJournal::eTakeBack;
}

// Puts back what a set whose process ended had changed, last file first: a file that took a free name
// goes, a replaced one gets its old content back, temporary names go. A final name that no longer holds
// the file the set put there (a later run of another machine or container wrote it since) keeps what it
// holds; that entry is dropped, and its old content goes with it. A final name found empty (its new file
// taken away) gets its old content back. Temporary names that are not this
// user's regular files are left and told. Safe to repeat after a kill of its own. REQUIRES: the folder
// is locked.
void TakeBackSet(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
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
        if (eStaged == EEntry::eMissing) {
            // Moved. A name found empty (the new file taken away by hand or by a machine's pick-up) gets its
            // old file back; a name that holds another file than the set's (a later run's) keeps it.
            if (eTarget == EEntry::eMissing) {
                if (bOldKept && RenameNoReplace(aside, target) != 0)
                    ::unlink(aside.c_str());
                continue;
            }
            if (eTarget != EEntry::eOurs || !HoldsEntryFile(target, *it, targetStatus)) {
                if (bOldKept)
                    ::unlink(aside.c_str());
                continue;
            }
            if (bOldKept)
                ::rename(aside.c_str(), target.c_str());
            else if (it->chKind != 'r')
                ::unlink(target.c_str());
            continue;
        }
        // Not moved: an old file linked aside is a second name of the target; one renamed aside goes back
        // unless the name was taken meanwhile.
        if (bOldKept) {
            if (eTarget != EEntry::eMissing || RenameNoReplace(aside, target) != 0)
                ::unlink(aside.c_str());
        }
        if (eStaged == EEntry::eOurs)
            ::unlink(staged.c_str());
    }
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
        std::error_code ec;
        for (const SComplete& file : vctComplete)
            fs::remove(PathFromCString(file.strTemporary), ec);
        throw;
    }
}

void CAtomicFile::MoveTogether(const std::vector<SComplete>& vctFiles)
{
    std::vector<fs::path> vctFolders;
    for (const SComplete& file : vctFiles)
        vctFolders.push_back(PathFromCString(file.strTarget).parent_path());
    // A set of several in one folder is journaled, so that a kill between its renames is taken back by
    // the next run's clean-up.
    const bool bJournaled =
        vctFiles.size() > 1 && std::all_of(vctFolders.begin(), vctFolders.end(), [&](const fs::path& folder) { return folder == vctFolders.front(); });
    // A target that is itself a temporary name of this run (the temporary job file a filter run reads) is
    // no other run's to take: its folder is not locked for it, and gets no lock file.
    std::vector<fs::path> vctLocked;
    for (size_t i = 0; i < vctFiles.size(); ++i) {
        std::string strOf;
        if (WriterOf(PathFromCString(vctFiles[i].strTarget).filename().string(), strOf) != static_cast<long>(::getpid()))
            vctLocked.push_back(vctFolders[i]);
    }
    CFolderLocks locks(vctLocked);

    // Where the old content of each replaced target waits until every file is in place; empty for a
    // target that was free.
    std::vector<fs::path> vctOld(vctFiles.size());
    fs::path journal;
    std::error_code ec;
    if (bJournaled) {
        std::vector<SJournalEntry> vctEntries;
        for (size_t i = 0; i < vctFiles.size(); ++i) {
            const fs::path target = PathFromCString(vctFiles[i].strTarget);
            SJournalEntry entry;
            entry.strStaged = PathFromCString(vctFiles[i].strTemporary).filename().string();
            entry.strTarget = target.filename().string();
            if (!IdentityOf(PathFromCString(vctFiles[i].strTemporary), entry.identity))
                CFileException::ThrowErrno(errno != 0 ? errno : EIO, vctFiles[i].strTarget);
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
        if (iErr != 0)
            CFileException::ThrowErrno(iErr, vctFiles.front().strTarget);
        locks.Sync();
    }

    size_t nMoved = 0;
    int iErr = 0;
    for (; nMoved < vctFiles.size(); ++nMoved) {
        const SComplete& file = vctFiles[nMoved];
        const fs::path temp = PathFromCString(file.strTemporary);
        const fs::path target = PathFromCString(file.strTarget);
        iErr = RenameNoReplace(temp, target);
        if (iErr == EEXIST && file.bReplace)
            iErr = ReplaceKeepingOld(temp, target, vctOld[nMoved]);
        else if (iErr == 0)
            vctOld[nMoved].clear(); // the name was free: no old content
        if (iErr != 0)
            break;
    }
    if (iErr == 0) {
        locks.Sync();
        // The set is whole once its journal is gone; the old contents go after it, so that no journal
        // ever names an old content that is no longer there for a set that was whole.
        if (!journal.empty()) {
            fs::remove(journal, ec);
            locks.Sync();
        }
        for (const fs::path& old : vctOld) {
            if (!old.empty())
                fs::remove(old, ec);
        }
        return;
    }
    // A file that took a free name goes back to its temporary name; a replaced target gets its old
    // content back.
    for (size_t i = 0; i < nMoved; ++i) {
        const fs::path target = PathFromCString(vctFiles[i].strTarget);
        if (!vctOld[i].empty()) {
            ::rename(vctOld[i].c_str(), target.c_str());
            continue;
        }
        if (::rename(target.c_str(), PathFromCString(vctFiles[i].strTemporary).c_str()) != 0)
            fs::remove(target, ec);
    }
    locks.Sync();
    if (!journal.empty()) {
        fs::remove(journal, ec);
        locks.Sync();
    }
    CFileException::ThrowErrno(iErr, vctFiles[nMoved].strTarget);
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
        const char* pszWhy = nullptr;
        const EJournal eJournal = ReadJournal(folder, strJournal, lPid, fnOurs, vctEntries, pszWhy);
        if (eJournal == EJournal::eLeave) {
            setKept.insert(lPid);
            TellLeftAlone(folder / strJournal, pszWhy);
            continue;
        }
        if (eJournal == EJournal::eTakeBack)
            TakeBackSet(folder, vctEntries);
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
