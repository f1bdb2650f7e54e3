#pragma once

// The framework's file service: opens job and side files with a few retries (another program, a
// virus scanner or a network share may hold the folder for a moment) and tells the user clearly when
// it gives up.

#include "afx/StdioFile.h"

class CEavFile
{
public:
    // Opens strPath for writing through file (text mode unless nExtraFlags holds CFile::typeBinary).
    // The target is replaced only when file.Close() succeeds (see CFile). Tries up to 3 times,
    // 200 ms apart; then shows a message naming the file and the reason and answers false.
    // REQUIRES: file is not open.
    static bool CreateFileRepeat(const CString& strPath, CStdioFile& file, unsigned nExtraFlags = 0);
    // The same, but silent: a failure leaves its cause in error, for a caller that names the file otherwise
    // (a temporary name means nothing to the user: the caller names the file it becomes).
    static bool CreateFileRepeat(const CString& strPath, CStdioFile& file, unsigned nExtraFlags, CFileException& error);

    // Opens strPath for reading through file, with the same retries and message. A file that does not
    // exist is not retried.
    static bool ReadFileRepeat(const CString& strPath, CStdioFile& file, unsigned nExtraFlags = 0);

    // How often and how far apart the two operations try (tests shorten the pause).
    static void SetRetry(int iAttempts, int iPauseMilliseconds);
};
