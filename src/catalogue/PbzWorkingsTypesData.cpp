/*
 * Links the row class to its table and allows a row to be made from just its identifying number.
 */
#include "catalogue/PbzWorkingsTypesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkingsTypesData, L"WindowsFittings", L"WorkingsTypes", PBZ_WORKINGSTYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkingsTypesData)

CPbzWorkingsTypesData::CPbzWorkingsTypesData(const long& lID)
    : CPbzWorkingsTypesData()
{
    m_lID = lID;
}
