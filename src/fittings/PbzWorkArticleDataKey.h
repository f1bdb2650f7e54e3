#pragma once

// CPbzWorkArticleDataKey: the half of a cached rule row that a search selects by: the selectors of the
// work-article record. TextNumber takes part in comparison and copying, but no transfer from or to a
// work-article record carries it, so in every key the cache builds it stays 0. A value.

#include "afx/String.h"
#include "eav/EavObject.h"

class CPbzWorkArticleData;

// The members, in declaration order: MEMBER(kind, name); Text is a CString, Long a long.
#define PBZ_WORK_ARTICLE_KEY_MEMBERS(MEMBER) \
    MEMBER(Text, Article)                    \
    MEMBER(Long, System)                     \
    MEMBER(Long, FittingTypeTextNo)          \
    MEMBER(Long, DoorMiddleCut)              \
    MEMBER(Long, LockType)                   \
    MEMBER(Long, PBZUseCaseID)               \
    MEMBER(Long, Profil_PBZ)                 \
    MEMBER(Text, Lock)                       \
    MEMBER(Long, TextNumber)                 \
    MEMBER(Long, WorkTypeID)                 \
    MEMBER(Long, BottomRailDoor)             \
    MEMBER(Long, OpeningDirection)           \
    MEMBER(Text, Profile)                    \
    MEMBER(Text, RebateProfile)              \
    MEMBER(Long, I_Side)                     \
    MEMBER(Long, ProfileFaceFitted)          \
    MEMBER(Long, PanelVent)                  \
    MEMBER(Long, HDProfile)                  \
    MEMBER(Long, DoorRail)                   \
    MEMBER(Long, DoubleVentDoor)             \
    MEMBER(Long, Position)                   \
    MEMBER(Long, InstallationType)

class CPbzWorkArticleDataKey : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzWorkArticleDataKey)
public:
    // Every text empty, every number 0.
    CPbzWorkArticleDataKey() = default;
    CPbzWorkArticleDataKey(const CPbzWorkArticleDataKey& other) = default;
    CPbzWorkArticleDataKey& operator=(const CPbzWorkArticleDataKey& other) = default;
    ~CPbzWorkArticleDataKey() override = default;

    // Every text empty, every number 0.
    void Clear() { *this = CPbzWorkArticleDataKey(); }

    // From and into a work-article record: every member but TextNumber; the record's other members
    // are left alone.
    void SetData(const CPbzWorkArticleData& row);
    void GetData(CPbzWorkArticleData& row) const;
    // From and into another key: every member but TextNumber.
    void SetData(CPbzWorkArticleDataKey& other);
    void GetData(CPbzWorkArticleDataKey& other) const;

    // All 22 members equal (texts exactly).
    bool operator==(const CPbzWorkArticleDataKey& other) const;
    // The first differing member decides, in this order: WorkTypeID, Article, System, InstallationType,
    // PBZUseCaseID, BottomRailDoor, FittingTypeTextNo, DoorMiddleCut, LockType, Profil_PBZ, Lock,
    // TextNumber, OpeningDirection, Profile, RebateProfile, I_Side, ProfileFaceFitted, PanelVent,
    // HDProfile, DoorRail, DoubleVentDoor, Position (texts by character code).
    bool operator<(const CPbzWorkArticleDataKey& other) const;

#define PBZ_WORK_ARTICLE_KEY_ACCESSORS_(Kind, Name) PBZ_WORK_ARTICLE_KEY_ACCESSORS_##Kind##_(Name)
#define PBZ_WORK_ARTICLE_KEY_ACCESSORS_Text_(Name)       \
    CString Get##Name() const { return m_str##Name; }     \
    void Set##Name(const CString& strValue) { m_str##Name = strValue; }
#define PBZ_WORK_ARTICLE_KEY_ACCESSORS_Long_(Name)       \
    long Get##Name() const { return m_l##Name; }          \
    void Set##Name(const long& lValue) { m_l##Name = lValue; }
    PBZ_WORK_ARTICLE_KEY_MEMBERS(PBZ_WORK_ARTICLE_KEY_ACCESSORS_)
#undef PBZ_WORK_ARTICLE_KEY_ACCESSORS_Text_
#undef PBZ_WORK_ARTICLE_KEY_ACCESSORS_Long_
#undef PBZ_WORK_ARTICLE_KEY_ACCESSORS_

private:
#define PBZ_WORK_ARTICLE_KEY_DATA_(Kind, Name) PBZ_WORK_ARTICLE_KEY_DATA_##Kind##_(Name)
#define PBZ_WORK_ARTICLE_KEY_DATA_Text_(Name) CString m_str##Name;
#define PBZ_WORK_ARTICLE_KEY_DATA_Long_(Name) long m_l##Name = 0;
    PBZ_WORK_ARTICLE_KEY_MEMBERS(PBZ_WORK_ARTICLE_KEY_DATA_)
#undef PBZ_WORK_ARTICLE_KEY_DATA_Text_
#undef PBZ_WORK_ARTICLE_KEY_DATA_Long_
#undef PBZ_WORK_ARTICLE_KEY_DATA_
};
