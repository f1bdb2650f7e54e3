#include "worktypes/WorkType24Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType24Data, L"PBZ", L"WorkType24", PBZ_WORKTYPE24_COLUMNS)

CPbzWorkType24Data::CPbzWorkType24Data(const long& lLfdNr) : CPbzWorkType24Data()
{
    m_lLfdNr = lLfdNr;
}
