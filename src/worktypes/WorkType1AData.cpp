#include "worktypes/WorkType1AData.h"

const CDbiRecordColumns<CPbzWorkType1AData>& CPbzWorkType1AData::GetColumns()
{
    using R = CPbzWorkType1AData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType1A", {
        DBI_TEXT(R, Article).Key(),
        DBI_TEXT(R, Mass1).Key(),
        DBI_TEXT(R, Mass2).Key(),
        DBI_LONG(R, OpeningDirection).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, Type).Bracketed(),
        DBI_TEXT(R, Type2),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType1AData::CPbzWorkType1AData(const CString& strArticle, const CString& strMass1, const CString& strMass2,
                                       const long& lOpeningDirection, const long& lSystem, const long& lWorkNumber)
    : CPbzWorkType1AData()
{
    m_strArticle = strArticle;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_lOpeningDirection = lOpeningDirection;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
