#include "catalogue/PbzMeasuresData.h"

DBI_DEFINE_COLUMNS(CPbzMeasuresData, L"WindowsFittings", L"Measures", PBZ_MEASURES_COLUMNS)

CPbzMeasuresData::CPbzMeasuresData(const long& lID)
    : CPbzMeasuresData()
{
    m_lID = lID;
}
