/*
 * Builds an entry from its two key columns, leaving Priority as Init sets it, and defines the
 * record's columns.
 */
#include "fittings/PbzWorkTypeInfoData.h"

#include "dbi/RecordColumnsBody.h"

CPbzWorkTypeInfoData::CPbzWorkTypeInfoData(const long& lTextNumber, const long& lWorkTypeID)
{
    Init();
    m_lTextNumber = lTextNumber;
    m_lWorkTypeID = lWorkTypeID;
}

DBI_DEFINE_COLUMNS(CPbzWorkTypeInfoData, L"PBZ", L"WorkTypeInfo", PBZ_WORK_TYPE_INFO_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkTypeInfoData)
