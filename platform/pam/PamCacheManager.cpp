#include "pam/PamCacheManager.h"

CPamCacheManager* CPamCacheManager::GetObjectW()
{
    static CPamCacheManager s_Object;
    return &s_Object;
}

long CPamCacheManager::GetProfileType(const CString& strArticle) const
{
    const CPamProfile* pProfile = FindProfile(strArticle);
    return pProfile ? pProfile->GetProfileType() : -1;
}

const CPamProfile* CPamCacheManager::FindProfile(const CString& strArticle) const
{
    auto it = m_mapProfiles.find(strArticle);
    return it == m_mapProfiles.end() ? nullptr : &it->second;
}

void CPamCacheManager::AddProfile(const CPamProfile& profile)
{
    m_mapProfiles.insert_or_assign(profile.GetArticle(), profile);
}
