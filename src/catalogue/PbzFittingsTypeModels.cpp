#include "catalogue/PbzFittingsTypeModels.h"

#include "catalogue/PbzFittingsTypeModelsSet.h"
#include "catalogue/TarmexWindowsFittingTypes.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittingsTypeModels* CPbzFittingsTypeModels::s_pObject = nullptr;

CPbzFittingsTypeModels::CPbzFittingsTypeModels()
{
    ReadData();
}

CPbzFittingsTypeModels::~CPbzFittingsTypeModels()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzFittingsTypeModels* CPbzFittingsTypeModels::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzFittingsTypeModels(); });
}

void CPbzFittingsTypeModels::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

void CPbzFittingsTypeModels::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingsTypeModelsSet>([&](const CPbzFittingsTypeModelsData& row) {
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
    return GetData(CTarmexWindowsFittingTypes::GetObjectW()->GetData(strCaption).GetID());
}

long CPbzFittingsTypeModels::GetFittingTypeID(long lModelID) const
{
    return m_indexModelID.GetFirst(m_vctData, lModelID).GetFittingTypeID();
}
