/*
 * Keeps the table as number pairs with an index by fitting type, filled once on construction, and
 * answers a query by collecting the type's pairs and dropping repeats.
 */
#include "catalogue/TarmexInstallTypes.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/TarmexInstTypesSet.h"

const wchar_t* const CTarmexInstallTypes::s_pszCatchSource = L".\\TarmexInstallTypes.cpp";

CTarmexInstallTypes::CTarmexInstallTypes()
{
    ReadData();
}

void CTarmexInstallTypes::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CTarmexInstTypesSet>([&](const CTarmexInstTypesData& row) {
            if (row.GetInstallTypeTextNumber() <= 0)
                return; // names no installation type
            // Indexed before it is added, so size() is the pair's own position. A skipped row
            // takes no position: when the second of three rows is dropped, the third is indexed as
            // 1.
            m_indexFittingType.Add(row.GetFittingTypeID(), m_vctData.size());
            m_vctData.Add({row.GetFittingTypeID(), row.GetInstallTypeTextNumber()});
        });
    });
}

CTVector<long> CTarmexInstallTypes::GetInstallTypes(long lFittingTypeID) const
{
    return EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CTVector<long> vctNumbers;
        for (size_t nRow : m_indexFittingType.GetRows(lFittingTypeID))
            vctNumbers.Add(m_vctData[nRow].second);
        return CatalogueDistinct(vctNumbers);
    });
}
