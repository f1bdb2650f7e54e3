/*
 * Loads the window fitting types once, on construction, and returns copies of them, by ID through
 * an index or by caption through a search of the rows.
 */
#include "catalogue/TarmexWindowsFittingTypes.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzFittingTypesSet.h"

const wchar_t* const CTarmexWindowsFittingTypes::s_pszCatchSource = L".\\TarmexWindowsFittingTypes.cpp";

CTarmexWindowsFittingTypes::CTarmexWindowsFittingTypes()
{
    ReadData();
}

void CTarmexWindowsFittingTypes::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingTypesSet>([&](const CPbzFittingTypesData& row) {
            // size() is the row's own position only before the row is added; after it, the index
            // would point one row too far.
            m_indexID.Add(row.GetID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CPbzFittingTypesData CTarmexWindowsFittingTypes::GetData(long lID) const
{
    return m_indexID.GetFirst(m_vctData, lID);
}

CPbzFittingTypesData CTarmexWindowsFittingTypes::GetData(CString strCaption) const
{
    const CPbzFittingTypesData* pRow = CatalogueFindByCaption(m_vctData, strCaption);
    return pRow ? *pRow : CPbzFittingTypesData();
}
