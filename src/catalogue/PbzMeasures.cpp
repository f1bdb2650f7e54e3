/*
 * Loads the measures into a map by ID during construction and hands out copies.
 */
#include "catalogue/PbzMeasures.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzMeasuresSet.h"

const wchar_t* const CPbzMeasures::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzMeasures::CPbzMeasures()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzMeasuresSet>([&](const CPbzMeasuresData& row) { m_mapData[row.GetID()] = row; });
    });
}

CPbzMeasuresData CPbzMeasures::GetData(long lID)
{
    // The subscript inserts on a miss, so this method cannot be const.
    return m_mapData[lID];
}
