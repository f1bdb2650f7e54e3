/*
 * Builds a stored filter line for a given filter name and line number.
 */
#include "jobfilter/PbzFilterData.h"

#include "dbi/RecordColumnsBody.h"

CPbzFilterData::CPbzFilterData(const CString& strFilterName, const long& lLineNr)
{
    // Init comes first, because it would otherwise clear the two key fields set below it.
    Init();
    m_strFilterName = strFilterName;
    m_lLineNr = lLineNr;
}

DBI_DEFINE_COLUMNS(CPbzFilterData, L"pbzuser1", L"PbzFilterData", PBZ_FILTERDATA_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFilterData)
