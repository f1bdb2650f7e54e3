/*
 * Reads through a stdio stream or writes through a CAtomicFile; at most one of m_pRead and
 * m_pWrite is set, and these two pointers are the open state the methods test. Open passes a read
 * on to OpenInput and builds a CAtomicFile for a write. Close goes through CloseTogether, which
 * takes the writers out of their files before one common commit, whereas Abort and the destructor
 * discard them. Reading or writing in the wrong mode throws a CFileException pointer, while the
 * two open methods return false and fill the caller's pError.
 */
#include "afx/File.h"

#include "afx/AtomicFile.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile() = default;

CFile::~CFile()
{
    // Within a destructor this virtual call reaches CFile::Abort, never an override of a derived
    // class.
    Abort();
    // The line buffer outlives Close and Abort, so that a reopened file reuses it; it comes from
    // realloc or getdelim and so needs free, not delete.
    std::free(m_pLineBuffer);
}

bool CFile::Open(const CString& strPath, unsigned nOpenFlags, CFileException* pError)
{
    // Fills the fields only: the message text pError was built with stays, so a caller wanting
    // words for this fault takes GetReason, which works from m_cause.
    auto fail = [&](int cause, int iErrno) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = iErrno;
            pError->m_strFileName = strPath;
        }
        return false;
    };
    if (IsOpen())
        return fail(CFileException::genericException, 0);
    if (strPath.IsEmpty())
        return fail(CFileException::badPath, 0);

    // modeRead is 0 and cannot be tested for, so reading is the absence of these bits:
    // modeNoTruncate without one of them opens for reading.
    const bool bWrite = (nOpenFlags & (modeWrite | modeReadWrite | modeCreate)) != 0;
    if (!bWrite) {
        if (!OpenInput(strPath, UINT64_MAX, pError))
            return false;
        // OpenInput stored plain modeRead; the caller's flags replace it, or OpenFlags would lose
        // typeText.
        m_nFlags = nOpenFlags;
        return true;
    }
    m_iWriteFaultCause = CFileException::none;
    m_iWriteFaultError = 0;
    try {
        // Held by the unique_ptr until the old content is copied, so that a fault in the copying
        // frees the writer and leaves this file closed.
        auto pWrite = std::make_unique<CAtomicFile>(strPath, (nOpenFlags & modeNoReplace) == 0);
        if ((nOpenFlags & modeNoTruncate) != 0) {
            // Appending: the temporary file starts as a copy of the present content.
            const int fdOld = CFolderCall::OpenHeld(PathFromCString(strPath), O_RDONLY | O_CLOEXEC);
            FILE* pOld = fdOld >= 0 ? ::fdopen(fdOld, "rb") : nullptr;
            // A failed fdopen does not take the descriptor over, so it is closed here; otherwise
            // fclose closes it.
            if (fdOld >= 0 && !pOld)
                ::close(fdOld);
            if (pOld) {
                char buffer[65536];
                size_t n = 0;
                while ((n = std::fread(buffer, 1, sizeof buffer, pOld)) > 0)
                    pWrite->Write(buffer, n);
                std::fclose(pOld);
            }
        }
        m_pWrite = pWrite.release();
    } catch (CFileException* pException) {
        // Copied out before Delete, which frees the exception that holds them.
        const int cause = pException->m_cause;
        const int iErrno = pException->m_lOsError;
        pException->Delete();
        return fail(cause, iErrno);
    }
    m_strPath = strPath;
    m_nFlags = nOpenFlags;
    return true;
}

bool CFile::OpenInput(const CString& strPath, std::uint64_t nMaxBytes, CFileException* pError, std::uint64_t* pnFileBytes)
{
    int cause = CFileException::none;
    int iErrno = 0;
    std::uint64_t nFileBytes = 0;
    int fd = -1;
    if (IsOpen() || strPath.IsEmpty()) {
        cause = IsOpen() ? CFileException::genericException : CFileException::badPath;
    } else if ((fd = CFolderCall::OpenHeld(PathFromCString(strPath), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        // Non-blocking, so that a pipe without a writer cannot hold the open.
        cause = CFileException::CauseFromErrno(iErrno = errno);
    } else {
        // What was opened is asked what it is: no name is looked at apart from its opening.
        struct stat status = {};
        // The kind is settled before the size, since st_size measures content only for a regular
        // file. A file of exactly nMaxBytes passes. The last step makes the descriptor blocking
        // again, then hands it to the stream.
        if (::fstat(fd, &status) != 0)
            cause = CFileException::CauseFromErrno(iErrno = errno);
        else if (S_ISDIR(status.st_mode))
            cause = CFileException::CauseFromErrno(iErrno = EISDIR);
        else if (!S_ISREG(status.st_mode))
            cause = CFileException::notRegularFile;
        else if ((nFileBytes = static_cast<std::uint64_t>(status.st_size)) > nMaxBytes)
            cause = CFileException::tooLarge, iErrno = EFBIG;
        else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(m_pRead = ::fdopen(fd, "rb")))
            cause = CFileException::CauseFromErrno(iErrno = errno);
        // Each refusal above leaves m_pRead null with the descriptor still ours; once fdopen
        // succeeds, the stream owns it.
        if (!m_pRead)
            ::close(fd);
    }
    // Stored on failure too: 0 when the refusal came before the size was looked at.
    if (pnFileBytes)
        *pnFileBytes = nFileBytes;
    if (cause != CFileException::none) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = iErrno;
            pError->m_strFileName = strPath;
        }
        return false;
    }
    m_strPath = strPath;
    m_nFlags = modeRead;
    m_nOpenedBytes = nFileBytes;
    return true;
}

void CFile::ReadExactly(void* pBuffer, std::uint64_t nCount)
{
    if (!m_pRead)
        throw new CFileException(CFileException::invalidFile, m_strPath);
    char* p = static_cast<char*>(pBuffer);
    while (nCount > 0) {
        // Asked for in pieces of at most 1 GiB: 2.5 GiB takes three calls, of 1, 1 and 0.5 GiB.
        const size_t nWanted = static_cast<size_t>(std::min<std::uint64_t>(nCount, std::uint64_t{1} << 30));
        const size_t n = std::fread(p, 1, nWanted, m_pRead);
        // fread comes back short only at the end of the file or on a fault, and ferror tells the
        // two apart. The bytes read until then stay in the caller's buffer.
        if (n < nWanted) {
            if (std::ferror(m_pRead))
                CFileException::ThrowErrno(errno, m_strPath);
            throw new CFileException(CFileException::endOfFile, m_strPath);
        }
        p += n;
        nCount -= n;
    }
}

std::string CFile::ReadWhole()
{
    const std::uint64_t nPosition = GetPosition();
    // Measured from the size at opening, so bytes appended since are left out: opened at 100 bytes
    // and now at position 30, it reads 70. A position at or past that size gives an empty text.
    std::string strBytes(static_cast<size_t>(m_nOpenedBytes > nPosition ? m_nOpenedBytes - nPosition : 0), '\0');
    ReadExactly(strBytes.data(), strBytes.size());
    return strBytes;
}

// The stream keeps ownership, so the caller must not close the descriptor. Its offset may be ahead
// of GetPosition, because the stream reads in advance.
int CFile::GetReadDescriptor() const { return m_pRead ? ::fileno(m_pRead) : -1; }

unsigned CFile::Read(void* pBuffer, unsigned nCount)
{
    if (!m_pRead)
        throw new CFileException(CFileException::invalidFile, m_strPath);
    const size_t n = std::fread(pBuffer, 1, nCount, m_pRead);
    // A short count alone is the end of the file. On a fault the bytes already read are not
    // reported, since the throw takes the place of the count.
    if (n < nCount && std::ferror(m_pRead))
        CFileException::ThrowErrno(errno, m_strPath);
    return static_cast<unsigned>(n);
}

void CFile::Write(const void* pBuffer, unsigned nCount)
{
    if (!m_pWrite)
        throw new CFileException(CFileException::invalidFile, m_strPath);
    try {
        m_pWrite->Write(pBuffer, nCount);
    } catch (CFileException* pException) {
        // Only the first fault is kept, so later ones that follow from it cannot hide the cause.
        // The same exception object then goes on to the caller, who deletes it.
        if (m_iWriteFaultCause == CFileException::none) {
            m_iWriteFaultCause = pException->m_cause;
            m_iWriteFaultError = pException->m_lOsError;
        }
        throw;
    }
}

void CFile::Flush()
{
    if (m_pWrite)
        m_pWrite->Flush();
}

void CFile::Close()
{
    // Whatever the commit does, the file counts as closed afterwards: a caller that retries opens anew.
    CFile* apFiles[] = {this};
    CloseTogether(apFiles);
}

void CFile::CloseTogether(std::span<CFile* const> vctFiles)
{
    std::vector<std::unique_ptr<CAtomicFile>> vctOwned;
    std::vector<CAtomicFile*> vctWrites;
    for (CFile* pFile : vctFiles) {
        if (pFile->m_pRead) {
            std::fclose(pFile->m_pRead);
            pFile->m_pRead = nullptr;
        }
        if (pFile->m_pWrite) {
            // vctOwned owns the writer and vctWrites only lends it to the commit, so the writers
            // are freed even when the commit throws.
            vctOwned.emplace_back(pFile->m_pWrite);
            vctWrites.push_back(pFile->m_pWrite);
            // Cleared before the commit, or a later Abort or destructor would delete the writer a
            // second time.
            pFile->m_pWrite = nullptr;
        }
    }
    CAtomicFile::CommitTogether(vctWrites);
}

void CFile::Abort()
{
    if (m_pRead) {
        std::fclose(m_pRead);
        m_pRead = nullptr;
    }
    if (m_pWrite) {
        m_pWrite->Discard();
        delete m_pWrite;
        m_pWrite = nullptr;
    }
}

CString CFile::GetFileName() const
{
    // Either separator counts: in C:\jobs\a.txt the last one is at index 7, so the name starts at
    // 8. Without one both searches give -1, and the whole path is the name.
    const int iSlash = std::max(m_strPath.ReverseFind(L'/'), m_strPath.ReverseFind(L'\\'));
    return m_strPath.Mid(iSlash + 1);
}

std::uint64_t CFile::GetLength() const
{
    if (m_pWrite)
        return m_pWrite->GetBytesWritten();
    // Asked anew on each call, so a file that grew since its opening reports its present size,
    // unlike the m_nOpenedBytes that ReadWhole uses.
    struct stat status = {};
    if (m_pRead && ::fstat(::fileno(m_pRead), &status) == 0)
        return static_cast<std::uint64_t>(status.st_size);
    return 0;
}

std::uint64_t CFile::GetPosition() const
{
    if (m_pWrite)
        return m_pWrite->GetBytesWritten();
    if (m_pRead) {
        // ftell counts what was taken from the stream, not what it has buffered; a failure is
        // reported as 0.
        const long lPos = std::ftell(m_pRead);
        return lPos < 0 ? 0 : static_cast<std::uint64_t>(lPos);
    }
    return 0;
}

bool CFile::ReadLineBytes(std::string_view& bytes, std::size_t nMaxBytes, std::uint64_t& nLineBytes)
{
    if (!m_pRead)
        throw new CFileException(CFileException::invalidFile, m_strPath);
    bytes = std::string_view();
    nLineBytes = 0;
    if (nMaxBytes == SIZE_MAX) {
        // getdelim scans the stream's buffer with memchr: a large job file reads at the speed of a copy.
        const ssize_t nRead = ::getdelim(&m_pLineBuffer, &m_nLineBuffer, '\n', m_pRead);
        if (nRead < 0) {
            if (std::ferror(m_pRead))
                CFileException::ThrowErrno(errno, m_strPath);
            return false;
        }
        bytes = std::string_view(m_pLineBuffer, static_cast<size_t>(nRead));
        nLineBytes = static_cast<std::uint64_t>(nRead);
        return true;
    }
    // Bounded: the buffer never grows beyond the first nMaxBytes bytes and the last two.
    const size_t nCapacity = nMaxBytes + 2;
    // The buffer and its size are shared with getdelim, so both must be updated together, and only
    // growth is needed.
    if (m_nLineBuffer < nCapacity) {
        char* pBuffer = static_cast<char*>(std::realloc(m_pLineBuffer, nCapacity));
        if (!pBuffer)
            throw new CFileException(CFileException::genericException, m_strPath, ENOMEM);
        m_pLineBuffer = pBuffer;
        m_nLineBuffer = nCapacity;
    }
    char* const p = m_pLineBuffer;
    size_t n = 0;
    int c = 0;
    while ((c = getc_unlocked(m_pRead)) != EOF) {
        ++nLineBytes;
        if (n < nCapacity) {
            p[n++] = static_cast<char>(c);
        } else {
            // The last two places slide along the line. With nMaxBytes 4, the line "abcdefgh" and
            // its line feed first fill six places with "abcdef"; then g, h and the line feed pass
            // through, leaving "abcdh" and the line feed, with nLineBytes 9.
            p[nMaxBytes] = p[nMaxBytes + 1];
            p[nMaxBytes + 1] = static_cast<char>(c);
        }
        if (c == '\n')
            break;
    }
    if (c == EOF && std::ferror(m_pRead))
        CFileException::ThrowErrno(errno, m_strPath);
    // Only the end of the file gives no bytes at all: an empty line still counts its line feed and
    // returns true.
    if (nLineBytes == 0)
        return false;
    bytes = std::string_view(p, n);
    return true;
}

int CFile::ReadByte()
{
    if (!m_pRead)
        throw new CFileException(CFileException::invalidFile, m_strPath);
    const int c = std::getc(m_pRead);
    if (c == EOF && std::ferror(m_pRead))
        CFileException::ThrowErrno(errno, m_strPath);
    // getc gives bytes as 0 to 255, so a byte 0xFF is not taken for EOF, and EOF here means the
    // end, never a fault.
    return c;
}
