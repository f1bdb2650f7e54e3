#include "catalogue/PbzFittingTypesData.h"

DBI_DEFINE_COLUMNS(CPbzFittingTypesData, L"WindowsFittings", L"FittingTypes", PBZ_FITTINGTYPES_COLUMNS)

CPbzFittingTypesData::CPbzFittingTypesData(const long& lID)
    : CPbzFittingTypesData()
{
    m_lID = lID;
}
