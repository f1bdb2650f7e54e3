#include "catalogue/PbzWindowsUseCases.h"

#include "catalogue/PbzWindowsUseCasesSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzWindowsUseCases* CPbzWindowsUseCases::s_pObject = nullptr;

CPbzWindowsUseCases::CPbzWindowsUseCases()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzWindowsUseCasesSet>([&](const CPbzWindowsUseCasesData& row) { m_vctData.Add(row); });
    });
}

CPbzWindowsUseCases::~CPbzWindowsUseCases()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzWindowsUseCases* CPbzWindowsUseCases::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzWindowsUseCases(); });
}

void CPbzWindowsUseCases::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

long CPbzWindowsUseCases::GetUseCase(const CString& strCaption)
{
    const CPbzWindowsUseCasesData* pRow = CatalogueFindByCaption(GetObjectW()->m_vctData, strCaption);
    return pRow ? pRow->GetID() : 0;
}

CString CPbzWindowsUseCases::GetUseCase(const long& lID)
{
    for (const CPbzWindowsUseCasesData& row : GetObjectW()->m_vctData) {
        if (row.GetID() == lID)
            return DbiGetText(row.GetTextNumber());
    }
    return CString();
}
