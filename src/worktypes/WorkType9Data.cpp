#include "worktypes/WorkType9Data.h"

// The work number only joins the two tables; it is not part of what a rule says.
const CDbiRecordColumns<CPbzWorkType9Data>& CPbzWorkType9Data::GetColumns()
{
    using R = CPbzWorkType9Data;
    static const CDbiRecordColumns<R> s_columns(nullptr, {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, InstallationType),
        DBI_LONG(R, WorkNumber).NotDumped().NotAllEqual(),
        DBI_LONG(R, Macro),
        DBI_TEXT(R, ReferencPoint),
        DBI_LONG(R, System),
        DBI_LONG(R, TableNumber),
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
    });
    return s_columns;
}

CPbzWorkType9Data::CPbzWorkType9Data(const CString& strArticle) : CPbzWorkType9Data()
{
    m_strArticle = strArticle;
}
