#include "eav/EavFile.h"

#include "afx/Path.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

int s_iAttempts = 3;
int s_iPauseMilliseconds = 200;

// Text numbers of the two messages (formats with the path and the reason).
constexpr long s_lTextCannotCreate = 90001;
constexpr long s_lTextCannotRead = 90002;

// Opens with the retries; false with the last failure in error.
bool OpenRepeating(const CString& strPath, CStdioFile& file, unsigned nFlags, CFileException& error)
{
    for (int iAttempt = 1;; ++iAttempt) {
        if (file.Open(strPath, nFlags, &error))
            return true;
        // A missing file or folder will not appear within a pause, nor a folder or a device turn into
        // a file; a held one may be let go.
        const bool bWorthRetrying = error.m_cause != CFileException::fileNotFound && error.m_cause != CFileException::badPath &&
                                    error.m_cause != CFileException::notRegularFile && error.m_lOsError != EISDIR;
        if (!bWorthRetrying || iAttempt >= s_iAttempts)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(s_iPauseMilliseconds));
    }
    return false;
}

bool OpenRepeat(const CString& strPath, CStdioFile& file, unsigned nFlags, long lTextNr, const wchar_t* pszWhat)
{
    CFileException error(CFileException::none, strPath);
    if (OpenRepeating(strPath, file, nFlags, error))
        return true;
    const CFileException described(error.m_cause, strPath, error.m_lOsError);
    CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"CEavFile::%s: %s", pszWhat, described.GetMessage()), L"", 0);
    CString strMessage;
    strMessage.Format(DbiGetText(lTextNr), ShownPath(strPath).GetString(), described.GetMessage().GetString());
    DbiMessageBox(strMessage, MB_ICONERROR);
    return false;
}

} // namespace

bool CEavFile::CreateFileRepeat(const CString& strPath, CStdioFile& file, unsigned nExtraFlags)
{
    const unsigned nFlags = CFile::modeCreate | CFile::modeWrite | (nExtraFlags & ~CFile::modeRead);
    return OpenRepeat(strPath, file, nFlags, s_lTextCannotCreate, L"CreateFileRepeat");
}

bool CEavFile::CreateFileRepeat(const CString& strPath, CStdioFile& file, unsigned nExtraFlags, CFileException& error)
{
    const unsigned nFlags = CFile::modeCreate | CFile::modeWrite | (nExtraFlags & ~CFile::modeRead);
    return OpenRepeating(strPath, file, nFlags, error);
}

bool CEavFile::ReadFileRepeat(const CString& strPath, CStdioFile& file, unsigned nExtraFlags)
{
    const unsigned nFlags = CFile::modeRead | (nExtraFlags & (CFile::typeText | CFile::typeBinary));
    return OpenRepeat(strPath, file, nFlags, s_lTextCannotRead, L"ReadFileRepeat");
}

void CEavFile::SetRetry(int iAttempts, int iPauseMilliseconds)
{
    s_iAttempts = iAttempts < 1 ? 1 : iAttempts;
    s_iPauseMilliseconds = iPauseMilliseconds < 0 ? 0 : iPauseMilliseconds;
}
