#include "catalogue/PbzWorkingsTypes.h"

#include "catalogue/PbzWorkingsTypesSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzWorkingsTypes* CPbzWorkingsTypes::s_pObject = nullptr;

CPbzWorkingsTypes::CPbzWorkingsTypes()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzWorkingsTypesSet>([&](const CPbzWorkingsTypesData& row) {
            m_indexID.Add(row.GetID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CPbzWorkingsTypes::~CPbzWorkingsTypes()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzWorkingsTypes* CPbzWorkingsTypes::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzWorkingsTypes(); });
}

void CPbzWorkingsTypes::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

CPbzWorkingsTypesData CPbzWorkingsTypes::GetData(long lID) const
{
    return m_indexID.GetFirst(m_vctData, lID);
}

CPbzWorkingsTypesData CPbzWorkingsTypes::GetData(CString strCaption) const
{
    const CPbzWorkingsTypesData* pRow = CatalogueFindByCaption(m_vctData, strCaption);
    return pRow ? *pRow : CPbzWorkingsTypesData();
}
