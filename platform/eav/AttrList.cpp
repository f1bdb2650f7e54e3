#include "eav/AttrList.h"

#include "eav/Convert.h"

#include <cmath>
#include <limits>

namespace {

long DoubleToLong(double dValue)
{
    // Out of range and NaN would be undefined in the conversion; they read as the nearest limit or 0.
    if (std::isnan(dValue))
        return 0;
    const double dRounded = std::round(dValue);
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
    return UtilConvertToDouble(strTrimmed) != 0.0;
}

} // namespace

const CEavAttrList::Attr* CEavAttrList::Find(const CString& strName) const
{
    auto it = m_mapIndex.find(strName);
    return it == m_mapIndex.end() ? nullptr : &m_vctAttrs[it->second];
}

CEavAttrList::Attr& CEavAttrList::Slot(const CString& strName)
{
    auto [it, bNew] = m_mapIndex.try_emplace(strName, m_vctAttrs.size());
    if (bNew) {
        m_vctAttrs.emplace_back();
        m_vctAttrs.back().m_strName = strName;
    }
    Attr& attr = m_vctAttrs[it->second];
    attr.m_lValue = 0;
    attr.m_dValue = 0.0;
    attr.m_strValue.Empty();
    return attr;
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
    auto it = m_mapIndex.find(strName);
    if (it == m_mapIndex.end())
        return false;
    const size_t nPos = it->second;
    m_mapIndex.erase(it);
    m_vctAttrs.erase(m_vctAttrs.begin() + static_cast<std::ptrdiff_t>(nPos));
    for (auto& [strKey, nIndex] : m_mapIndex) {
        if (nIndex > nPos)
            --nIndex;
    }
    return true;
}

void CEavAttrList::Clear()
{
    m_vctAttrs.clear();
    m_mapIndex.clear();
}

void CEavAttrList::Merge(const CEavAttrList& other)
{
    if (&other == this)
        return;
    for (const Attr& attrOther : other.m_vctAttrs) {
        Attr& attr = Slot(attrOther.m_strName);
        attr = attrOther;
    }
}

const CString& CEavAttrList::GetNameAt(long lIndex) const { return m_vctAttrs.at(static_cast<size_t>(lIndex)).m_strName; }

CEavAttrList::EAttrType CEavAttrList::GetTypeAt(long lIndex) const
{
    return m_vctAttrs.at(static_cast<size_t>(lIndex)).m_eType;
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

bool CEavAttrList::operator==(const CEavAttrList& other) const { return m_vctAttrs == other.m_vctAttrs; }
