/*
 * Converts a bound value between its possible types and renders values and lists as text. Each
 * conversion visits the variant with one overload per alternative, so the stored type alone picks
 * the rule and the value itself stays unchanged. Lists keep their order, which is what ties values
 * to placeholders.
 */
#include "dbi/DbiParams.h"

#include "eav/Convert.h"

#include <cmath>
#include <cwchar>

CString CDbiValue::ToDisplayText() const
{
    struct SVisitor
    {
        CString operator()(std::monostate) const { return L"NULL"; }
        CString operator()(long lValue) const { CString str; str.Format(L"%ld", lValue); return str; }
        CString operator()(double dValue) const { return ToString(dValue); }
        // An inner apostrophe is not doubled, so the result is for reading and not for use as SQL.
        CString operator()(const CString& strValue) const { return L"'" + strValue + L"'"; }
        CString operator()(bool bValue) const { return bValue ? L"yes" : L"no"; }
    };
    return std::visit(SVisitor(), m_value);
}

long CDbiValue::DoubleToLong(double dValue)
{
    // Casting a double outside the range of long is undefined, so the bound sits just below 2^63
    // (about 9.223e18). NaN needs its own test because it compares false with any bound.
    if (!std::isfinite(dValue) || std::fabs(dValue) > 9.2e18)
        return 0;
    return static_cast<long>(dValue);
}

long CDbiValue::AsLong() const
{
    struct SVisitor
    {
        long operator()(std::monostate) const { return 0; }
        long operator()(long lValue) const { return lValue; }
        long operator()(double dValue) const { return DoubleToLong(dValue); }
        // Parsing stops at the first character that doesn't fit: "12,5" gives 12. Too large a
        // number gives the nearest limit of long, not 0 as a double does.
        long operator()(const CString& strValue) const { return std::wcstol(strValue.GetString(), nullptr, 10); }
        long operator()(bool bValue) const { return bValue ? -1 : 0; }
    };
    return std::visit(SVisitor(), m_value);
}

double CDbiValue::AsDouble() const
{
    struct SVisitor
    {
        double operator()(std::monostate) const { return 0.0; }
        double operator()(long lValue) const { return static_cast<double>(lValue); }
        double operator()(double dValue) const { return dValue; }
        double operator()(const CString& strValue) const { return UtilConvertToDouble(strValue); } // "." in every locale
        double operator()(bool bValue) const { return bValue ? -1.0 : 0.0; }
    };
    return std::visit(SVisitor(), m_value);
}

CString CDbiValue::AsText() const
{
    struct SVisitor
    {
        CString operator()(std::monostate) const { return CString(); }
        CString operator()(long lValue) const { return ToString(lValue); }
        CString operator()(double dValue) const { return ToString(dValue); }
        CString operator()(const CString& strValue) const { return strValue; }
        CString operator()(bool bValue) const { return bValue ? L"-1" : L"0"; }
    };
    return std::visit(SVisitor(), m_value);
}

CDbiParams& CDbiParams::Append(const CDbiParams& other)
{
    // The other list's values land after the existing ones, so its placeholders must also come
    // last in the joined text.
    m_vctValues.insert(m_vctValues.end(), other.m_vctValues.begin(), other.m_vctValues.end());
    return *this;
}

CString CDbiParams::ToDisplayText() const
{
    CString str = L"(";
    // An empty list gives "()".
    for (size_t i = 0; i < m_vctValues.size(); ++i) {
        if (i > 0)
            str += L", ";
        str += m_vctValues[i].ToDisplayText();
    }
    return str + L")";
}
