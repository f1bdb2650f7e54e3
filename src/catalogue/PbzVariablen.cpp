#include "catalogue/PbzVariablen.h"

#include "catalogue/PbzVariablenSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzVariablen* CPbzVariablen::s_pObject = nullptr;

CPbzVariablen::CPbzVariablen()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzVariablenSet>([&](const CPbzVariablenData& row) { m_vctData.Add(row); });
    });
}

CPbzVariablen::~CPbzVariablen()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzVariablen* CPbzVariablen::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzVariablen(); });
}

void CPbzVariablen::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}
