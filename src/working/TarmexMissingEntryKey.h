#pragma once

// The key of a missing facade-file entry reported once per job: a T-cleat type and an article number.
// Keys order by T-cleat type, then by article number (character codes; letter case counts). A value.

#include "afx/String.h"
#include "eav/EavObject.h"

class CTarmexMissingEntryKey : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexMissingEntryKey)
public:
    CTarmexMissingEntryKey() { Init(); }
    CTarmexMissingEntryKey(const CTarmexMissingEntryKey& other) : CEavObject(other) { Copy(other); }
    CTarmexMissingEntryKey& operator=(const CTarmexMissingEntryKey& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~CTarmexMissingEntryKey() override = default;

    const long& GetTCleatType() const { return m_lTCleatType; }
    void SetTCleatType(long lType) { m_lTCleatType = lType; }
    const CString& GetArticleNr() const { return m_strArticleNr; }
    void SetArticleNr(const CString& strArticleNr) { m_strArticleNr = strArticleNr; }

    friend bool operator<(const CTarmexMissingEntryKey& a, const CTarmexMissingEntryKey& b)
    {
        if (a.m_lTCleatType != b.m_lTCleatType)
            return a.m_lTCleatType < b.m_lTCleatType;
        return a.m_strArticleNr < b.m_strArticleNr;
    }

protected:
    void Init()
    {
        m_lTCleatType = 0;
        m_strArticleNr.Empty();
    }
    void Copy(const CTarmexMissingEntryKey& other)
    {
        m_lTCleatType = other.m_lTCleatType;
        m_strArticleNr = other.m_strArticleNr;
    }

private:
    long m_lTCleatType = 0;
    CString m_strArticleNr;
};
