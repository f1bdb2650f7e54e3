/*
 * Resolves an article to its measure list and remembers the answer, or builds a profile copy for
 * the caller. Profiles come from CPamCacheManager, while lists of other articles are held here.
 * Setting such a list empties the remembered answers, so an earlier empty answer cannot hide it.
 */
#include "pam/PamComponentLoader.h"

#include "pam/PamCacheManager.h"
#include "pam/PamProfileOrderNumber.h"

CPamComponentLoader* CPamComponentLoader::GetObjectW()
{
    static CPamComponentLoader s_Object;
    return &s_Object;
}

const CEavAttrList& CPamComponentLoader::GetAllMeasureLists(const CString& strArticle)
{
    auto itCached = m_mapCache.find(strArticle);
    if (itCached != m_mapCache.end())
        return itCached->second;

    CEavAttrList measures;
    CPamCacheManager* pCache = CPamCacheManager::GetObjectW();
    CString strBase = strArticle;
    CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strBase);
    // The order decides: an article's own profile comes before its split base, and both come
    // before a list from SetArticleMeasures. With no match the empty list is cached too.
    if (const CPamProfile* pProfile = pCache->FindProfile(strArticle))
        measures = pProfile->GetMeasures();
    else if (const CPamProfile* pBase = pCache->FindProfile(strBase))
        measures = pBase->GetMeasures();
    else if (auto it = m_mapArticleMeasures.find(strArticle); it != m_mapArticleMeasures.end())
        measures = it->second;
    // Adding to a std::map moves no existing entry, so references handed out earlier survive
    // further calls.
    return m_mapCache.insert_or_assign(strArticle, std::move(measures)).first->second;
}

CPamProfile* CPamComponentLoader::CreateProfile(const CString& strArticle, double /*dLength*/,
                                                long /*lUseCase*/) const
{
    if (const CPamProfile* pProfile = CPamCacheManager::GetObjectW()->FindProfile(strArticle))
        return new CPamProfile(*pProfile);
    return new CPamProfile(strArticle);
}

void CPamComponentLoader::SetArticleMeasures(const CString& strArticle, const CEavAttrList& measures)
{
    m_mapArticleMeasures.insert_or_assign(strArticle, measures);
    m_mapCache.clear();
}

void CPamComponentLoader::Reset()
{
    m_mapArticleMeasures.clear();
    m_mapCache.clear();
}
