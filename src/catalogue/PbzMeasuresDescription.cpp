/*
 * Loads the measure descriptions into a map by text number, from which single records and the list
 * of numbers are served.
 */
#include "catalogue/PbzMeasuresDescription.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzMeasuresDescriptionSet.h"

const wchar_t* const CPbzMeasuresDescription::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzMeasuresDescription::CPbzMeasuresDescription()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzMeasuresDescriptionSet>(
            [&](const CPbzMeasuresDescriptionData& row) { m_mapData[row.GetTextNumber()] = row; });
    });
}

CPbzMeasuresDescriptionData CPbzMeasuresDescription::GetData(long lTextNumber)
{
    return m_mapData[lTextNumber];
}

CTVector<long> CPbzMeasuresDescription::GetTextNumbers() const
{
    CTVector<long> vctNumbers;
    vctNumbers.reserve(m_mapData.size());
    // Lists the map key, not the record's own number, which is 0 in an entry added by a lookup
    // that found no row.
    for (const auto& [lTextNumber, description] : m_mapData)
        vctNumbers.Add(lTextNumber);
    return vctNumbers;
}
