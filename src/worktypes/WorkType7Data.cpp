#include "worktypes/WorkType7Data.h"

const CDbiRecordColumns<CPbzWorkType7Data>& CPbzWorkType7Data::GetColumns()
{
    using R = CPbzWorkType7Data;
    static const CDbiRecordColumns<R> s_columns(L"WorkType7", {
        DBI_TEXT(R, Article),
        DBI_LONG(R, LfdNr).Key(),
        DBI_LONG(R, Macro),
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
        DBI_LONG(R, PBZUseCaseID),
        DBI_TEXT(R, ReferencPoint),
        DBI_LONG(R, System).Bracketed(),
        DBI_LONG(R, TableNumber),
        DBI_LONG(R, Type).Bracketed(),
    });
    return s_columns;
}

CPbzWorkType7Data::CPbzWorkType7Data(const long& lLfdNr) : CPbzWorkType7Data()
{
    m_lLfdNr = lLfdNr;
}
