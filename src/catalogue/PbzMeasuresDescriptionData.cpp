/*
 * Ties the description record to its table and column list, and builds one from its text number,
 * leaving the text empty.
 */
#include "catalogue/PbzMeasuresDescriptionData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzMeasuresDescriptionData, L"WindowsFittings", L"MeasuresDescription", PBZ_MEASURESDESCRIPTION_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzMeasuresDescriptionData)

CPbzMeasuresDescriptionData::CPbzMeasuresDescriptionData(const long& lTextNumber)
    : CPbzMeasuresDescriptionData()
{
    m_lTextNumber = lTextNumber;
}
