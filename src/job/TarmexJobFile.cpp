#include "job/TarmexJobFile.h"

#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"

#include <filesystem>

bool IsAutomaticTestMode()
{
    try {
        EavSettings settings;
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
    std::filesystem::path path = PathFromCString(strJobFile);
    path.replace_extension(".cmp");
    return CStringFromPath(path);
}
