/*
 * Defines the fitting type record's columns and a constructor that overwrites only the defaulted
 * ID.
 */
#include "catalogue/PbzFittingTypesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzFittingTypesData, L"WindowsFittings", L"FittingTypes", PBZ_FITTINGTYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFittingTypesData)

CPbzFittingTypesData::CPbzFittingTypesData(const long& lID)
    : CPbzFittingTypesData()
{
    m_lID = lID;
}
