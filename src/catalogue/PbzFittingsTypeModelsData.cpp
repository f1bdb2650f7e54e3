/*
 * Ties the type-to-model record to its table and column list, and builds a record from its key
 * column alone.
 */
#include "catalogue/PbzFittingsTypeModelsData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzFittingsTypeModelsData, L"WindowsFittings", L"FittingTypeModels", PBZ_FITTINGSTYPEMODELS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFittingsTypeModelsData)

CPbzFittingsTypeModelsData::CPbzFittingsTypeModelsData(const long& lFittingModelID)
    : CPbzFittingsTypeModelsData()
{
    m_lFittingModelID = lFittingModelID;
}
