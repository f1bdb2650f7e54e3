/*
 * Supplies the column code of the record; the key constructor delegates first, so both numbers are
 * written over the defaults and not reset by them.
 */
#include "catalogue/TarmexInstTypesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CTarmexInstTypesData, L"PBZ", L"InstTypesOfFittingTypes", TARMEX_INSTTYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexInstTypesData)

CTarmexInstTypesData::CTarmexInstTypesData(const long& lFittingTypeID, const long& lInstallTypeTextNumber)
    : CTarmexInstTypesData()
{
    m_lFittingTypeID = lFittingTypeID;
    m_lInstallTypeTextNumber = lInstallTypeTextNumber;
}
