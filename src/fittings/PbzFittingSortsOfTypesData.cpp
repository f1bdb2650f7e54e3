/*
 * Builds a row from its three column values and ties the record to its table.
 */
#include "fittings/PbzFittingSortsOfTypesData.h"

#include "dbi/RecordColumnsBody.h"

CPbzFittingSortsOfTypesData::CPbzFittingSortsOfTypesData(const CString& strDescription, const long& lTextNumber, const long& lWorkType)
{
    // Init precedes the assignments so it cannot overwrite them.
    Init();
    m_strDescription = strDescription;
    m_lTextNumber = lTextNumber;
    m_lWorkType = lWorkType;
}

DBI_DEFINE_COLUMNS(CPbzFittingSortsOfTypesData, L"PBZ", L"FittingSortsOfTypes", PBZ_FITTING_SORTS_OF_TYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFittingSortsOfTypesData)
