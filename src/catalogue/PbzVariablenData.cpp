#include "catalogue/PbzVariablenData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzVariablenData, L"WindowsFittings", L"Variablen", PBZ_VARIABLEN_COLUMNS)

CPbzVariablenData::CPbzVariablenData(const long& lID)
    : CPbzVariablenData()
{
    m_lID = lID;
}
