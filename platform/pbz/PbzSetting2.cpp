/*
 * Turns a failed open of a settings key into an exception at construction, and builds the
 * library's own key below the company path.
 */
#include "pbz/PbzSetting2.h"

#include "eav/EavException.h"

static const wchar_t* const s_pszSource = L".\\PbzSetting2.cpp";

CPbzSetting2::CPbzSetting2(const CString& strPath, bool bCreate)
{
    if (!Open(strPath, bCreate))
        throw CEavException(CEavException::FormatText(L"Settings key %s cannot be opened", strPath.GetString()),
                            s_pszSource, __LINE__);
}

CString PbzGetSettingsPath()
{
    return EavSettings::GetCompanyPath() + L"\\Pbz";
}
