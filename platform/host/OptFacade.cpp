#include "host/OptFacade.h"

bool IOptFacade::GetOptArticleByOptimNr(long lOptimNr, CString& strArticle) const
{
    auto it = m_mapArticles.find(lOptimNr);
    if (it == m_mapArticles.end())
        return false;
    strArticle = it->second;
    return true;
}
