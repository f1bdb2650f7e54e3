#include "afx/AtomicFile.h"

#include "afx/FileException.h"
#include "afx/Path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

CAtomicFile::CAtomicFile(const CString& strTarget) : m_strTarget(strTarget)
{
    const std::filesystem::path target = PathFromCString(strTarget);
    if (strTarget.IsEmpty() || !target.has_filename())
        throw new CFileException(CFileException::badPath, strTarget);

    // A random suffix keeps two writers of the same target (two hosts on one share) apart.
    static std::mt19937_64 s_random{std::random_device{}()};
    for (int iAttempt = 0; iAttempt < 16 && !m_pFile; ++iAttempt) {
        char szSuffix[32];
        std::snprintf(szSuffix, sizeof szSuffix, ".tmp-%012llx",
                      static_cast<unsigned long long>(s_random() & 0xFFFFFFFFFFFFull));
        std::filesystem::path temp = target;
        temp += szSuffix;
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
            std::filesystem::remove(temp);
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

void CAtomicFile::Commit()
{
    if (!m_pFile)
        throw new CFileException(CFileException::invalidFile, m_strTarget);
    int iErr = 0;
    // Buffered bytes can still hit a full disk here: every step must succeed before the rename.
    if (std::fflush(m_pFile) != 0 || ::fsync(::fileno(m_pFile)) != 0)
        iErr = errno;
    if (std::fclose(m_pFile) != 0 && iErr == 0)
        iErr = errno;
    m_pFile = nullptr;
    const std::filesystem::path temp = PathFromCString(m_strTemp);
    if (iErr == 0) {
        std::error_code ec;
        std::filesystem::rename(temp, PathFromCString(m_strTarget), ec);
        if (ec)
            iErr = ec.value();
    }
    if (iErr != 0) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        CFileException::ThrowErrno(iErr, m_strTarget);
    }
}

void CAtomicFile::Discard() noexcept
{
    if (!m_pFile)
        return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::error_code ec;
    std::filesystem::remove(PathFromCString(m_strTemp), ec);
}
