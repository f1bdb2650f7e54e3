/*
 * Ties the fitting record to its table and column list, and builds a record from its two key
 * values.
 */
#include "catalogue/PbzFittingsData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzFittingsData, L"WindowsFittings", L"Fittings", PBZ_FITTINGS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFittingsData)

CPbzFittingsData::CPbzFittingsData(const CString& strArticle, const long& lFittingModelID)
    : CPbzFittingsData()
{
    m_strArticle = strArticle;
    m_lFittingModelID = lFittingModelID;
}
