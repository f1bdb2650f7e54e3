#include "dbi/DbiExchangeInfo.h"

#include "eav/EavException.h"

CDbiExchangeInfo CDbiExchangeInfo::ForWrite()
{
    CDbiExchangeInfo info;
    info.m_eOperation = eWrite;
    return info;
}

const CDbiValue* CDbiExchangeInfo::NextColumn(const wchar_t* pszColumn)
{
    const size_t nIndex = static_cast<size_t>(m_nFields++);
    if (m_eOperation == eListColumns)
        m_vctColumns.emplace_back(pszColumn);
    if (m_eOperation != eRead)
        return nullptr;
    if (!m_pRow || nIndex >= m_pRow->size()) {
        throw CEavException(CEavException::FormatText(
            L"Column \"%s\" is bound as column %d, but the statement delivers only %d columns", CString(pszColumn),
            static_cast<int>(nIndex + 1), m_pRow ? static_cast<int>(m_pRow->size()) : 0));
    }
    return &(*m_pRow)[nIndex];
}

void AFX_Text(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, CString& strValue, bool)
{
    if (const CDbiValue* pValue = pInfo->NextColumn(pszColumn))
        strValue = pValue->AsText();
    else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite)
        pInfo->PutValue(strValue);
}

void AFX_Long(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, long& lValue, bool)
{
    if (const CDbiValue* pValue = pInfo->NextColumn(pszColumn))
        lValue = pValue->AsLong();
    else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite)
        pInfo->PutValue(lValue);
}

void AFX_Long(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, int& iValue, bool bBind)
{
    long lValue = iValue;
    AFX_Long(pInfo, pszColumn, lValue, bBind);
    iValue = static_cast<int>(lValue);
}

void AFX_Double(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, double& dValue, bool)
{
    if (const CDbiValue* pValue = pInfo->NextColumn(pszColumn))
        dValue = pValue->AsDouble();
    else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite)
        pInfo->PutValue(dValue);
}

void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, long& lValue, bool)
{
    if (const CDbiValue* pValue = pInfo->NextColumn(pszColumn)) {
        // A real 0.5 is not "no": only a stored zero is.
        const long lRead = pValue->AsLong();
        lValue = (lRead == 0 && pValue->AsDouble() != 0.0) ? -1 : lRead;
    } else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite) {
        // Yes is stored as the delivered data holds it, whatever non-zero number the member carries, so
        // a table never mixes 1 and -1.
        pInfo->PutValue(lValue != 0 ? -1L : 0L);
    }
}

void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, int& iValue, bool bBind)
{
    long lValue = iValue;
    AFX_Bool(pInfo, pszColumn, lValue, bBind);
    // A stored value beyond int still means yes; it must not wrap to 0.
    iValue = (lValue != 0 && static_cast<int>(lValue) == 0) ? -1 : static_cast<int>(lValue);
}

void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, bool& bValue, bool bBind)
{
    long lValue = bValue ? -1 : 0;
    AFX_Bool(pInfo, pszColumn, lValue, bBind);
    bValue = lValue != 0;
}
