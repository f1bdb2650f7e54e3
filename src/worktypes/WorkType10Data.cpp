#include "worktypes/WorkType10Data.h"

const CDbiRecordColumns<CPbzWorkType10Data>& CPbzWorkType10Data::GetColumns()
{
    using R = CPbzWorkType10Data;
    static const CDbiRecordColumns<R> s_columns(nullptr, {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, WorkNumber).NotDumped(),
        DBI_LONG(R, InstallationType),
        DBI_LONG(R, LockType),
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
        DBI_TEXT(R, ReferencPoint),
        DBI_LONG(R, System),
        DBI_LONG(R, TableNumber),
    });
    return s_columns;
}

CPbzWorkType10Data::CPbzWorkType10Data(const CString& strArticle) : CPbzWorkType10Data()
{
    m_strArticle = strArticle;
}
