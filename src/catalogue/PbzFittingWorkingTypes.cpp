#include "catalogue/PbzFittingWorkingTypes.h"

#include "catalogue/PbzFittingWorkingTypesSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittingWorkingTypes* CPbzFittingWorkingTypes::s_pObject = nullptr;

CPbzFittingWorkingTypes::CPbzFittingWorkingTypes()
{
    ReadData();
}

CPbzFittingWorkingTypes::~CPbzFittingWorkingTypes()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzFittingWorkingTypes* CPbzFittingWorkingTypes::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzFittingWorkingTypes(); });
}

void CPbzFittingWorkingTypes::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

void CPbzFittingWorkingTypes::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingWorkingTypesSet>([&](const CPbzFittingWorkingTypesData& row) {
            m_indexFittingTypeID.Add(row.GetFittingTypeID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTVector<CPbzFittingWorkingTypesData> CPbzFittingWorkingTypes::GetData(long lFittingTypeID) const
{
    return m_indexFittingTypeID.GetAll(m_vctData, lFittingTypeID);
}
