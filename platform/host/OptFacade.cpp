/*
 * Answers from a map ordered by optimisation number, which is why the numbers found for an article
 * come out ascending without a sort.
 */
#include "host/OptFacade.h"

bool IOptFacade::GetOptArticleByOptimNr(long lOptimNr, CString& strArticle) const
{
    auto it = m_mapArticles.find(lOptimNr);
    if (it == m_mapArticles.end())
        return false;
    strArticle = it->second;
    return true;
}

CTVector<long> IOptFacade::AlternatesByArticleNr(const CString& strArticle) const
{
    CTVector<long> vctNumbers;
    // Articles are not indexed, so each call walks the whole map.
    for (const auto& [lOptimNr, strOptArticle] : m_mapArticles) {
        if (strOptArticle == strArticle)
            vctNumbers.push_back(lOptimNr);
    }
    return vctNumbers;
}
