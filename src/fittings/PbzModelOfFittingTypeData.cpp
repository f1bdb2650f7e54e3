/*
 * Builds a row from its two key columns and ties the record to its table.
 */
#include "fittings/PbzModelOfFittingTypeData.h"

#include "dbi/RecordColumnsBody.h"

CPbzModelOfFittingTypeData::CPbzModelOfFittingTypeData(const long& lFittingTypeID, const long& lTextNumber)
{
    // Modell keeps whatever Init leaves in it.
    Init();
    m_lFittingTypeID = lFittingTypeID;
    m_lTextNumber = lTextNumber;
}

DBI_DEFINE_COLUMNS(CPbzModelOfFittingTypeData, L"PBZ", L"PbzModelOfFittingType", PBZ_MODEL_OF_FITTING_TYPE_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzModelOfFittingTypeData)
