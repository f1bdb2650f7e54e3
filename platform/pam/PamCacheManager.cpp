/*
 * Answers profile lookups by exact article from one shared map. A second map leads from split
 * article to base article; FindSplitBase fills it on the first question after a change. AddProfile
 * and Reset therefore only have to drop the built flag.
 */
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

const CString* CPamCacheManager::FindSplitBase(const CString& strArticle) const
{
    if (!m_bSplitBasesBuilt) {
        m_mapSplitBases.clear();
        for (const auto& [strBase, profile] : m_mapProfiles) {
            // try_emplace keeps the first entry: if profiles "A" and "B" both list "X", the walk
            // in key order leaves "X" pointing to "A".
            for (const CString& strSplit : profile.GetSplitArticles())
                m_mapSplitBases.try_emplace(strSplit, strBase);
        }
        m_bSplitBasesBuilt = true;
    }
    auto it = m_mapSplitBases.find(strArticle);
    return it == m_mapSplitBases.end() ? nullptr : &it->second;
}

void CPamCacheManager::AddProfile(const CPamProfile& profile)
{
    m_mapProfiles.insert_or_assign(profile.GetArticle(), profile);
    m_bSplitBasesBuilt = false;
}

void CPamCacheManager::Reset()
{
    m_mapProfiles.clear();
    m_mapSplitBases.clear();
    m_bSplitBasesBuilt = false;
}
