#include "worktypes/WorkType4Data.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
const CDbiRecordColumns<CPbzWorkType4Data>& CPbzWorkType4Data::GetColumns()
{
    using R = CPbzWorkType4Data;
    static const CDbiRecordColumns<R> s_columns(nullptr, {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, Type),
        DBI_LONG(R, WorkNumber),
        DBI_LONG(R, Macro),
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
        DBI_LONG(R, PanelVent),
        DBI_LONG(R, PBZUseCaseID),
        DBI_TEXT(R, ReferencPoint),
        DBI_LONG(R, System),
        DBI_LONG(R, TableNumber),
    });
    return s_columns;
}

CPbzWorkType4Data::CPbzWorkType4Data(const CString& strArticle) : CPbzWorkType4Data()
{
    m_strArticle = strArticle;
}
