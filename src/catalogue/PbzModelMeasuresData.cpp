/*
 * Ties the model-measure record to its table and column list, and builds one from its keys,
 * measure before model.
 */
#include "catalogue/PbzModelMeasuresData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzModelMeasuresData, L"WindowsFittings", L"ModelMeasures", PBZ_MODELMEASURES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzModelMeasuresData)

CPbzModelMeasuresData::CPbzModelMeasuresData(const long& lMeasureID, const long& lModelID)
    : CPbzModelMeasuresData()
{
    m_lMeasureID = lMeasureID;
    m_lModelID = lModelID;
}
