#include "worktypes/WorkType1Data.h"

const CDbiRecordColumns<CPbzWorkType1Data>& CPbzWorkType1Data::GetColumns()
{
    using R = CPbzWorkType1Data;
    static const CDbiRecordColumns<R> s_columns(nullptr, {
        DBI_TEXT(R, Article).Key(),
        DBI_TEXT(R, Mass1),
        DBI_TEXT(R, Mass2),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_LONG(R, OpeningDirection),
        DBI_LONG(R, System),
        DBI_LONG(R, Type),
        DBI_LONG(R, I_Side),
        DBI_LONG(R, InstallationType),
        DBI_LONG(R, Macro),
        DBI_LONG(R, Profil_PBZ),
        DBI_TEXT(R, ReferencPoint),
        DBI_LONG(R, TableNumber),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType1Data::CPbzWorkType1Data(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType1Data()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
