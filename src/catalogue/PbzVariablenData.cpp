/*
 * Ties the row class to its table and builds a row from its ID alone.
 */
#include "catalogue/PbzVariablenData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzVariablenData, L"WindowsFittings", L"Variablen", PBZ_VARIABLEN_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzVariablenData)

CPbzVariablenData::CPbzVariablenData(const long& lID)
    : CPbzVariablenData()
{
    m_lID = lID;
}
