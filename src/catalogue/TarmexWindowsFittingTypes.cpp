#include "catalogue/TarmexWindowsFittingTypes.h"

#include "catalogue/PbzFittingTypesSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingTypes.cpp";

CTarmexWindowsFittingTypes* CTarmexWindowsFittingTypes::s_pObject = nullptr;

CTarmexWindowsFittingTypes::CTarmexWindowsFittingTypes()
{
    ReadData();
}

CTarmexWindowsFittingTypes::~CTarmexWindowsFittingTypes()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CTarmexWindowsFittingTypes* CTarmexWindowsFittingTypes::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CTarmexWindowsFittingTypes(); });
}

void CTarmexWindowsFittingTypes::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

void CTarmexWindowsFittingTypes::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingTypesSet>([&](const CPbzFittingTypesData& row) {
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
