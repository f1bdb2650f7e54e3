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
    const std::map<CString, CPamProfile>& GetProfiles() const { return m_mapProfiles; }

    // Adds or replaces the profile of its article.
    void AddProfile(const CPamProfile& profile);
    void Reset() { m_mapProfiles.clear(); }

    CPamCacheManager(const CPamCacheManager&) = delete;
    CPamCacheManager& operator=(const CPamCacheManager&) = delete;

private:
    CPamCacheManager() = default;
    std::map<CString, CPamProfile> m_mapProfiles;
};
