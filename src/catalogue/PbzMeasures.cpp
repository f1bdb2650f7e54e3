#include "catalogue/PbzMeasures.h"

#include "catalogue/PbzMeasuresSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzMeasures* CPbzMeasures::s_pObject = nullptr;

CPbzMeasures::CPbzMeasures()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzMeasuresSet>([&](const CPbzMeasuresData& row) { m_mapData[row.GetID()] = row; });
    });
}

CPbzMeasures::~CPbzMeasures()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzMeasures* CPbzMeasures::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzMeasures(); });
}

void CPbzMeasures::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

CPbzMeasuresData CPbzMeasures::GetData(long lID)
{
    return m_mapData[lID];
}
