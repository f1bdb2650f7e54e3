/*
 * Asks for a path as one typed value and checks it before accepting it. DoModal works on a copy
 * and stores it in m_strPath just before IDOK, so after a cancel the getters still give the
 * earlier path. Title and flags are read from m_ofn during DoModal, so changes through GetOFN must
 * come first.
 */
#include "eav/FileDialog.h"

#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "eav/EavException.h"
#include "eav/UserInterface.h"

#include <filesystem>

CFileDialog::CFileDialog(bool bOpenFileDialog, const wchar_t* pszDefExt, const wchar_t* pszFileName, unsigned dwFlags,
                         const wchar_t* pszFilter, void* /*pParentWnd*/, unsigned /*dwSize*/, bool /*bVistaStyle*/)
    : m_bOpen(bOpenFileDialog), m_strDefExt(pszDefExt), m_strFilter(pszFilter), m_strPath(pszFileName)
{
    m_ofn.Flags = dwFlags;
}

int CFileDialog::DoModal()
{
    IUserInterface& ui = GetUserInterface();
    CString strPrompt = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString(m_bOpen ? L"Open file" : L"Save file as");
    CString strPath = m_strPath;
    if (!ui.EnterValue(strPrompt, strPath))
        return IDCANCEL;
    strPath.Trim();
    if (strPath.IsEmpty())
        return IDCANCEL;
    std::filesystem::path path = PathFromCString(strPath);
    // With the default extension "txt" or ".txt", "job" becomes "job.txt", while "job.nc" stays as
    // typed.
    if (!m_strDefExt.IsEmpty() && !path.has_extension())
        strPath += L"." + CString(m_strDefExt).TrimLeft(L'.');
    // Built again so that the existence check sees the name with its added extension.
    path = PathFromCString(strPath);
    std::error_code ec;
    const bool bExists = CFolderCall::IsRegularFileNamed(path, ec);
    if (m_bOpen && !bExists) {
        ui.ShowMessage(CEavException::FormatText(L"%s: the file does not exist", strPath), MB_ICONWARNING);
        return IDCANCEL;
    }
    if (!m_bOpen && bExists && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        ui.Ask(CEavException::FormatText(L"%s exists already. Replace it?", strPath), MB_YESNO | MB_ICONWARNING) != IDYES)
        return IDCANCEL;
    m_strPath = strPath;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    return CStringFromPath(PathFromCString(m_strPath).filename());
}
