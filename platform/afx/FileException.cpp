/*
 * Turns an errno value into a cause, and cause, file name and errno value into the text a user
 * reads. The message is put together once, at construction, while GetReason builds its words on
 * request from the fields unless m_strReason is set. ThrowErrno is the common way in from a failed
 * system call; ThrowWithReason serves faults that bring their own words.
 */
#include "afx/FileException.h"

#include "afx/Path.h"

#include <cerrno>
#include <cstring>

namespace {

CString DescribeCause(int cause)
{
    switch (cause) {
    case CFileException::fileNotFound: return L"the file was not found";
    case CFileException::badPath: return L"the path is invalid";
    case CFileException::tooManyOpenFiles: return L"too many files are open";
    case CFileException::accessDenied: return L"access was denied";
    case CFileException::invalidFile: return L"the file is not usable";
    case CFileException::directoryFull: return L"the folder is full";
    case CFileException::hardIO: return L"the device reported an input/output error";
    case CFileException::sharingViolation: return L"the file is in use";
    case CFileException::lockViolation: return L"the file is locked";
    case CFileException::diskFull: return L"the disk is full";
    case CFileException::endOfFile: return L"the end of the file was reached";
    case CFileException::notRegularFile: return L"it is no regular file (a device, a pipe or a socket)";
    case CFileException::tooLarge: return L"it is larger than its reader takes";
    case CFileException::fileSizeLimit:
        return L"the file would grow beyond the file size limit of the run, `ulimit -f`, or the largest file its file system "
               L"takes, which more room on the disk would not lift";
    // Also reached by causes without words of their own, such as genericException and badSeek.
    default: return L"the file operation failed";
    }
}

CString ReasonFor(int cause, int iOsError)
{
    CString str = DescribeCause(cause);
    // In this wide format %S takes a narrow string, which is what strerror returns. With an errno
    // value of 0 the brackets are left out, as for endOfFile thrown by ReadExactly.
    if (iOsError != 0)
        str.AppendFormat(L" (%S)", std::strerror(iOsError));
    return str;
}

CString MessageFor(int cause, const CString& strFileName, int iOsError)
{
    // A folder where a file was expected: the system's "access denied" would send the user to the rights.
    if (iOsError == EISDIR)
        return ShownPath(strFileName) + L" is a folder, not a file";
    return ShownPath(strFileName) + L": " + ReasonFor(cause, iOsError);
}

} // namespace

CFileException::CFileException(int cause, const CString& strFileName, int iOsError)
    : CException(MessageFor(cause, strFileName, iOsError)), m_cause(cause), m_lOsError(iOsError),
      m_strFileName(strFileName)
{
}

// Here strReason alone is the message, so the file is named only if the caller's words name it.
CFileException::CFileException(int cause, const CString& strFileName, int iOsError, const CString& strReason)
    : CException(strReason), m_cause(cause), m_lOsError(iOsError), m_strFileName(strFileName), m_strReason(strReason)
{
}

CString CFileException::GetReason() const { return m_strReason.IsEmpty() ? ReasonFor(m_cause, m_lOsError) : m_strReason; }

int CFileException::CauseFromErrno(int iErrno)
{
    // Several errno values share a cause, so a caller that must tell EEXIST from EACCES looks at
    // m_lOsError. The reverse fails too: OpenInput pairs EFBIG with tooLarge, not with the
    // fileSizeLimit given here, so m_cause cannot be worked out again from m_lOsError.
    switch (iErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota counts as a full disk, where the platform has that errno value.
    case EDQUOT:
#endif
        return diskFull;
    // A write past the file size limit of the run (a shell's `ulimit -f`) or of the file system: no full disk,
    // which the writer would ask the user to make room on, but a fault that ends the write as any other.
    case EFBIG: return fileSizeLimit;
    default: return genericException;
    }
}

void CFileException::ThrowErrno(int iErrno, const CString& strFileName)
{
    throw new CFileException(CauseFromErrno(iErrno), strFileName, iErrno);
}

void CFileException::ThrowWithReason(int iErrno, const CString& strFileName, const CString& strReason)
{
    auto* pException = new CFileException(CauseFromErrno(iErrno), strFileName, iErrno, ShownPath(strFileName) + L": " + strReason);
    // The constructor stored the whole message as the reason. The bare words replace it, so that
    // GetReason answers "the lock is held" where the message reads "a.txt: the lock is held".
    pException->m_strReason = strReason;
    throw pException;
}
