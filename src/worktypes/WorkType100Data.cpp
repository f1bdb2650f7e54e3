#include "worktypes/WorkType100Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType100Data, L"PBZ", L"WorkType100", PBZ_WORKTYPE100_COLUMNS)

CPbzWorkType100Data::CPbzWorkType100Data(const long& lLfdNr) : CPbzWorkType100Data()
{
    m_lLfdNr = lLfdNr;
}
