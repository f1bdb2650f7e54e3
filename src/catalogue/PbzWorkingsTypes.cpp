/*
 * Reads the working types once into a vector plus an ID index. Lookups by ID use the index, those
 * by caption search the rows, and both return copies.
 */
#include "catalogue/PbzWorkingsTypes.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzWorkingsTypesSet.h"

const wchar_t* const CPbzWorkingsTypes::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzWorkingsTypes::CPbzWorkingsTypes()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzWorkingsTypesSet>([&](const CPbzWorkingsTypesData& row) {
            // Must precede the append, since the current size is the new row's position.
            m_indexID.Add(row.GetID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CPbzWorkingsTypesData CPbzWorkingsTypes::GetData(long lID) const
{
    return m_indexID.GetFirst(m_vctData, lID);
}

CPbzWorkingsTypesData CPbzWorkingsTypes::GetData(CString strCaption) const
{
    const CPbzWorkingsTypesData* pRow = CatalogueFindByCaption(m_vctData, strCaption);
    // The null check turns a miss into a default record, so callers test for ID 0.
    return pRow ? *pRow : CPbzWorkingsTypesData();
}
