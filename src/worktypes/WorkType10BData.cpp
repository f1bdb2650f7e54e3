#include "worktypes/WorkType10BData.h"

const CDbiRecordColumns<CPbzWorkType10BData>& CPbzWorkType10BData::GetColumns()
{
    using R = CPbzWorkType10BData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType10B", {
        DBI_LONG(R, InstallationType).Key(),
        // 30404 is the text number of "any": a new rule fits every lock until the user narrows it.
        DBI_LONG(R, LockType).Key().Default(30404L),
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass2),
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
    },
    {L"InstallationType", L"Macro", L"ReferencPoint", L"System", L"TableNumber", L"WorkNumber", L"LockType"});
    return s_columns;
}

CPbzWorkType10BData::CPbzWorkType10BData(const long& lInstallationType, const long& lLockType, const long& lMacro,
                                         const CString& strReferencPoint, const long& lSystem,
                                         const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType10BData()
{
    m_lInstallationType = lInstallationType;
    m_lLockType = lLockType;
    m_lMacro = lMacro;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
