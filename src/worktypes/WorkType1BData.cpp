#include "worktypes/WorkType1BData.h"

const CDbiRecordColumns<CPbzWorkType1BData>& CPbzWorkType1BData::GetColumns()
{
    using R = CPbzWorkType1BData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType1B", {
        DBI_TEXT(R, Description),
        DBI_LONG(R, I_Side).Key(),
        DBI_LONG(R, InstallationType).Key(),
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_LONG(R, Profil_PBZ).Key(),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, TableNumber).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType1BData::CPbzWorkType1BData(const long& lI_Side, const long& lInstallationType, const long& lMacro,
                                       const long& lProfil_PBZ, const CString& strReferencPoint,
                                       const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType1BData()
{
    m_lI_Side = lI_Side;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    m_lProfil_PBZ = lProfil_PBZ;
    m_strReferencPoint = strReferencPoint;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
