/*
 * Connects the row class to its table; the ID constructor runs the default one first, then sets
 * the key.
 */
#include "catalogue/PbzWindowsUseCasesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWindowsUseCasesData, L"WindowsFittings", L"PbzUseCases", PBZ_WINDOWSUSECASES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWindowsUseCasesData)

CPbzWindowsUseCasesData::CPbzWindowsUseCasesData(const long& lID)
    : CPbzWindowsUseCasesData()
{
    m_lID = lID;
}
