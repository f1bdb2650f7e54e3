#include "worktypes/WorkType7Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType7Data, L"PBZ", L"WorkType7", PBZ_WORKTYPE7_COLUMNS)

CPbzWorkType7Data::CPbzWorkType7Data(const long& lLfdNr) : CPbzWorkType7Data()
{
    m_lLfdNr = lLfdNr;
}
