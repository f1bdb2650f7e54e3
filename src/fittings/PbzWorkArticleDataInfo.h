/*
 * Describes the info's members once, in a list macro, and generates fields, getters and setters
 * from it by expanding the list with a different macro each time. The kind in each entry picks the
 * field type, the name prefix and the way the setter takes its value. The source file expands the
 * same list for the record transfers and the comparison. A new member therefore needs one new line
 * in the list, and a matching getter and setter in the work-article record.
 */
#pragma once

// CPbzWorkArticleDataInfo: the half of a cached rule row that a hit delivers: macro, table number,
// reference point, measure formulas, distance and the ten offsets of the work-article record. A value.

#include "afx/String.h"
#include "eav/EavObject.h"

class CPbzWorkArticleData;

// The members, in declaration order: MEMBER(kind, name, cleared value).
#define PBZ_WORK_ARTICLE_INFO_MEMBERS(MEMBER)      \
    MEMBER(Double, EDoorOpenerOffset, 0.0)         \
    MEMBER(Double, LeverDoorHandleOutsideOffset, 0.0) \
    MEMBER(Double, LockingPlateOffset, 0.0)        \
    MEMBER(Double, TurningHandleOffset, 0.0)       \
    MEMBER(Double, LockBoltDistance, 0.0)          \
    MEMBER(Double, LockHandleHeight, 0.0)          \
    MEMBER(Double, HandleOffsetYPassiveLeaf, 0.0)  \
    MEMBER(Double, XCylinderOffset, 0.0)           \
    MEMBER(Double, YCylinderOffset, 0.0)           \
    MEMBER(Double, BoltOffset, 0.0)                \
    MEMBER(Long, Macro, 0)                         \
    MEMBER(Long, TableNumber, 0)                   \
    MEMBER(Text, ReferencPoint, L"")               \
    MEMBER(TextByValue, Mass1, L"0")               \
    MEMBER(Text, Mass2, L"0")                      \
    MEMBER(Text, Mass3, L"0")                      \
    MEMBER(Text, Mass4, L"0")                      \
    MEMBER(Text, Mass5, L"0")                      \
    MEMBER(Text, Mass6, L"0")                      \
    MEMBER(Text, Mass7, L"0")                      \
    MEMBER(Text, Mass8, L"0")                      \
    MEMBER(Text, Mass9, L"0")                      \
    MEMBER(Text, Mass10, L"0")                     \
    MEMBER(Text, Mass11, L"0")                     \
    MEMBER(Text, Mass12, L"0")                     \
    MEMBER(Text, Distance, L"0")

class CPbzWorkArticleDataInfo : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzWorkArticleDataInfo)
public:
    // As after Clear.
    CPbzWorkArticleDataInfo() = default;
    // Copying is memberwise, which Clear and the info-to-info transfers build on.
    CPbzWorkArticleDataInfo(const CPbzWorkArticleDataInfo& other) = default;
    CPbzWorkArticleDataInfo& operator=(const CPbzWorkArticleDataInfo& other) = default;
    ~CPbzWorkArticleDataInfo() override = default;

    // Macro and TableNumber 0, ReferencPoint empty, Mass1 to Mass12 and Distance "0", the offsets 0.0.
    void Clear() { *this = CPbzWorkArticleDataInfo(); }

    // From and into a work-article record (all 26 members; the record's others are left alone), and
    // from and into another info.
    void SetData(const CPbzWorkArticleData& row);
    void GetData(CPbzWorkArticleData& row) const;
    // Assigns the whole object through operator=, where the record overload goes member by member.
    // The parameter is not const, yet other is only read.
    void SetData(CPbzWorkArticleDataInfo& other) { *this = other; }
    void GetData(CPbzWorkArticleDataInfo& other) const { other = *this; }

    // All 26 members equal: texts exactly, doubles exactly.
    bool operator==(const CPbzWorkArticleDataInfo& other) const;

// Pastes the kind into the name of the macro to call: MEMBER(Long, Macro, 0) reaches the Long
// variant with the name Macro and yields GetMacro and SetMacro on m_lMacro. A new kind needs a
// variant here and another among the field macros below.
#define PBZ_WORK_ARTICLE_INFO_ACCESSORS_(Kind, Name, Cleared) PBZ_WORK_ARTICLE_INFO_ACCESSORS_##Kind##_(Name)
#define PBZ_WORK_ARTICLE_INFO_ACCESSORS_Double_(Name)   \
    double Get##Name() const { return m_d##Name; }       \
    void Set##Name(const double& dValue) { m_d##Name = dValue; }
#define PBZ_WORK_ARTICLE_INFO_ACCESSORS_Long_(Name)     \
    long Get##Name() const { return m_l##Name; }         \
    void Set##Name(const long& lValue) { m_l##Name = lValue; }
// The getter returns a copy, so a caller can't change the field through it and may keep the text
// after the info is gone.
#define PBZ_WORK_ARTICLE_INFO_ACCESSORS_Text_(Name)     \
    CString Get##Name() const { return m_str##Name; }    \
    void Set##Name(const CString& strValue) { m_str##Name = strValue; }
// The setter owns its parameter and can move it into the field. Mass1 is the one member of this
// kind; callers use it like the other texts.
#define PBZ_WORK_ARTICLE_INFO_ACCESSORS_TextByValue_(Name) \
    CString Get##Name() const { return m_str##Name; }       \
    void Set##Name(CString strValue) { m_str##Name = std::move(strValue); }
    PBZ_WORK_ARTICLE_INFO_MEMBERS(PBZ_WORK_ARTICLE_INFO_ACCESSORS_)
#undef PBZ_WORK_ARTICLE_INFO_ACCESSORS_Double_
#undef PBZ_WORK_ARTICLE_INFO_ACCESSORS_Long_
#undef PBZ_WORK_ARTICLE_INFO_ACCESSORS_Text_
#undef PBZ_WORK_ARTICLE_INFO_ACCESSORS_TextByValue_
#undef PBZ_WORK_ARTICLE_INFO_ACCESSORS_

private:
// The cleared value becomes the field's initialiser, so a default-constructed info is already in
// the cleared state, and Clear gets there by assigning one. MEMBER(TextByValue, Mass1, L"0") gives
// CString m_strMass1 = L"0".
#define PBZ_WORK_ARTICLE_INFO_DATA_(Kind, Name, Cleared) PBZ_WORK_ARTICLE_INFO_DATA_##Kind##_(Name, Cleared)
#define PBZ_WORK_ARTICLE_INFO_DATA_Double_(Name, Cleared) double m_d##Name = Cleared;
#define PBZ_WORK_ARTICLE_INFO_DATA_Long_(Name, Cleared) long m_l##Name = Cleared;
#define PBZ_WORK_ARTICLE_INFO_DATA_Text_(Name, Cleared) CString m_str##Name = Cleared;
#define PBZ_WORK_ARTICLE_INFO_DATA_TextByValue_(Name, Cleared) CString m_str##Name = Cleared;
    // The fields are declared in list order, so reordering the list changes the object's layout
    // but not what the comparison yields.
    PBZ_WORK_ARTICLE_INFO_MEMBERS(PBZ_WORK_ARTICLE_INFO_DATA_)
#undef PBZ_WORK_ARTICLE_INFO_DATA_Double_
#undef PBZ_WORK_ARTICLE_INFO_DATA_Long_
#undef PBZ_WORK_ARTICLE_INFO_DATA_Text_
#undef PBZ_WORK_ARTICLE_INFO_DATA_TextByValue_
#undef PBZ_WORK_ARTICLE_INFO_DATA_
};
