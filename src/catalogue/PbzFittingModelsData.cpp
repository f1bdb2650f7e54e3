/*
 * Defines the model record's columns and its key constructor, which sets defaults first and then
 * the ModelID.
 */
#include "catalogue/PbzFittingModelsData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzFittingModelsData, L"WindowsFittings", L"FittingModels", PBZ_FITTINGMODELS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFittingModelsData)

CPbzFittingModelsData::CPbzFittingModelsData(const long& lModelID)
    : CPbzFittingModelsData()
{
    m_lModelID = lModelID;
}
