/*
 * Loads the working type rows once and returns those of a fitting type through an index of row
 * positions.
 */
#include "catalogue/PbzFittingWorkingTypes.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzFittingWorkingTypesSet.h"

const wchar_t* const CPbzFittingWorkingTypes::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittingWorkingTypes::CPbzFittingWorkingTypes()
{
    ReadData();
}

void CPbzFittingWorkingTypes::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingWorkingTypesSet>([&](const CPbzFittingWorkingTypesData& row) {
            // Must run before the append: with two rows stored, size 2 is the position the third
            // row takes.
            m_indexFittingTypeID.Add(row.GetFittingTypeID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTVector<CPbzFittingWorkingTypesData> CPbzFittingWorkingTypes::GetData(long lFittingTypeID) const
{
    return m_indexFittingTypeID.GetAll(m_vctData, lFittingTypeID);
}
