/*
 * Keeps the clamping positions of the table in two maps, one by article and one by profile type,
 * and answers lookups from them. The constructor fills both maps in one pass. Find then picks the
 * entry for an article, and the two getters each take one half of its pair. GetObjectW must come
 * before a use of s_pObject, and DeleteObject ends the life of the instance and of the pointers
 * handed out.
 */
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"

#include "eav/CatchChain.h"
#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionSet.h"
#include "pam/PamCacheManager.h"
#include "pam/PamProfileOrderNumber.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixingPosition\\TarmexProfilesFixingPosition.cpp";

CTarmexProfilesFixingPosition* CTarmexProfilesFixingPosition::s_pObject = nullptr;

CTarmexProfilesFixingPosition::CTarmexProfilesFixingPosition()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexProfileTypeFixingPositionSet set;
        for (set.Open(); !set.IsEOF(); set.MoveNext()) {
            const CTarmexProfileTypeFixingPositionData& row = set.m_data;
            // The pair has no named parts: first is the master position and second the help
            // position, which the getters rely on.
            const CPositions positions(row.GetMasterPosition(), row.GetHelpPosition());
            if (row.GetArticle() != L"standard")
                m_mapArticles.insert_or_assign(row.GetArticle(), positions);
            else
                m_mapTypes.insert_or_assign(row.GetProfileTypeID(), positions);
        }
        set.Close();
    });
}

CTarmexProfilesFixingPosition::~CTarmexProfilesFixingPosition()
{
    // Copies are allowed, so only the destruction of the instance itself may clear the pointer.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CTarmexProfilesFixingPosition* CTarmexProfilesFixingPosition::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // The pointer is set only after the constructor has finished, so a failed read leaves it
        // null.
        if (!s_pObject)
            s_pObject = new CTarmexProfilesFixingPosition();
        return s_pObject;
    });
}

void CTarmexProfilesFixingPosition::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        delete s_pObject; // the destructor clears s_pObject
        s_pObject = nullptr;
    });
}

const CTarmexProfilesFixingPosition::CPositions* CTarmexProfilesFixingPosition::Find(const CString& strArticle) const
{
    // A copy, because the split-article call changes its argument in place.
    CString strLookup(strArticle);
    const CPamCacheManager* pProfiles = CPamCacheManager::GetObjectW();
    long lProfileType = pProfiles->GetProfileType(strLookup);
    if (lProfileType == -1) {
        // A piece cut from a longer profile carries a split article that the master does not know;
        // the rows are kept for the article it was split from.
        CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strLookup);
        lProfileType = pProfiles->GetProfileType(strLookup);
    }
    // With an article row (2, 1) and a type row (0, 3), the article's master position is 2.
    const auto itArticle = m_mapArticles.find(strLookup);
    if (itArticle != m_mapArticles.end())
        return &itArticle->second;
    const auto itType = m_mapTypes.find(lProfileType);
    if (itType != m_mapTypes.end())
        return &itType->second;
    return nullptr;
}

PBZ::EPrRotation CTarmexProfilesFixingPosition::GetMasterFixingPosition(const CString& strArticle) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPositions* pPositions = Find(strArticle);
        return static_cast<PBZ::EPrRotation>(pPositions ? pPositions->first : -1L);
    });
}

PBZ::EPrRotation CTarmexProfilesFixingPosition::GetHelpFixingPosition(const CString& strArticle) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPositions* pPositions = Find(strArticle);
        return static_cast<PBZ::EPrRotation>(pPositions ? pPositions->second : -1L);
    });
}
