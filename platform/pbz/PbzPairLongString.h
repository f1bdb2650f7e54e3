#pragma once

// A number with a text (a text number and its text, an id and its name), and a list of them.

#include "afx/String.h"
#include "eav/TVector.h"

class CPbzPairLongString
{
public:
    CPbzPairLongString() = default;
    CPbzPairLongString(long lValue, CString strText) : m_lValue(lValue), m_strText(std::move(strText)) {}

    long GetLong() const { return m_lValue; }
    const CString& GetString() const { return m_strText; }
    void SetLong(long l) { m_lValue = l; }
    void SetString(const CString& str) { m_strText = str; }
    friend bool operator==(const CPbzPairLongString&, const CPbzPairLongString&) = default;

private:
    long m_lValue = 0;
    CString m_strText;
};

class CPbzVctPairLongString : public CTVector<CPbzPairLongString>
{
public:
    using CTVector<CPbzPairLongString>::CTVector;
    // The text of the first pair with this number; empty when there is none.
    CString GetString(long lValue) const
    {
        for (const CPbzPairLongString& pair : *this) {
            if (pair.GetLong() == lValue)
                return pair.GetString();
        }
        return CString();
    }
};
