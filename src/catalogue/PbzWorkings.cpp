#include "catalogue/PbzWorkings.h"

#include "catalogue/PbzWorkingsSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzWorkings* CPbzWorkings::s_pObject = nullptr;

CPbzWorkings::CPbzWorkings()
{
    ReadData();
}

CPbzWorkings::~CPbzWorkings()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzWorkings* CPbzWorkings::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzWorkings(); });
}

void CPbzWorkings::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

void CPbzWorkings::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzWorkingsSet>([&](const CPbzWorkingsData& row) { m_mapData[row.GetID()].Add(row); });
    });
}

CTVector<CPbzWorkingsData> CPbzWorkings::GetData(long lID)
{
    return m_mapData[lID];
}
