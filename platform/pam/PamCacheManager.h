#pragma once

// The profile cache of the host's profile master: every profile of the master data by article number.

#include "pam/PamProfile.h"

#include <map>

class CPamCacheManager
{
public:
    static CPamCacheManager* GetObjectW();

    // The profile type number of the article, or -1 when the master data has no such profile. The
    // article is matched exactly; split articles are not cut down here (see CPamProfileOrderNumber).
    long GetProfileType(const CString& strArticle) const;
    // The profile of the article, or null.
    const CPamProfile* FindProfile(const CString& strArticle) const;
    // The article of the profile that lists strArticle among its split articles (the first such
    // profile in article order), or null when none does. An index answers, not a walk over the profiles.
    const CString* FindSplitBase(const CString& strArticle) const;

    // Adds or replaces the profile of its article.
    void AddProfile(const CPamProfile& profile);
    void Reset();

    CPamCacheManager(const CPamCacheManager&) = delete;
    CPamCacheManager& operator=(const CPamCacheManager&) = delete;

private:
    CPamCacheManager() = default;
    std::map<CString, CPamProfile> m_mapProfiles;
    mutable std::map<CString, CString> m_mapSplitBases; // split article -> base article, built on demand
    mutable bool m_bSplitBasesBuilt = false;            // false after every change of the profiles
};
