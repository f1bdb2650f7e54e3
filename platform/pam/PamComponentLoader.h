#pragma once

// The component loader of the host's profile master: the named measure lists of any article (profiles
// and fitting articles alike) and master-data profiles by article.

#include "eav/AttrList.h"
#include "pam/PamProfile.h"

#include <map>

class CPamComponentLoader
{
public:
    static CPamComponentLoader* GetObjectW();

    // All named measures of the article: the profile's measures for a profile (a split article gives
    // those of its base profile), the article's own list for a fitting article, an empty list for an
    // unknown or empty article. Answers are cached per article until Reset. The reference stays valid
    // until Reset or SetArticleMeasures: every working of a bar asks, and most only read a few measures.
    const CEavAttrList& GetAllMeasureLists(const CString& strArticle);
    // A new copy of the article's master-data profile, which the caller deletes; an unknown article
    // gives a profile with that article, type -1 and no sides or measures. dLength and lUseCase are the
    // host's selectors and do not change the answer here.
    CPamProfile* CreateProfile(const CString& strArticle, double dLength, long lUseCase) const;

    // Adds or replaces the measure list of a fitting article (one that is no profile).
    void SetArticleMeasures(const CString& strArticle, const CEavAttrList& measures);
    // Forgets the fitting articles and the cache.
    void Reset();

    CPamComponentLoader(const CPamComponentLoader&) = delete;
    CPamComponentLoader& operator=(const CPamComponentLoader&) = delete;

private:
    CPamComponentLoader() = default;
    std::map<CString, CEavAttrList> m_mapArticleMeasures; // fitting articles
    std::map<CString, CEavAttrList> m_mapCache;           // answers given so far
};
