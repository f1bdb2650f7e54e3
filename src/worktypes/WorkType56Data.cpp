#include "worktypes/WorkType56Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType56Data, L"PBZ", L"WorkType56", PBZ_WORKTYPE56_COLUMNS)

CPbzWorkType56Data::CPbzWorkType56Data(const long& lLfdNr) : CPbzWorkType56Data()
{
    m_lLfdNr = lLfdNr;
}
