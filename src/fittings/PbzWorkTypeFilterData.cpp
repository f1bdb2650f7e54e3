/*
 * Builds a criterion from its two key columns, leaving Priority as Init sets it, and defines the
 * record's columns.
 */
#include "fittings/PbzWorkTypeFilterData.h"

#include "dbi/RecordColumnsBody.h"

CPbzWorkTypeFilterData::CPbzWorkTypeFilterData(const long& lTextNumber, const long& lWorkTypeID)
{
    Init();
    m_lTextNumber = lTextNumber;
    m_lWorkTypeID = lWorkTypeID;
}

DBI_DEFINE_COLUMNS(CPbzWorkTypeFilterData, L"PBZ", L"WorkTypeFilter", PBZ_WORK_TYPE_FILTER_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkTypeFilterData)
