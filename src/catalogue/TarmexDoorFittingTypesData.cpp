/*
 * Supplies the column code of the record; the key constructor delegates to the default one first,
 * so the remaining columns hold defaults.
 */
#include "catalogue/TarmexDoorFittingTypesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CTarmexDoorFittingTypesData, L"PBZ", L"FittingTypes", TARMEX_DOORFITTINGTYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexDoorFittingTypesData)

CTarmexDoorFittingTypesData::CTarmexDoorFittingTypesData(const long& lFittingTypeID)
    : CTarmexDoorFittingTypesData()
{
    m_lFittingTypeID = lFittingTypeID;
}
