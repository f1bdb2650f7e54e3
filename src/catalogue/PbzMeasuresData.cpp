/*
 * Ties the measure record to its table and columns, and builds one from its ID.
 */
#include "catalogue/PbzMeasuresData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzMeasuresData, L"WindowsFittings", L"Measures", PBZ_MEASURES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzMeasuresData)

CPbzMeasuresData::CPbzMeasuresData(const long& lID)
    : CPbzMeasuresData()
{
    m_lID = lID;
}
