#include "worktypes/WorkType51Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType51Data, L"PBZ", L"WorkType51", PBZ_WORKTYPE51_COLUMNS)

CPbzWorkType51Data::CPbzWorkType51Data(const long& lLfdNr) : CPbzWorkType51Data()
{
    m_lLfdNr = lLfdNr;
}
