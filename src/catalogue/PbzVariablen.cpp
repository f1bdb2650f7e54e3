/*
 * Fills the row vector from the table during construction, one append per row, so the vector keeps
 * the reading order.
 */
#include "catalogue/PbzVariablen.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzVariablenSet.h"

const wchar_t* const CPbzVariablen::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzVariablen::CPbzVariablen()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzVariablenSet>([&](const CPbzVariablenData& row) { m_vctData.Add(row); });
    });
}
