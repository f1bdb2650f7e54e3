/*
 * Loads the model rows once, in the constructor, and answers lookups through two indexes of
 * positions into one row list.
 */
#include "catalogue/PbzFittingModels.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzFittingModelsSet.h"

const wchar_t* const CPbzFittingModels::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittingModels::CPbzFittingModels()
{
    ReadData();
}

void CPbzFittingModels::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingModelsSet>([&](const CPbzFittingModelsData& row) {
            // The size before the append is the position this row will get (0 for the first), so
            // both index entries must precede Add.
            m_indexModelID.Add(row.GetModelID(), m_vctData.size());
            m_indexSubUseCaseID.Add(row.GetSubUseCaseID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CPbzFittingModelsData CPbzFittingModels::GetData(long lModelID) const
{
    return m_indexModelID.GetFirst(m_vctData, lModelID);
}

long CPbzFittingModels::GetModelID(long lSubUseCaseID) const
{
    return m_indexSubUseCaseID.GetFirst(m_vctData, lSubUseCaseID).GetModelID();
}
