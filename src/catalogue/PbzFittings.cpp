/*
 * Loads the fittings table during construction and answers lookups by article or by model through
 * two indexes of row numbers into one shared row vector.
 */
#include "catalogue/PbzFittings.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzFittingsSet.h"

const wchar_t* const CPbzFittings::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzFittings::CPbzFittings()
{
    ReadData();
}

void CPbzFittings::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzFittingsSet>([&](const CPbzFittingsData& row) {
            // Both indexes take the size before the row is appended, which is the position it is
            // about to get: 0 for the first row, 1 for the second. Appending first would shift
            // every entry one too far.
            m_indexArticle.Add(row.GetArticle(), m_vctData.size());
            m_indexModelID.Add(row.GetFittingModelID(), m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTVector<CString> CPbzFittings::GetArticles(long lModelID) const
{
    CTVector<CString> vctArticles;
    const std::vector<size_t>& vctRows = m_indexModelID.GetRows(lModelID);
    vctArticles.reserve(vctRows.size());
    for (size_t nRow : vctRows)
        vctArticles.Add(m_vctData[nRow].GetArticle());
    return vctArticles;
}

CPbzFittingsData CPbzFittings::GetData(CString strArticle) const
{
    return m_indexArticle.GetFirst(m_vctData, strArticle);
}

long CPbzFittings::GetModelID(CString strArticle) const
{
    return m_indexArticle.GetFirst(m_vctData, strArticle).GetFittingModelID();
}
