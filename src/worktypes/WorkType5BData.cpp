#include "worktypes/WorkType5BData.h"

const CDbiRecordColumns<CPbzWorkType5BData>& CPbzWorkType5BData::GetColumns()
{
    using R = CPbzWorkType5BData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType5B", {
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1).Key(),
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
        DBI_LONG(R, PBZUseCaseID).Key(),
        DBI_LONG(R, ProfileFaceFitted).Key(),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, TableNumber).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType5BData::CPbzWorkType5BData(const long& lMacro, const CString& strMass1, const long& lPBZUseCaseID,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType5BData()
{
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
