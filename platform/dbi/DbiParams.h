#pragma once

// CDbiValue / CDbiParams: the values that travel beside a statement, a filter or a key lookup.
// Statements and filters carry '?' placeholders and these values are bound to them in order, so
// outside text (an article holding an apostrophe or the word AND) can never change a statement.

#include "afx/String.h"

#include <initializer_list>
#include <variant>
#include <vector>

// One bound value: whole number, real number, text, yes/no or NULL. A value: copy it freely.
class CDbiValue
{
public:
    using Variant = std::variant<std::monostate, long, double, CString, bool>;

    CDbiValue() = default; // NULL
    CDbiValue(int iValue) : m_value(static_cast<long>(iValue)) {}
    CDbiValue(long lValue) : m_value(lValue) {}
    CDbiValue(long long llValue) : m_value(static_cast<long>(llValue)) {}
    CDbiValue(double dValue) : m_value(dValue) {}
    CDbiValue(const CString& strValue) : m_value(strValue) {}
    CDbiValue(const wchar_t* pszValue) : m_value(CString(pszValue)) {}
    // A yes/no value is stored the way the delivered data stores it: -1 for yes, 0 for no.
    CDbiValue(bool bValue) : m_value(bValue) {}

    const Variant& Get() const { return m_value; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    // The value read as a column of another type would be: NULL is 0, 0.0 or empty text; a real number
    // becomes a whole number by cutting the fraction; a text becomes a number by its leading digits
    // (0 when it has none); yes is -1; a number becomes its shortest decimal text.
    long AsLong() const;
    double AsDouble() const;
    // A real number as a whole number the way AsLong reads it: the fraction cut toward zero; NaN, an
    // infinity or a number beyond the range of long gives 0.
    static long DoubleToLong(double dValue);
    CString AsText() const;
    // The value as diagnostic text (for error messages): texts in single quotes.
    CString ToDisplayText() const;

    friend bool operator==(const CDbiValue& a, const CDbiValue& b) { return a.m_value == b.m_value; }

private:
    Variant m_value;
};

// The ordered values for the '?' placeholders of one statement or filter. A value: copy it freely.
//   rs.ExecuteSQL(L"SELECT ... FROM MakroNumbersCustomer WHERE MakroNumber = ? AND TableNumber = ?",
//                 CDbiParams{lMakroNumber, lTableNumber});
class CDbiParams
{
public:
    CDbiParams() = default;
    CDbiParams(std::initializer_list<CDbiValue> values) : m_vctValues(values) {}

    // Appends one value; answers this list so that calls can be chained.
    CDbiParams& Add(const CDbiValue& value) { m_vctValues.push_back(value); return *this; }
    // Appends every value of another list.
    CDbiParams& Append(const CDbiParams& other);

    int GetCount() const { return static_cast<int>(m_vctValues.size()); }
    bool IsEmpty() const { return m_vctValues.empty(); }
    const CDbiValue& GetAt(int nIndex) const { return m_vctValues.at(static_cast<size_t>(nIndex)); }
    const std::vector<CDbiValue>& GetValues() const { return m_vctValues; }
    // "(v1, v2, ...)" for error messages.
    CString ToDisplayText() const;

    friend bool operator==(const CDbiParams& a, const CDbiParams& b) { return a.m_vctValues == b.m_vctValues; }

private:
    std::vector<CDbiValue> m_vctValues;
};
