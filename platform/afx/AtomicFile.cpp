#include "afx/AtomicFile.h"

#include "afx/FileException.h"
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
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* s_pszTemporaryMark = ".tmp-";
constexpr size_t s_nRandomDigits = 12;

// "<target>.tmp-<process id>-<random>": the process id tells a later run whether the writer still lives.
fs::path TemporaryPathFor(const fs::path& target)
{
    // A random part keeps two writers of the same target apart, also threads of one process.
    static std::mt19937_64 s_random{std::random_device{}()};
    char szSuffix[64];
    std::snprintf(szSuffix, sizeof szSuffix, "%s%ld-%012llx", s_pszTemporaryMark, static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(s_random() & 0xFFFFFFFFFFFFull));
    fs::path temp = target;
    temp += szSuffix;
    return temp;
}

// The writing process of a temporary file's name; 0 when the name is no temporary name of ours.
long WriterOf(const std::string& strName)
{
    const size_t nMark = strName.rfind(s_pszTemporaryMark);
    if (nMark == std::string::npos || nMark == 0)
        return 0;
    const std::string strRest = strName.substr(nMark + std::char_traits<char>::length(s_pszTemporaryMark));
    const size_t nDash = strRest.find('-');
    if (nDash == std::string::npos || nDash == 0 || nDash > 10 || strRest.size() - nDash - 1 != s_nRandomDigits)
        return 0;
    long lPid = 0;
    for (size_t i = 0; i < nDash; ++i) {
        if (strRest[i] < '0' || strRest[i] > '9')
            return 0;
        lPid = lPid * 10 + (strRest[i] - '0');
    }
    for (size_t i = nDash + 1; i < strRest.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(strRest[i])))
            return 0;
    }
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
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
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
    std::vector<bool> vctReplaced(vctFiles.size(), false);
    for (; nMoved < vctFiles.size(); ++nMoved) {
        const SComplete& file = vctFiles[nMoved];
        const fs::path temp = PathFromCString(file.strTemporary);
        const fs::path target = PathFromCString(file.strTarget);
        iErr = RenameNoReplace(temp, target);
        if (iErr == EEXIST && file.bReplace) {
            iErr = ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
            vctReplaced[nMoved] = iErr == 0;
        }
        if (iErr != 0)
            break;
    }
    if (iErr == 0) {
        locks.Sync();
        return;
    }
    // A file that took a free name goes back to its temporary name; one that replaced another cannot
    // give the old one back.
    for (size_t i = 0; i < nMoved; ++i) {
        if (vctReplaced[i])
            continue;
        const fs::path target = PathFromCString(vctFiles[i].strTarget);
        if (::rename(target.c_str(), PathFromCString(vctFiles[i].strTemporary).c_str()) != 0) {
            std::error_code ec;
            fs::remove(target, ec);
        }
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

void CAtomicFile::RemoveAbandoned(const CString& strFolder, const CString& strPrefix)
{
    const std::string strPrefixBytes = strPrefix.ToUtf8();
    std::error_code ec;
    fs::directory_iterator it(PathFromCString(strFolder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string strName = it->path().filename().string();
        if (strName.compare(0, strPrefixBytes.size(), strPrefixBytes) != 0)
            continue;
        const long lPid = WriterOf(strName);
        std::error_code ecEntry;
        if (lPid > 0 && !IsRunning(lPid) && it->is_regular_file(ecEntry))
            fs::remove(it->path(), ecEntry);
    }
}
