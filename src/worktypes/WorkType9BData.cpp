#include "worktypes/WorkType9BData.h"

const CDbiRecordColumns<CPbzWorkType9BData>& CPbzWorkType9BData::GetColumns()
{
    using R = CPbzWorkType9BData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType9B", {
        DBI_LONG(R, InstallationType).Key(),
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass2).Key(),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, TableNumber).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType9BData::CPbzWorkType9BData(const long& lInstallationType, const long& lMacro, const CString& strMass2,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType9BData()
{
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    m_strMass2 = strMass2;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
