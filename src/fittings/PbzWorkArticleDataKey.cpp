/*
 * Moves selectors between keys and records through one list of carried members, and compares keys
 * through one tuple. The list leaves TextNumber out while the tuple includes it, so a transferred
 * key can still differ from its source. A new selector has to be entered in both.
 */
#include "fittings/PbzWorkArticleDataKey.h"

#include "fittings/PbzWorkArticleData.h"

#include <tuple>

// The members a transfer carries: all but TextNumber.
#define PBZ_WORK_ARTICLE_KEY_CARRIED(X) \
    X(Article) X(System) X(FittingTypeTextNo) X(DoorMiddleCut) X(LockType) X(PBZUseCaseID) X(Profil_PBZ) X(Lock) \
    X(WorkTypeID) X(BottomRailDoor) X(OpeningDirection) X(Profile) X(RebateProfile) X(I_Side)                  \
    X(ProfileFaceFitted) X(PanelVent) X(HDProfile) X(DoorRail) X(DoubleVentDoor) X(Position) X(InstallationType)

void CPbzWorkArticleDataKey::SetData(const CPbzWorkArticleData& row)
{
#define PBZ_KEY_FROM_ROW_(Name) Set##Name(row.Get##Name());
    PBZ_WORK_ARTICLE_KEY_CARRIED(PBZ_KEY_FROM_ROW_)
#undef PBZ_KEY_FROM_ROW_
}

void CPbzWorkArticleDataKey::GetData(CPbzWorkArticleData& row) const
{
#define PBZ_KEY_TO_ROW_(Name) row.Set##Name(Get##Name());
    PBZ_WORK_ARTICLE_KEY_CARRIED(PBZ_KEY_TO_ROW_)
#undef PBZ_KEY_TO_ROW_
}

// Unlike copy assignment, this leaves the target's TextNumber as it was.
void CPbzWorkArticleDataKey::SetData(CPbzWorkArticleDataKey& other)
{
#define PBZ_KEY_FROM_KEY_(Name) Set##Name(other.Get##Name());
    PBZ_WORK_ARTICLE_KEY_CARRIED(PBZ_KEY_FROM_KEY_)
#undef PBZ_KEY_FROM_KEY_
}

void CPbzWorkArticleDataKey::GetData(CPbzWorkArticleDataKey& other) const
{
#define PBZ_KEY_TO_KEY_(Name) other.Set##Name(Get##Name());
    PBZ_WORK_ARTICLE_KEY_CARRIED(PBZ_KEY_TO_KEY_)
#undef PBZ_KEY_TO_KEY_
}

namespace {

// The texts come in as references to the fields because the getters return temporaries, which a
// reference in the tuple would outlive. The tuple must therefore not outlive the key.
auto Tie(const CPbzWorkArticleDataKey& key, const CString& strArticle, const CString& strLock,
         const CString& strProfile, const CString& strRebateProfile)
{
    // Both operators use this order, so keys equivalent to the map are exactly the equal ones.
    // WorkTypeID leads: work type 3 with article "Z" sorts before work type 4 with article "A". A
    // selector missing here would make the cache merge rows that differ in it.
    return std::make_tuple(key.GetWorkTypeID(), std::cref(strArticle), key.GetSystem(), key.GetInstallationType(),
                           key.GetPBZUseCaseID(), key.GetBottomRailDoor(), key.GetFittingTypeTextNo(),
                           key.GetDoorMiddleCut(), key.GetLockType(), key.GetProfil_PBZ(), std::cref(strLock),
                           key.GetTextNumber(), key.GetOpeningDirection(), std::cref(strProfile),
                           std::cref(strRebateProfile), key.GetI_Side(), key.GetProfileFaceFitted(),
                           key.GetPanelVent(), key.GetHDProfile(), key.GetDoorRail(), key.GetDoubleVentDoor(),
                           key.GetPosition());
}

} // namespace

bool CPbzWorkArticleDataKey::operator==(const CPbzWorkArticleDataKey& other) const
{
    return Tie(*this, m_strArticle, m_strLock, m_strProfile, m_strRebateProfile) ==
           Tie(other, other.m_strArticle, other.m_strLock, other.m_strProfile, other.m_strRebateProfile);
}

bool CPbzWorkArticleDataKey::operator<(const CPbzWorkArticleDataKey& other) const
{
    return Tie(*this, m_strArticle, m_strLock, m_strProfile, m_strRebateProfile) <
           Tie(other, other.m_strArticle, other.m_strLock, other.m_strProfile, other.m_strRebateProfile);
}
