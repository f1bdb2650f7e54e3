#include "eav/EavFile.h"

#include "afx/FolderCall.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// The name a user knows a file by: the file a temporary name of this run becomes, else the name itself.
CString KnownName(const CString& strPath)
{
    const std::filesystem::path path = PathFromCString(strPath);
    std::string strTarget;
    if (!CRunMark::IsOwnName(path.filename().string(), strTarget))
        return strPath;
    return CStringFromPath(path.parent_path() / strTarget);
}

bool OpenRepeat(const CString& strPath, CStdioFile& file, unsigned nFlags, long lTextNr, const wchar_t* pszWhat)
{
    CFileException error(CFileException::none, strPath);
    if (OpenRepeating(strPath, file, nFlags, error))
        return true;
    // A temporary name means nothing to the user: the file is named by the name it becomes, and a folder
    // that went away while the job ran is named as such, not as a file that was not found.
    const CString strKnown = KnownName(strPath);
    const std::filesystem::path folder = PathFromCString(strKnown).parent_path();
    struct stat status = {};
    const bool bFolderGone = (nFlags & CFile::modeCreate) != 0 && error.m_cause == CFileException::fileNotFound && !folder.empty() &&
                             CFolderCall::StatNamed(folder, status) != 0 && CNameChange::IsNameMissing(errno);
    const CFileException described =
        bFolderGone ? CFileException(error.m_cause, strKnown, error.m_lOsError,
                                     L"its folder " + ShownPath(folder) + L" was not found (removed or renamed while the job was written?)")
                    : CFileException(error.m_cause, strKnown, error.m_lOsError);
    CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"CEavFile::%s: %s (%s)", pszWhat, described.GetMessage(), strPath), L"", 0);
    CString strMessage;
    strMessage.Format(DbiGetText(lTextNr), ShownPath(strKnown).GetString(), described.GetMessage().GetString());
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
