#include "afx/AtomicFile.h"

#include "afx/FileException.h"
#include "afx/FileLockWait.h"
#include "afx/Path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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
            const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue; // the rename will tell what is wrong with the folder
            // A run that hangs or was stopped while it held the folder never keeps this one waiting for good.
            const CString strWhat = L"folder " + CFileLockWait::DescribeFolder(CStringFromPath(folder));
            long lHolder = 0;
            if (!CFileLockWait::Lock(fd, strWhat, &lHolder)) {
                ::close(fd);
                for (int fdHeld : m_vctFds)
                    ::close(fdHeld);
                // The refusal names the folder and its holder; the caller adds the file it was for.
                throw new CFileException(
                    CFileException::lockViolation, CStringFromPath(folder), EWOULDBLOCK,
                    CFileLockWait::DescribeRefusal(strWhat, CFileLockWait::DescribeHolder(lHolder), L"nothing was written"));
            }
            m_vctFds.push_back(fd);
        }
    }
    ~CFolderLocks()
    {
        for (int fd : m_vctFds)
            ::close(fd); // closing lets the lock go
    }
    CFolderLocks(const CFolderLocks&) = delete;
    CFolderLocks& operator=(const CFolderLocks&) = delete;

    // The new names are on the disk before anyone is told the files exist.
    void Sync() const
    {
        for (int fd : m_vctFds)
            ::fsync(fd);
    }

private:
    std::vector<int> m_vctFds;
};

// The journal of a set of files taking their names in one folder. It is written, whole and synced, before
// the first rename and removed once every file is in place or taken back; a journal that outlives its
// process tells a later run which names that process had changed, so that the run puts the old files back
// ("<first file's temporary name>.pair"). Its lines: a head, one line per file (the kind, the temporary
// name, the target name and the name that keeps the target's old content, tab-separated), and an end
// line; a journal without its end line was cut while written, before any name changed.
constexpr const char* s_pszJournalMark = ".pair";
constexpr const char* s_pszJournalHead = "tarmex file set 1";
constexpr const char* s_pszJournalEnd = "end";
constexpr std::size_t s_nMaxJournalBytes = 64 * 1024;

struct SJournalEntry
{
    // 'n': a name that may not be replaced; 'f': a name that may be replaced, free when the set began;
    // 'r': a name whose file the set replaces.
    char chKind = 'n';
    std::string strStaged; // names in the folder
    std::string strTarget;
    std::string strAside; // empty for 'n'
};

bool EndsWith(std::string_view strText, std::string_view strEnd)
{
    return strText.size() >= strEnd.size() && strText.substr(strText.size() - strEnd.size()) == strEnd;
}

// Writes and syncs the journal; answers 0 or the errno.
int WriteJournal(const fs::path& journal, const std::vector<SJournalEntry>& vctEntries)
{
    std::string strText = std::string(s_pszJournalHead) + "\n";
    for (const SJournalEntry& entry : vctEntries)
        strText += std::string(1, entry.chKind) + "\t" + entry.strStaged + "\t" + entry.strTarget + "\t" + entry.strAside + "\n";
    strText += std::string(s_pszJournalEnd) + "\n";
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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

// Reads the journal strName in folder, left by process lPid. Answers false when it cannot be trusted (not
// ours, or naming anything but that process's temporary names for names fnOurs accepts); bComplete false
// for a journal cut while written.
bool ReadJournal(const fs::path& folder, const std::string& strName, long lPid, const std::function<bool(const CString&)>& fnOurs,
                 std::vector<SJournalEntry>& vctEntries, bool& bComplete)
{
    vctEntries.clear();
    bComplete = false;
    std::ifstream in(folder / strName, std::ios::binary);
    std::string strText(s_nMaxJournalBytes + 1, '\0');
    in.read(strText.data(), static_cast<std::streamsize>(strText.size()));
    strText.resize(static_cast<std::size_t>(in.gcount()));
    if (strText.size() > s_nMaxJournalBytes)
        return false;
    std::vector<std::string> vctLines;
    for (std::size_t nAt = 0; nAt < strText.size();) {
        const std::size_t nEnd = strText.find('\n', nAt);
        if (nEnd == std::string::npos)
            break; // a cut last line
        vctLines.push_back(strText.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    const std::string strHeadLine = std::string(s_pszJournalHead) + "\n";
    if (strText.size() < strHeadLine.size())
        return strHeadLine.compare(0, strText.size(), strText) == 0; // cut within its head
    if (vctLines.front() != s_pszJournalHead)
        return false;
    bComplete = vctLines.back() == s_pszJournalEnd;
    if (!bComplete)
        return true;
    // A name of the set: that process's temporary name for strTarget.
    auto isTemporaryOf = [&](const std::string& strTemporary, const std::string& strTarget) {
        std::string strOf;
        return WriterOf(strTemporary, strOf) == lPid && strOf == strTarget;
    };
    for (std::size_t i = 1; i + 1 < vctLines.size(); ++i) {
        SJournalEntry entry;
        std::string* apstrFields[] = {&entry.strStaged, &entry.strTarget, &entry.strAside};
        const std::string& strLine = vctLines[i];
        if (strLine.size() < 2 || strLine[1] != '\t')
            return false;
        entry.chKind = strLine[0];
        std::size_t nAt = 2;
        for (std::string* pstrField : apstrFields) {
            const std::size_t nTab = strLine.find('\t', nAt);
            *pstrField = strLine.substr(nAt, nTab == std::string::npos ? std::string::npos : nTab - nAt);
            nAt = nTab == std::string::npos ? strLine.size() + 1 : nTab + 1;
        }
        const bool bAside = entry.chKind == 'f' || entry.chKind == 'r';
        if ((entry.chKind != 'n' && !bAside) || nAt != strLine.size() + 1 || entry.strTarget.empty() ||
            entry.strTarget.find('/') != std::string::npos || entry.strTarget == "." || entry.strTarget == ".." ||
            !isTemporaryOf(entry.strStaged, entry.strTarget) || bAside != !entry.strAside.empty() ||
            (bAside && !isTemporaryOf(entry.strAside, entry.strTarget)) || !fnOurs(CString::FromUtf8(entry.strTarget)))
            return false;
        vctEntries.push_back(std::move(entry));
    }
    return !vctEntries.empty();
}

// Puts back what a set whose process ended had changed, last file first: a file that took a free name
// goes, a replaced one gets its old content back, temporary names go. Safe to repeat after a kill of its
// own. REQUIRES: the folder is locked.
void TakeBackSet(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    std::error_code ec;
    for (auto it = vctEntries.rbegin(); it != vctEntries.rend(); ++it) {
        const fs::path staged = folder / it->strStaged;
        const fs::path target = folder / it->strTarget;
        const fs::path aside = it->strAside.empty() ? fs::path() : folder / it->strAside;
        const bool bMoved = !fs::exists(fs::symlink_status(staged, ec));
        const bool bAside = !aside.empty() && fs::exists(fs::symlink_status(aside, ec));
        if (bMoved) {
            if (bAside)
                ::rename(aside.c_str(), target.c_str());
            else if (it->chKind != 'r')
                ::unlink(target.c_str());
            continue;
        }
        // Not moved: an old file linked aside is a second name of the target; one renamed aside goes back.
        if (bAside) {
            if (fs::exists(fs::symlink_status(target, ec)))
                ::unlink(aside.c_str());
            else
                ::rename(aside.c_str(), target.c_str());
        }
        ::unlink(staged.c_str());
    }
}

// The journals in folder of sets whose process of this machine and space has ended.
std::vector<std::string> AbandonedJournals(const fs::path& folder)
{
    std::vector<std::string> vctNames;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string strName = it->path().filename().string();
        if (!EndsWith(strName, s_pszJournalMark))
            continue;
        std::string strTarget;
        const long lPid = WriterOf(strName.substr(0, strName.size() - std::string_view(s_pszJournalMark).size()), strTarget);
        if (lPid > 0 && !IsRunning(lPid))
            vctNames.push_back(strName);
    }
    return vctNames;
}

// A stop for tests from outside the process, set by the environment variable TARMEX_TEST_BETWEEN_RENAMES
// and read once; unset, it costs one test of a flag. "kill": the process ends with SIGKILL, as a killed
// run would, once the first file of a set of several has taken its name. Any other value is the path of a
// file: before a set of several takes its names (every file complete under its temporary name, no folder
// locked) the process waits until that file exists, at most a minute, as a stopped run would.
struct SStopForTests
{
    bool bKill = false;
    std::string strWaitFor;
};

const SStopForTests& StopForTests()
{
    static const SStopForTests s_stop = [] {
        SStopForTests stop;
        if (const char* pszValue = std::getenv("TARMEX_TEST_BETWEEN_RENAMES"); pszValue && *pszValue) {
            if (std::string_view(pszValue) == "kill")
                stop.bKill = true;
            else
                stop.strWaitFor = pszValue;
        }
        return stop;
    }();
    return s_stop;
}

void WaitBeforeSetForTests()
{
    const std::string& strWaitFor = StopForTests().strWaitFor;
    for (int i = 0; !strWaitFor.empty() && i < 6000 && ::access(strWaitFor.c_str(), F_OK) != 0; ++i)
        ::usleep(10000);
}

void KillBetweenRenamesForTests()
{
    if (StopForTests().bKill)
        ::kill(::getpid(), SIGKILL);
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
    if (vctFiles.size() > 1)
        WaitBeforeSetForTests();
    CFolderLocks locks(vctFolders);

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
        if (nMoved == 1)
            KillBetweenRenamesForTests();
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
    // First the sets a killed run left half renamed: their old files are among the temporary files.
    if (const std::vector<std::string> vctJournals = AbandonedJournals(folder); !vctJournals.empty()) {
        CFolderLocks locks({folder});
        for (const std::string& strJournal : vctJournals) {
            std::string strTarget;
            const long lPid = WriterOf(strJournal.substr(0, strJournal.size() - std::string_view(s_pszJournalMark).size()), strTarget);
            std::vector<SJournalEntry> vctEntries;
            bool bComplete = false;
            if (!fnOurs(CString::FromUtf8(strTarget)) || !ReadJournal(folder, strJournal, lPid, fnOurs, vctEntries, bComplete))
                continue; // a journal that cannot be trusted names nothing we may move
            if (bComplete)
                TakeBackSet(folder, vctEntries);
            locks.Sync();
            std::error_code ecJournal;
            fs::remove(folder / strJournal, ecJournal);
        }
        locks.Sync();
    }
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string strTarget;
        const long lPid = WriterOf(it->path().filename().string(), strTarget);
        if (lPid <= 0 || IsRunning(lPid))
            continue;
        // A temporary file of a temporary file (a file written onto a staged name) belongs to the name
        // the staged one was made for.
        for (std::string strInner; WriterOf(strTarget, strInner) > 0;)
            strTarget = strInner;
        std::error_code ecEntry;
        if (fnOurs(CString::FromUtf8(strTarget)) && it->is_regular_file(ecEntry))
            fs::remove(it->path(), ecEntry);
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
