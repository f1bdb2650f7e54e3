/*
 * Reads the use cases into a vector on construction and translates between ID and caption. Both
 * static lookups go through the shared instance and stop at the first match.
 */
#include "catalogue/PbzWindowsUseCases.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzWindowsUseCasesSet.h"

const wchar_t* const CPbzWindowsUseCases::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzWindowsUseCases::CPbzWindowsUseCases()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzWindowsUseCasesSet>([&](const CPbzWindowsUseCasesData& row) { m_vctData.Add(row); });
    });
}

long CPbzWindowsUseCases::GetUseCase(const CString& strCaption)
{
    const CPbzWindowsUseCasesData* pRow = CatalogueFindByCaption(GetObjectW()->m_vctData, strCaption);
    return pRow ? pRow->GetID() : 0;
}

CString CPbzWindowsUseCases::GetUseCase(const long& lID)
{
    for (const CPbzWindowsUseCasesData& row : GetObjectW()->m_vctData) {
        // Rows store only a text number, so the caption is fetched at call time, and just for the
        // matching row.
        if (row.GetID() == lID)
            return DbiGetText(row.GetTextNumber());
    }
    return CString();
}
