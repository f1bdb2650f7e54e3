/*
 * Finds the program's folders by trying candidates in a fixed order. GetDataDirectory lets the
 * environment decide first and otherwise hands over to FindBundledFolder, which probes the disk;
 * GetUserFolder only composes a path and does not look whether it exists.
 */
#include "eav/DataDirectory.h"

#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "eav/EavPathManager.h"

#include <cstdlib>
#include <filesystem>

#ifndef TARMEX_BUILTIN_DATA_DIR
#define TARMEX_BUILTIN_DATA_DIR "data"
#endif

CString GetDataDirectory()
{
    // A variable set to an empty text counts as unset; a folder named here is returned without a
    // check that it exists.
    if (const char* psz = std::getenv("TARMEX_DATA_DIR"); psz && *psz)
        return CString::FromUtf8(psz);
    return FindBundledFolder(CString::FromUtf8(TARMEX_BUILTIN_DATA_DIR), CEavPathManager::GetApplicationDirectory(), L"data");
}

CString FindBundledFolder(const CString& strBuiltIn, const CString& strApplicationDirectory, const wchar_t* pszName)
{
    std::error_code ec;
    if (CFolderCall::IsFolderNamed(PathFromCString(strBuiltIn), ec))
        return strBuiltIn;
    if (!strApplicationDirectory.IsEmpty()) {
        const std::filesystem::path pathApplication = PathFromCString(strApplicationDirectory);
        // From /opt/x/bin and the name data this tries /opt/x/bin/data, then
        // /opt/x/share/tarmex/data.
        for (const std::filesystem::path& path : {pathApplication / PathFromCString(pszName),
                                                  pathApplication.parent_path() / "share" / "tarmex" / PathFromCString(pszName)}) {
            if (CFolderCall::IsFolderNamed(path, ec))
                return CStringFromPath(path);
        }
    }
    return strBuiltIn;
}

std::filesystem::path GetUserFolder(const char* pszXdgVariable, const char* pszUnderHome)
{
    if (const char* psz = std::getenv(pszXdgVariable); psz && *psz)
        return std::filesystem::path(psz) / "tarmex";
    if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        return std::filesystem::path(pszHome) / pszUnderHome / "tarmex";
    return std::filesystem::path();
}
