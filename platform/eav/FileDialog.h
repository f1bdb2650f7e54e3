#pragma once

// CFileDialog: the open and save dialog, asked through the installed user interface as a value entry
// (the path, proposed from the initial file name). It lives beside the user interface because it needs
// it; its interface is that of the class library's dialog the callers were written against.

#include "afx/String.h"

inline constexpr unsigned OFN_READONLY = 0x1;
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

// The part of the dialog's file-name structure callers set.
struct OPENFILENAME
{
    const wchar_t* lpstrTitle = nullptr; // the caller keeps the text alive until DoModal returns
    unsigned Flags = 0;
};

class CFileDialog
{
public:
    // pszFilter: "description|pattern|...||" (kept for the caller's sake: the path is typed in full).
    explicit CFileDialog(bool bOpenFileDialog, const wchar_t* pszDefExt = nullptr, const wchar_t* pszFileName = nullptr,
                         unsigned dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* pszFilter = nullptr,
                         void* pParentWnd = nullptr, unsigned dwSize = 0, bool bVistaStyle = true);

    OPENFILENAME& GetOFN() { return m_ofn; }

    // Asks for the path. IDOK with a path; IDCANCEL when the user declines or gives no path, or, for a
    // save dialog with OFN_OVERWRITEPROMPT, declines to replace an existing file. An open dialog
    // refuses a file that does not exist (message, then IDCANCEL). A path without extension gets the
    // default extension.
    int DoModal();

    // The chosen path (after IDOK).
    CString GetPathName() const { return m_strPath; }
    // The chosen file name without folder.
    CString GetFileName() const;

private:
    bool m_bOpen;
    CString m_strDefExt;
    CString m_strFilter;
    CString m_strPath;
    OPENFILENAME m_ofn;
};
