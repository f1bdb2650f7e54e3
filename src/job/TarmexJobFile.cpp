/*
 * Ends a job file and derives its side file's path; the end writer takes the test mode as an
 * argument and reads no settings itself.
 */
#include "job/TarmexJobFile.h"

#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"

#include <algorithm>
#include <filesystem>

bool IsAutomaticTestMode()
{
    try {
        EavSettings settings;
        // The value is read only after Open succeeds; a failed open yields false without an
        // exception.
        return settings.Open(EavSettings::GetProductPath(), false) &&
               settings.GetValueAsLong(L"MCAutoTest", false, 0) == 1;
    } catch (CEavException&) {
        return false;
    }
}

void WriteJobFileEnd(CStdioFile* pFile, bool bAutomaticTestMode)
{
    pFile->WriteString(L"\x1A\n");
    if (!bAutomaticTestMode) {
        const char chEnd = 0;
        pFile->Write(&chEnd, 1);
    }
}

CString GetCompressListFilePath(const CString& strJobFile)
{
    // The name loses its last three characters whatever its extension, but never reaches into the folder.
    const std::filesystem::path path = PathFromCString(strJobFile);
    const CString strName = CStringFromPath(path.filename());
    // A two-character name gives max(0, -1) = 0, so the side file is just "cmp".
    return CStringFromPath(path.parent_path() / PathFromCString(strName.Left(std::max(0, strName.GetLength() - 3)) + L"cmp"));
}
