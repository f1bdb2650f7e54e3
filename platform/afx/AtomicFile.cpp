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
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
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

// The process whose run mark of this machine ends strText, as "<lead><machine>-<digits>"; nLeadAt is
// where the lead begins. 0 when strText ends otherwise: no mark, another machine's.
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
    const std::string strExpected = std::string(strLead) + MachineName();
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

// Renames temp over an existing target whose old content stays under a new temporary name (old), so
// that a set whose later file fails can put it back; answers 0 or the errno. The old file is linked,
// so the target never goes missing; where the file system has no links, it is renamed aside first.
// Anything but a regular file (a folder in the way) is left to the rename to refuse.
int ReplaceKeepingOld(const fs::path& temp, const fs::path& target, fs::path& old)
{
    old.clear();
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(target, ec)))
        return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    fs::path aside = TemporaryPathFor(target);
    bool bLinked = false;
    for (int iAttempt = 0; iAttempt < 16; ++iAttempt, aside = TemporaryPathFor(target)) {
        if (::link(target.c_str(), aside.c_str()) == 0) {
            bLinked = true;
            break;
        }
        if (errno != EEXIST)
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
            if (!CFileLockWait::Lock(fd, L"the folder " + CStringFromPath(folder))) {
                ::close(fd);
                for (int fdHeld : m_vctFds)
                    ::close(fdHeld);
                throw new CFileException(CFileException::lockViolation, CStringFromPath(folder), EWOULDBLOCK);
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
    CFolderLocks locks(vctFolders);

    size_t nMoved = 0;
    int iErr = 0;
    // Where the old content of each replaced target waits until every file is in place; empty for a
    // target that was free.
    std::vector<fs::path> vctOld(vctFiles.size());
    for (; nMoved < vctFiles.size(); ++nMoved) {
        const SComplete& file = vctFiles[nMoved];
        const fs::path temp = PathFromCString(file.strTemporary);
        const fs::path target = PathFromCString(file.strTarget);
        iErr = RenameNoReplace(temp, target);
        if (iErr == EEXIST && file.bReplace)
            iErr = ReplaceKeepingOld(temp, target, vctOld[nMoved]);
        if (iErr != 0)
            break;
    }
    std::error_code ec;
    if (iErr == 0) {
        locks.Sync();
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

std::string CAtomicFile::RunMark() { return MachineName() + "-" + std::to_string(static_cast<long>(::getpid())); }

bool CAtomicFile::IsAbandonedRunName(const std::string& strName, const std::string& strLead)
{
    size_t nLeadAt = 0;
    const long lPid = OwnProcessAtEnd(strName, strLead, nLeadAt);
    return lPid > 0 && nLeadAt == 0 && !IsRunning(lPid);
}

void CAtomicFile::RemoveAbandoned(const CString& strFolder, const std::function<bool(const CString&)>& fnOurs)
{
    std::error_code ec;
    fs::directory_iterator it(PathFromCString(strFolder), ec);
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
