#pragma once

// CPbzWorkArticleData: one door-fitting rule row in the one form that serves all thirty-six work types:
// the union of the columns of the work-type tables, plus the bookkeeping of the rules editor and the
// save. The same record is the search key of a fitting working (SetSearchData), each hit the rule
// search answers, what the work-article cache keeps, and what the readers and the writer of the
// work-type tables convert to and from the tables' rows. A value: copy it freely.
//
// The text number 30404 stands for "any", 30406 for "yes", 30407 for "no". In a rule row a selector
// holding 30404 fits every value; in a search key 30404 fits only a rule's 30404. A selector that a
// work type's table lacks reads as its cleared value.

#include "afx/String.h"
#include "eav/EavObject.h"

#include <utility>
#include <variant>
#include <vector>

class CPbzWorkPiece;
class CPbzWorking;
class CTarmexWorkingHelper;
template <class TRecord>
class CDbiTableSet;

// The work types whose rules lie in one table (record CPbzWorkType<n>Data, recordset
// CPbzWorkType<n>Set = CDbiTableSet of the record) ...
#define PBZ_SINGLE_WORK_TYPES(X) \
    X(2) X(3) X(7) X(8) X(12) X(13) X(14) X(15) X(17) X(19) X(20) X(22) X(23) X(24) X(25) X(26) X(49) \
    X(50) X(51) X(52) X(53) X(56) X(75) X(84) X(100) X(306)
// ... and those split into an A and a B table (joined record CPbzWorkType<n>Data, joined recordset
// class CPbzWorkType<n>Set).
#define PBZ_SPLIT_WORK_TYPES(X) X(1) X(4) X(5) X(6) X(9) X(10) X(11) X(16) X(18) X(21)

#define PBZ_WORK_ARTICLE_DECLARE_RECORD_(N) class CPbzWorkType##N##Data;
#define PBZ_WORK_ARTICLE_DECLARE_SPLIT_SET_(N) class CPbzWorkType##N##Set;
PBZ_SINGLE_WORK_TYPES(PBZ_WORK_ARTICLE_DECLARE_RECORD_)
PBZ_SPLIT_WORK_TYPES(PBZ_WORK_ARTICLE_DECLARE_RECORD_)
PBZ_SPLIT_WORK_TYPES(PBZ_WORK_ARTICLE_DECLARE_SPLIT_SET_)

// The 54 members, in declaration order, declared once:
//   MEMBER(kind, name, cleared value, compared by operator==, copied by the whole-record copy)
// Kinds: Long (long m_l<name>), Double (double m_d<name>), Text (CString m_str<name>), TextByValue (the
// same, its setter takes the text by value), Bool (bool m_b<name>, setter by value), State (EEntryState
// m_e<name>). The copy constructor and assignment copy all of them.
#define PBZ_WORK_ARTICLE_MEMBERS(MEMBER)                                          \
    MEMBER(Long, LfdNr, 0, false, false)                                          \
    MEMBER(Long, CurrentNumber, 0, false, true)                                   \
    MEMBER(State, State, eUnchanged, false, true)                                 \
    MEMBER(Text, Article, L"", true, true)                                        \
    MEMBER(Long, BottomRailDoor, 30404, true, true)                               \
    MEMBER(Bool, Visible, false, false, false)                                    \
    MEMBER(Long, System, 0, true, true)                                           \
    MEMBER(Long, FittingTypeTextNo, 0, true, true)                                \
    MEMBER(Long, FittingSubTypeTextNo, 0, true, true)                             \
    MEMBER(Long, WorkNumber, 0, true, true)                                       \
    MEMBER(Long, DoorMiddleCut, 30404, true, true)                                \
    MEMBER(Long, LockType, 0, true, true)                                         \
    MEMBER(Long, PBZUseCaseID, 0, true, true)                                     \
    MEMBER(Long, Profil_PBZ, 30404, true, true)                                   \
    MEMBER(Text, Lock, L"30404", true, true)                                      \
    MEMBER(Long, TextNumber, 0, true, false)                                      \
    MEMBER(Long, WorkTypeID, 0, true, true)                                       \
    MEMBER(Long, OpeningDirection, 0, true, true)                                 \
    MEMBER(Text, Profile, L"30404", true, true)                                   \
    MEMBER(Text, RebateProfile, L"30404", true, false)                            \
    MEMBER(Long, I_Side, 30404, true, true)                                       \
    MEMBER(Long, ProfileFaceFitted, 30404, true, true)                            \
    MEMBER(Long, PanelVent, 30404, true, true)                                    \
    MEMBER(Long, HDProfile, 30404, true, true)                                    \
    MEMBER(Long, InstallationType, 0, true, true)                                 \
    MEMBER(Long, Position, 0, true, true)                                         \
    MEMBER(Long, DoorRail, 30404, true, true)                                     \
    MEMBER(Long, DoubleVentDoor, 30404, true, true)                               \
    MEMBER(Double, EDoorOpenerOffset, 0.0, true, true)                            \
    MEMBER(Double, LeverDoorHandleOutsideOffset, 0.0, true, true)                 \
    MEMBER(Double, LockingPlateOffset, 0.0, true, true)                           \
    MEMBER(Double, TurningHandleOffset, 0.0, true, true)                          \
    MEMBER(Double, LockBoltDistance, 0.0, true, true)                             \
    MEMBER(Double, LockHandleHeight, 0.0, true, true)                             \
    MEMBER(Double, HandleOffsetYPassiveLeaf, 0.0, true, true)                     \
    MEMBER(Double, XCylinderOffset, 0.0, true, true)                              \
    MEMBER(Double, YCylinderOffset, 0.0, true, true)                              \
    MEMBER(Double, BoltOffset, 0.0, true, true)                                   \
    MEMBER(Long, Macro, 0, true, true)                                            \
    MEMBER(Long, TableNumber, 0, true, true)                                      \
    MEMBER(Text, ReferencPoint, L"0", true, true)                                 \
    MEMBER(TextByValue, Mass1, L"0", true, true)                                  \
    MEMBER(Text, Mass2, L"0", true, true)                                         \
    MEMBER(Text, Mass3, L"0", true, true)                                         \
    MEMBER(Text, Mass4, L"0", true, true)                                         \
    MEMBER(Text, Mass5, L"0", true, true)                                         \
    MEMBER(Text, Mass6, L"0", true, true)                                         \
    MEMBER(Text, Mass7, L"0", true, true)                                         \
    MEMBER(Text, Mass8, L"0", true, true)                                         \
    MEMBER(Text, Mass9, L"0", true, true)                                         \
    MEMBER(Text, Mass10, L"0", true, true)                                        \
    MEMBER(Text, Mass11, L"0", true, true)                                        \
    MEMBER(Text, Mass12, L"0", true, true)                                        \
    MEMBER(Text, Distance, L"0", true, true)

#define PBZ_WORK_ARTICLE_CAT_(a, b) PBZ_WORK_ARTICLE_CAT2_(a, b)
#define PBZ_WORK_ARTICLE_CAT2_(a, b) a##b
#define PBZ_WORK_ARTICLE_PREFIX_Long m_l
#define PBZ_WORK_ARTICLE_PREFIX_Double m_d
#define PBZ_WORK_ARTICLE_PREFIX_Text m_str
#define PBZ_WORK_ARTICLE_PREFIX_TextByValue m_str
#define PBZ_WORK_ARTICLE_PREFIX_Bool m_b
#define PBZ_WORK_ARTICLE_PREFIX_State m_e
// The data member of an entry: m_lLfdNr, m_strArticle, ...
#define PBZ_WORK_ARTICLE_MEMBER_(Kind, Name) PBZ_WORK_ARTICLE_CAT_(PBZ_WORK_ARTICLE_PREFIX_##Kind, Name)

class CPbzWorkArticleData : public CEavObject
{
public:
    // The edit state of a row, set by the rules editor and read by the save.
    enum EEntryState
    {
        eUnchanged = 0,
        eNew = 1,
        eDeleted = 2,
        eModified = 3,
    };

    // A member that the conversions to and from the work-type rows may carry, by its name.
    using TextMember = CString CPbzWorkArticleData::*;
    using LongMember = long CPbzWorkArticleData::*;
    using DoubleMember = double CPbzWorkArticleData::*;
    struct SMember
    {
        const wchar_t* pszName; // "LfdNr", "Article", ...
        std::variant<TextMember, LongMember, DoubleMember> pMember;
    };

    // Every member at its cleared value.
    CPbzWorkArticleData() { Clear(); }
    CPbzWorkArticleData(const CPbzWorkArticleData&) = default;
    CPbzWorkArticleData& operator=(const CPbzWorkArticleData&) = default;
    ~CPbzWorkArticleData() override;

    // True when every member but LfdNr, CurrentNumber, State and Visible is equal: texts exactly and
    // case-sensitively, doubles exactly (a NaN equals nothing). Stops at the first difference.
    bool operator==(const CPbzWorkArticleData& other) const;

    // Every member to its cleared value: the door and profile selectors 30404 ("any"), Lock, Profile
    // and RebateProfile "30404", the reference point and the formulas "0", Article empty, the rest 0.
    void Clear();

    // The whole-record copy: every member of other into this record, except LfdNr, Visible, TextNumber
    // and RebateProfile, which keep their values. GetData is the same copy in the other direction.
    void SetData(const CPbzWorkArticleData& other);
    void GetData(CPbzWorkArticleData& other) const;

    // The conversions of each work type, three per work type: SetData fills this record from a row
    // record (WorkTypeID, the fitting-type text numbers and the columns the table carries; nothing
    // else changes); GetData writes the carried members into a row record, or into the current row
    // (m_data) of the work type's recordset without moving, opening or updating it. The caller brackets
    // the recordset form with Edit or AddNew and Update.
#define PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS_(N)                   \
    void SetData(const CPbzWorkType##N##Data& row);               \
    void GetData(CPbzWorkType##N##Data& row) const;               \
    void GetData(CDbiTableSet<CPbzWorkType##N##Data>& set) const;
#define PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS_(N)      \
    void SetData(const CPbzWorkType##N##Data& row); \
    void GetData(CPbzWorkType##N##Data& row) const; \
    void GetData(CPbzWorkType##N##Set& set) const;
    PBZ_SINGLE_WORK_TYPES(PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS_)
    PBZ_SPLIT_WORK_TYPES(PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS_)
#undef PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS_
#undef PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS_

    // Fills this record as the search key of a fitting working: the working type, the fitting part's
    // article, the bar's system (its base system on the working's retry), use case, profile and door
    // attributes, the leaf's lock and opening direction, Position 30351; then, when pHelper is given,
    // its SetWorkArticleSearchInfo with this record, whose changes win. Writes only these members, so
    // the record is expected to be freshly cleared.
    // A null bar or working, or a working without a fitting part or a fitting part without a leaf,
    // throws CEavException naming the bar and the working type.
    void SetSearchData(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTarmexWorkingHelper* pHelper);

    // The members of type text, long and double by name, in declaration order (State and Visible,
    // which no table holds, are not among them).
    static const std::vector<SMember>& GetMembers();

    // Accessors: GetX answers a copy, SetX assigns; neither checks or converts anything.
#define PBZ_WORK_ARTICLE_ACCESSORS_(Kind, Name, Cleared, bCompared, bCopied) \
    PBZ_WORK_ARTICLE_ACCESSORS_##Kind##_(Name)
#define PBZ_WORK_ARTICLE_ACCESSORS_Long_(Name) \
    long Get##Name() const { return m_l##Name; } \
    void Set##Name(const long& lValue) { m_l##Name = lValue; }
#define PBZ_WORK_ARTICLE_ACCESSORS_Double_(Name) \
    double Get##Name() const { return m_d##Name; } \
    void Set##Name(const double& dValue) { m_d##Name = dValue; }
#define PBZ_WORK_ARTICLE_ACCESSORS_Text_(Name) \
    CString Get##Name() const { return m_str##Name; } \
    void Set##Name(const CString& strValue) { m_str##Name = strValue; }
#define PBZ_WORK_ARTICLE_ACCESSORS_TextByValue_(Name) \
    CString Get##Name() const { return m_str##Name; } \
    void Set##Name(CString strValue) { m_str##Name = std::move(strValue); }
#define PBZ_WORK_ARTICLE_ACCESSORS_Bool_(Name) \
    bool Get##Name() const { return m_b##Name; } \
    void Set##Name(bool bValue) { m_b##Name = bValue; }
#define PBZ_WORK_ARTICLE_ACCESSORS_State_(Name) \
    EEntryState Get##Name() const { return m_e##Name; } \
    void Set##Name(const EEntryState& eValue) { m_e##Name = eValue; }
    PBZ_WORK_ARTICLE_MEMBERS(PBZ_WORK_ARTICLE_ACCESSORS_)

private:
#define PBZ_WORK_ARTICLE_TYPE_Long long
#define PBZ_WORK_ARTICLE_TYPE_Double double
#define PBZ_WORK_ARTICLE_TYPE_Text CString
#define PBZ_WORK_ARTICLE_TYPE_TextByValue CString
#define PBZ_WORK_ARTICLE_TYPE_Bool bool
#define PBZ_WORK_ARTICLE_TYPE_State EEntryState
#define PBZ_WORK_ARTICLE_DATA_(Kind, Name, Cleared, bCompared, bCopied) \
    PBZ_WORK_ARTICLE_TYPE_##Kind PBZ_WORK_ARTICLE_MEMBER_(Kind, Name){};
    PBZ_WORK_ARTICLE_MEMBERS(PBZ_WORK_ARTICLE_DATA_)
};
