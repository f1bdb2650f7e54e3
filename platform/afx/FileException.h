#pragma once

// CFileException: what a file operation throws (as a pointer, like every CException) when the operating
// system refuses it. m_cause tells callers why; a full disk is diskFull (13), which the job writer asks
// the user about before it gives up.

#include "afx/Exception.h"

class CFileException : public CException
{
    DECLARE_RUNTIME_CLASS(CFileException)
public:
    enum ECause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
        // Beyond the class library's causes: a device, a pipe or a socket where a file was to be read,
        // and a file larger than its reader takes (CFile::OpenInput).
        notRegularFile = 15,
        tooLarge = 16,
        // A write past the file size limit of the run or of its file system (EFBIG): no full disk, and room
        // made on the disk would not help, so nobody is asked to make it.
        fileSizeLimit = 17,
    };

    CFileException(int cause, const CString& strFileName, int iOsError = 0);
    // A fault the system's words do not say (a lock another run holds past the wait): strReason is the
    // message and the reason, whole.
    CFileException(int cause, const CString& strFileName, int iOsError, const CString& strReason);

    // The cause that fits an errno value (ENOSPC -> diskFull, EFBIG -> fileSizeLimit, ENOENT -> fileNotFound, ...).
    static int CauseFromErrno(int iErrno);
    // Throws new CFileException for errno value iErrno on file strFileName. The message names the
    // file and the operating system's reason.
    [[noreturn]] static void ThrowErrno(int iErrno, const CString& strFileName);
    // The same with the reason in words where the system's words do not say it whole: the message is
    // "<file>: <reason>", and GetReason answers strReason.
    [[noreturn]] static void ThrowWithReason(int iErrno, const CString& strFileName, const CString& strReason);

    // The cause in words with the system's reason, without the file ("the disk is full (No space left
    // on device)").
    CString GetReason() const;

    int m_cause = none;
    int m_lOsError = 0;         // the errno value, 0 when there was none
    CString m_strFileName;
    CString m_strReason;        // when not empty, the reason in words instead of the cause's
};
