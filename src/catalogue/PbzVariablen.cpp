#include "catalogue/PbzVariablen.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzVariablenSet.h"

const wchar_t* const CPbzVariablen::s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzVariablen::CPbzVariablen()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzVariablenSet>([&](const CPbzVariablenData& row) { m_vctData.Add(row); });
    });
}
