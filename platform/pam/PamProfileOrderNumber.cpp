/*
 * Answers questions about an article from its profile in CPamCacheManager. Order number and
 * components share one lookup, which tries the article itself and then the base it was split from.
 * Nothing is stored here, so each answer follows the current profiles.
 */
#include "pam/PamProfileOrderNumber.h"

#include "pam/PamCacheManager.h"

// The profile of an article, looking through split articles to the profile they were cut from.
static const CPamProfile* FindProfileOrSplitBase(const CString& strArticle)
{
    CPamCacheManager* pCache = CPamCacheManager::GetObjectW();
    if (const CPamProfile* pProfile = pCache->FindProfile(strArticle))
        return pProfile;
    CString strBase = strArticle;
    CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strBase);
    // An unchanged article means no base was found, and a second search would miss again.
    return strBase == strArticle ? nullptr : pCache->FindProfile(strBase);
}

bool CPamProfileOrderNumber::GetWVArtNr(const CString& strArticle, CString& strOut)
{
    const CPamProfile* pProfile = FindProfileOrSplitBase(strArticle);
    // An empty order number counts as none, so strOut is written only on success.
    if (!pProfile || pProfile->GetWVArticle().IsEmpty())
        return false;
    strOut = pProfile->GetWVArticle();
    return true;
}

void CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(CString& strArticle)
{
    // Goes one step only: a base that is itself a split article is not cut down further.
    if (const CString* pBase = CPamCacheManager::GetObjectW()->FindSplitBase(strArticle))
        strArticle = *pBase;
}

CTVector<std::pair<CString, long>> CPamProfileOrderNumber::GetComponentsOfProfile(const CString& strArticle,
                                                                                  long lUseCase)
{
    CTVector<std::pair<CString, long>> vctResult;
    if (const CPamProfile* pProfile = FindProfileOrSplitBase(strArticle)) {
        for (const auto& component : pProfile->GetComponents()) {
            if (component.second == lUseCase)
                vctResult.push_back(component);
        }
    }
    return vctResult;
}
