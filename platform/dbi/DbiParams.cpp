#include "dbi/DbiParams.h"

#include "eav/Convert.h"

CString CDbiValue::ToDisplayText() const
{
    struct SVisitor
    {
        CString operator()(std::monostate) const { return L"NULL"; }
        CString operator()(long lValue) const { CString str; str.Format(L"%ld", lValue); return str; }
        CString operator()(double dValue) const { return ToString(dValue); }
        CString operator()(const CString& strValue) const { return L"'" + strValue + L"'"; }
        CString operator()(bool bValue) const { return bValue ? L"yes" : L"no"; }
    };
    return std::visit(SVisitor(), m_value);
}

CDbiParams& CDbiParams::Append(const CDbiParams& other)
{
    m_vctValues.insert(m_vctValues.end(), other.m_vctValues.begin(), other.m_vctValues.end());
    return *this;
}

CString CDbiParams::ToDisplayText() const
{
    CString str = L"(";
    for (size_t i = 0; i < m_vctValues.size(); ++i) {
        if (i > 0)
            str += L", ";
        str += m_vctValues[i].ToDisplayText();
    }
    return str + L")";
}
