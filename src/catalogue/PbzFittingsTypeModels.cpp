/*
 * Links models and window fitting types in both directions: one shared row vector, filled during
 * construction, with an index of row numbers for each side.
 */
#include "catalogue/PbzFittingsTypeModels.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzFittingsTypeModelsSet.h"
#include "catalogue/TarmexWindowsFittingTypes.h"

const wchar_t* const CPbzFittingsTypeModels::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittingsTypeModels::CPbzFittingsTypeModels()
{
    ReadData();
}

void CPbzFittingsTypeModels::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingsTypeModelsSet>([&](const CPbzFittingsTypeModelsData& row) {
            // The size is read before the append, so it is the number of the row being added; the
            // append has to stay last.
            m_indexModelID.Add(row.GetFittingModelID(), m_vctData.size());
            m_indexFittingTypeID.Add(row.GetFittingTypeID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTVector<CPbzFittingsTypeModelsData> CPbzFittingsTypeModels::GetData(long lFittingTypeID) const
{
    return m_indexFittingTypeID.GetAll(m_vctData, lFittingTypeID);
}

CTVector<CPbzFittingsTypeModelsData> CPbzFittingsTypeModels::GetData(CString strCaption) const
{
    // The fitting-types cache turns the caption into an ID and the overload by ID does the search,
    // so both give the same rows for one type.
    return GetData(CTarmexWindowsFittingTypes::GetObjectW()->GetData(strCaption).GetID());
}

long CPbzFittingsTypeModels::GetFittingTypeID(long lModelID) const
{
    return m_indexModelID.GetFirst(m_vctData, lModelID).GetFittingTypeID();
}
