#pragma once

// Small recordsets over the real schema for the database-layer tests: every binder type on one table.

#include "dbi/DbiRecordset.h"

struct STestSettingsRow
{
    CString m_strPbzType;
    long m_lUserID = 0;
    double m_dMaxDepthStanding = 0.0;
    int m_bCurrentPbz = 0;      // integer flag: keeps the stored value
    bool m_bLabelPrinting = false;
};

class CTestSettingsSet : public CDbiRecordset
{
public:
    CString GetDefaultSql() const override
    {
        return L"SELECT PbzType, UserID, MaxDepthStanding, CurrentPbz, LabelPrinting FROM PbzSettings";
    }
    CString GetDefaultDatabase() const override { return L"pbzuser1"; }
    int GetFieldCount() const override { return 5; }
    void ExchangeRecord(CDbiExchangeInfo* pInfo) override
    {
        AFX_Text(pInfo, L"PbzType", m_row.m_strPbzType, true);
        AFX_Long(pInfo, L"UserID", m_row.m_lUserID, true);
        AFX_Double(pInfo, L"MaxDepthStanding", m_row.m_dMaxDepthStanding, true);
        AFX_Bool(pInfo, L"CurrentPbz", m_row.m_bCurrentPbz, true);
        AFX_Bool(pInfo, L"LabelPrinting", m_row.m_bLabelPrinting, true);
    }

    STestSettingsRow m_row;
};

// Rows of the cleat table: three texts, two of them bracketed in the statement.
struct STestCleatRow
{
    CString m_strArticle;
    CString m_strParameter;
    CString m_strValue;
};

class CTestCleatsSet : public CDbiRecordset
{
public:
    CString GetDefaultSql() const override { return L"SELECT Article, [Parameter], [Value] FROM CleatsData"; }
    CString GetDefaultDatabase() const override { return L"GeneralWorking"; }
    int GetFieldCount() const override { return 3; }
    void ExchangeRecord(CDbiExchangeInfo* pInfo) override
    {
        AFX_Text(pInfo, L"Article", m_row.m_strArticle, true);
        AFX_Text(pInfo, L"Parameter", m_row.m_strParameter, true);
        AFX_Text(pInfo, L"Value", m_row.m_strValue, true);
    }

    STestCleatRow m_row;
};
