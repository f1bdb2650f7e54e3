/*
 * Keeps named, typed values in a block that copies of a list share, and converts them when they
 * are read. Reads go through Find, which scans the block or asks its index, and then convert by
 * the stored type. Adding and merging go through Slot, which like Remove notes a position, calls
 * Own for an unshared block and then edits that. The index is either empty or covers the whole
 * block, because Find relies on it alone once it has entries. Name texts live in one process-wide
 * set behind a mutex; the lists themselves take no lock.
 */
#include "eav/AttrList.h"

#include "eav/Convert.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>

namespace {

long DoubleToLong(double dValue)
{
    // Out of range and NaN would be undefined in the conversion; they read as the nearest limit or 0.
    if (std::isnan(dValue))
        return 0;
    const double dRounded = std::round(dValue);
    // The comparison is >= because a 64-bit maximum becomes 2^63 as a double, one past the range;
    // with > that value would reach the cast below.
    if (dRounded >= static_cast<double>(std::numeric_limits<long>::max()))
        return std::numeric_limits<long>::max();
    if (dRounded <= static_cast<double>(std::numeric_limits<long>::min()))
        return std::numeric_limits<long>::min();
    return static_cast<long>(dRounded);
}

bool TextToBool(const CString& strText)
{
    CString strTrimmed = strText;
    strTrimmed.Trim();
    if (strTrimmed.CompareNoCase(L"true") == 0 || strTrimmed.CompareNoCase(L"yes") == 0)
        return true;
    // Read as a double and not as a long, so that "0.5" counts as true.
    return UtilConvertToDouble(strTrimmed) != 0.0;
}

} // namespace

namespace {

// Up to this many attributes a list is searched in order: cheaper than hashing the name, and no index
// to keep for the many short lists of a project.
constexpr size_t s_nIndexFrom = 12;

} // namespace

const CString& CEavAttrList::KeptName(const CString& strName)
{
    // Made once and never destroyed: lists held by objects of static life may outlive any order of
    // destruction at exit.
    static std::mutex s_mutex;
    static std::unordered_set<CString>* const s_pNames = new std::unordered_set<CString>();
    const std::lock_guard<std::mutex> lock(s_mutex);
    // A set's elements stay where they are when it grows, so the reference holds for the life of
    // the process. insert returns the existing element for a known name, which is what lets Attr
    // compare names by pointer.
    return *s_pNames->insert(strName).first;
}

// Every change to a block must come through here first. A copied block gets new addresses, so an
// Attr pointer taken before the call still points into the old, shared block; callers carry a
// position across instead. The copied name pointers stay good because kept names are never
// released.
CEavAttrList::SAttrs& CEavAttrList::Own()
{
    if (!m_pAttrs)
        m_pAttrs = std::make_shared<SAttrs>();
    else if (m_pAttrs.use_count() > 1)
        m_pAttrs = std::make_shared<SAttrs>(*m_pAttrs);
    return *m_pAttrs;
}

const CEavAttrList::Attr* CEavAttrList::Find(const CString& strName) const
{
    if (!m_pAttrs)
        return nullptr;
    const SAttrs& attrs = *m_pAttrs;
    // An index with entries is taken as complete: a name missing from it counts as missing from
    // the list, with no scan to fall back on.
    if (!attrs.mapIndex.empty()) {
        auto it = attrs.mapIndex.find(strName);
        return it == attrs.mapIndex.end() ? nullptr : &attrs.vctAttrs[it->second];
    }
    for (const Attr& attr : attrs.vctAttrs) {
        if (attr.m_pName->Str() == strName.Str())
            return &attr;
    }
    return nullptr;
}

// Returns the attribute with its values reset, for the caller to set type and value. The reference
// lasts until the next append or removal, since both can move the vector's elements.
CEavAttrList::Attr& CEavAttrList::Slot(const CString& strName)
{
    const Attr* pFound = Find(strName);
    // The position is worked out before Own, which may replace the block that pFound points into.
    const size_t nFound = pFound ? static_cast<size_t>(pFound - m_pAttrs->vctAttrs.data()) : 0;
    SAttrs& attrs = Own();
    Attr* pAttr = pFound ? &attrs.vctAttrs[nFound] : nullptr;
    if (!pAttr) {
        const CString& strKept = KeptName(strName);
        attrs.vctAttrs.emplace_back();
        pAttr = &attrs.vctAttrs.back();
        pAttr->m_pName = &strKept;
        if (!attrs.mapIndex.empty())
            attrs.mapIndex.emplace(strName, attrs.vctAttrs.size() - 1);
        else if (attrs.vctAttrs.size() > s_nIndexFrom) {
            // Reached when the 13th attribute arrives: all 13 names are entered at once, and later
            // ones are added singly by the branch above.
            for (size_t i = 0; i < attrs.vctAttrs.size(); ++i)
                attrs.mapIndex.emplace(*attrs.vctAttrs[i].m_pName, i);
        }
    }
    // All value fields are cleared because comparison and hash cover each of them. After AddDouble
    // 2.5 and then AddLong 3 under one name, a leftover 2.5 would make the list differ from one
    // that only ever held the 3.
    pAttr->m_lValue = 0;
    pAttr->m_dValue = 0.0;
    pAttr->m_strValue.Empty();
    return *pAttr;
}

double CEavAttrList::AsDouble(const Attr& attr)
{
    switch (attr.m_eType) {
    case eAttrLong:
    case eAttrBool:
        return static_cast<double>(attr.m_lValue);
    case eAttrDouble:
        return attr.m_dValue;
    case eAttrString:
        return UtilConvertToDouble(attr.m_strValue);
    }
    return 0.0;
}

bool CEavAttrList::Includes(const CString& strName) const { return Find(strName) != nullptr; }

long CEavAttrList::GetLong(const CString& strName, long lDefault) const
{
    const Attr* pAttr = Find(strName);
    if (!pAttr)
        return lDefault;
    switch (pAttr->m_eType) {
    case eAttrLong:
    case eAttrBool:
        return pAttr->m_lValue;
    // The stored type decides the rounding: a double 14.5 goes through DoubleToLong and gives 15,
    // while the text "14.5" gives 14.
    case eAttrDouble:
        return DoubleToLong(pAttr->m_dValue);
    case eAttrString:
        return UtilConvertToLong(pAttr->m_strValue);
    }
    return lDefault;
}

double CEavAttrList::GetDouble(const CString& strName, double dDefault) const
{
    const Attr* pAttr = Find(strName);
    return pAttr ? AsDouble(*pAttr) : dDefault;
}

bool CEavAttrList::GetBool(const CString& strName, bool bDefault) const
{
    const Attr* pAttr = Find(strName);
    if (!pAttr)
        return bDefault;
    switch (pAttr->m_eType) {
    case eAttrLong:
    case eAttrBool:
        return pAttr->m_lValue != 0;
    // Compared without rounding, so a stored 0.4 is true here although GetLong reads it as 0.
    case eAttrDouble:
        return pAttr->m_dValue != 0.0;
    case eAttrString:
        return TextToBool(pAttr->m_strValue);
    }
    return bDefault;
}

CString CEavAttrList::GetString(const CString& strName, const CString& strDefault) const
{
    const Attr* pAttr = Find(strName);
    if (!pAttr)
        return strDefault;
    switch (pAttr->m_eType) {
    case eAttrLong:
        return ToString(pAttr->m_lValue);
    case eAttrBool:
        return CString(pAttr->m_lValue ? L"1" : L"0");
    case eAttrDouble:
        return ToString(pAttr->m_dValue);
    case eAttrString:
        return pAttr->m_strValue;
    }
    return strDefault;
}

// With an addition given, a missing combined name yields the default; the plain strName is not
// tried in its place.
double CEavAttrList::GetDoubleAdd(const CString& strName, double dDefault, const CString& strAddition) const
{
    return GetDouble(strAddition.IsEmpty() ? strName : strName + strAddition, dDefault);
}

void CEavAttrList::AddLong(const CString& strName, long lValue)
{
    Attr& attr = Slot(strName);
    attr.m_eType = eAttrLong;
    attr.m_lValue = lValue;
}

void CEavAttrList::AddDouble(const CString& strName, double dValue)
{
    Attr& attr = Slot(strName);
    attr.m_eType = eAttrDouble;
    attr.m_dValue = dValue;
}

void CEavAttrList::AddBool(const CString& strName, bool bValue)
{
    Attr& attr = Slot(strName);
    attr.m_eType = eAttrBool;
    attr.m_lValue = bValue ? 1 : 0;
}

void CEavAttrList::AddString(const CString& strName, const CString& strValue)
{
    Attr& attr = Slot(strName);
    attr.m_eType = eAttrString;
    attr.m_strValue = strValue;
}

bool CEavAttrList::Remove(const CString& strName)
{
    const Attr* pFound = Find(strName);
    if (!pFound)
        return false;
    // Taken before Own, for the same reason as in Slot.
    const size_t nPos = static_cast<size_t>(pFound - m_pAttrs->vctAttrs.data());
    SAttrs& attrs = Own();
    attrs.vctAttrs.erase(attrs.vctAttrs.begin() + static_cast<std::ptrdiff_t>(nPos));
    if (!attrs.mapIndex.empty()) {
        attrs.mapIndex.erase(strName);
        // Closes the gap in the index: after removing position 3 of 13, the entries 4 to 12 become
        // 3 to 11. The index stays in use when the list shrinks to 12 or fewer, and is empty again
        // once the last attribute goes.
        for (auto& [strKey, nIndex] : attrs.mapIndex) {
            if (nIndex > nPos)
                --nIndex;
        }
    }
    return true;
}

void CEavAttrList::Clear()
{
    // Gives up this list's share; other lists holding the block keep it unchanged.
    m_pAttrs.reset();
}

void CEavAttrList::Merge(const CEavAttrList& other)
{
    if (&other == this || !other.m_pAttrs)
        return;
    // Into an empty list the other's attributes come as they are: share them.
    if (IsEmpty()) {
        m_pAttrs = other.m_pAttrs;
        return;
    }
    // If both lists share one block, the first Slot call copies it for this list, so the vector
    // being walked does not change.
    for (const Attr& attrOther : other.m_pAttrs->vctAttrs) {
        Attr& attr = Slot(*attrOther.m_pName);
        // Copies the name pointer too, which is the same kept name that Slot has just set.
        attr = attrOther;
    }
}

const CString& CEavAttrList::GetNameAt(long lIndex) const
{
    static const std::vector<Attr> s_vctNone;
    // A negative index turns into a huge size_t and so throws from at(), as does any index on an
    // empty list. The name returned is the kept one and outlives the list.
    return *(m_pAttrs ? m_pAttrs->vctAttrs : s_vctNone).at(static_cast<size_t>(lIndex)).m_pName;
}

CEavAttrList::EAttrType CEavAttrList::GetTypeAt(long lIndex) const
{
    static const std::vector<Attr> s_vctNone;
    return (m_pAttrs ? m_pAttrs->vctAttrs : s_vctNone).at(static_cast<size_t>(lIndex)).m_eType;
}

bool CEavAttrList::GetType(const CString& strName, EAttrType& eType) const
{
    const Attr* pAttr = Find(strName);
    if (!pAttr)
        return false;
    eType = pAttr->m_eType;
    return true;
}

bool CEavAttrList::FindDouble(const CString& strName, double& dValue) const
{
    const Attr* pAttr = Find(strName);
    if (!pAttr)
        return false;
    dValue = AsDouble(*pAttr);
    return true;
}

bool CEavAttrList::operator==(const CEavAttrList& other) const
{
    // Lists that share a block are settled here without comparing attributes.
    if (m_pAttrs == other.m_pAttrs)
        return true;
    if (GetCount() != other.GetCount())
        return false;
    // Removing the last attribute leaves an empty block rather than a null pointer. The count test
    // makes such a list equal to one never filled, and keeps a null pointer from being followed.
    return GetCount() == 0 || m_pAttrs->vctAttrs == other.m_pAttrs->vctAttrs;
}

size_t CEavAttrList::GetHash() const
{
    size_t nHash = 0;
    // Each step builds on the digest so far, so the order of attributes counts, as it does in
    // operator==. Every field compared there is mixed in here; a new field in Attr belongs in
    // both.
    const auto mix = [&nHash](size_t n) { nHash = (nHash ^ n) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull; };
    if (m_pAttrs) {
        for (const Attr& attr : m_pAttrs->vctAttrs) {
            mix(std::hash<std::wstring>()(attr.m_pName->Str()));
            mix(static_cast<size_t>(attr.m_eType));
            mix(static_cast<size_t>(attr.m_lValue));
            mix(std::hash<double>()(attr.m_dValue));
            mix(std::hash<std::wstring>()(attr.m_strValue.Str()));
        }
    }
    return nHash;
}
