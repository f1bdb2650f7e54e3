#pragma once

// A connector (cleat) that holds a joint: its article and the host's codes for it. A value.

#include "afx/String.h"

class CPbzConnector
{
public:
    CPbzConnector() = default;
    CPbzConnector(CString strArticle, long lTypeCode, long lKind1 = 0, long lKind2 = 0)
        : m_strArticle(std::move(strArticle)), m_lTypeCode(lTypeCode), m_lKind1(lKind1), m_lKind2(lKind2)
    {
    }

    const CString& GetArticle() const { return m_strArticle; }
    // The host's type code of the connector (the facade workings read it as a use case).
    long GetTypeCode() const { return m_lTypeCode; }
    // Two kind fields of the host, compared when connectors are looked for by a template.
    long GetKind1() const { return m_lKind1; }
    long GetKind2() const { return m_lKind2; }
    void SetArticle(const CString& str) { m_strArticle = str; }
    void SetKind1(long l) { m_lKind1 = l; }
    void SetKind2(long l) { m_lKind2 = l; }

    // The connector's own comparison: equal article and equal kind fields (the type code is not
    // compared, so a template made from article and kinds finds the connector).
    bool operator==(const CPbzConnector& other) const
    {
        return m_strArticle == other.m_strArticle && m_lKind1 == other.m_lKind1 && m_lKind2 == other.m_lKind2;
    }

private:
    CString m_strArticle;
    long m_lTypeCode = 0;
    long m_lKind1 = 0;
    long m_lKind2 = 0;
};
