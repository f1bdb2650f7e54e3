/*
 * Loads the door fitting types once, on construction, into a row list with two indexes, by ID and
 * by text number, and answers lookups from them. A number goes through its index; a caption is
 * matched against the rows themselves. The flag queries and GetID read one column of the record
 * found, so an unknown key yields that column of a default record.
 */
#include "catalogue/TarmexDoorFittingTypes.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/TarmexDoorFittingTypesSet.h"

const wchar_t* const CTarmexDoorFittingTypes::s_pszCatchSource = L".\\TarmexDoorFittingTypes.cpp";

CTarmexDoorFittingTypes::CTarmexDoorFittingTypes()
{
    ReadData();
}

void CTarmexDoorFittingTypes::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CTarmexDoorFittingTypesSet>([&](const CTarmexDoorFittingTypesData& row) {
            // Both indexes store the row's position, so they are filled before the row is added:
            // with 3 rows held, size() is 3, which is where the new row lands.
            m_indexID.Add(row.GetFittingTypeID(), m_vctData.size());
            m_indexTextNumber.Add(row.GetTextNumber(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTarmexDoorFittingTypesData CTarmexDoorFittingTypes::GetData(long lFittingTypeID) const
{
    return m_indexID.GetFirst(m_vctData, lFittingTypeID);
}

CTarmexDoorFittingTypesData CTarmexDoorFittingTypes::GetData(CString strCaption) const
{
    const CTarmexDoorFittingTypesData* pRow = CatalogueFindByCaption(m_vctData, strCaption);
    return pRow ? *pRow : CTarmexDoorFittingTypesData();
}

long CTarmexDoorFittingTypes::GetID(long lTextNumber) const
{
    return m_indexTextNumber.GetFirst(m_vctData, lTextNumber).GetFittingTypeID();
}

bool CTarmexDoorFittingTypes::GetInstallTypeFromFittingType(long lFittingTypeID) const
{
    return GetData(lFittingTypeID).GetInstallTypeFromFittingType();
}

bool CTarmexDoorFittingTypes::GetInstallTypeFromFittingType(CString strCaption) const
{
    return GetData(std::move(strCaption)).GetInstallTypeFromFittingType();
}
