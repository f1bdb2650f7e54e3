#include "rulesdb/TarmexSettingsData.h"

#include "dbi/RecordColumnsBody.h"

CTarmexSettingsData::CTarmexSettingsData(const CString& strPbzType)
{
    Init();
    m_strPbzType = strPbzType;
}

// Rows are identified by the machine type's number and the user; the type's text is only shown
// (and is what the user's list of types is sorted by).
DBI_DEFINE_COLUMNS(CTarmexSettingsData, L"pbzuser1", L"PbzSettings", TARMEX_SETTINGS_COLUMNS,
                   {L"PbzType"})
DBI_RECORD_TEMPLATES(CTarmexSettingsData)
