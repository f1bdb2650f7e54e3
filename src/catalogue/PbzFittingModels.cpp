#include "catalogue/PbzFittingModels.h"

#include "catalogue/PbzFittingModelsSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittingModels* CPbzFittingModels::s_pObject = nullptr;

CPbzFittingModels::CPbzFittingModels()
{
    ReadData();
}

CPbzFittingModels::~CPbzFittingModels()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzFittingModels* CPbzFittingModels::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzFittingModels(); });
}

void CPbzFittingModels::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

void CPbzFittingModels::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingModelsSet>([&](const CPbzFittingModelsData& row) {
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
