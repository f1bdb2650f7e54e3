#include "dbi/DbiExchangeInfo.h"

#include "eav/EavException.h"

CDbiExchangeInfo CDbiExchangeInfo::ForWrite()
{
    CDbiExchangeInfo info;
    info.m_eOperation = eWrite;
    return info;
}

const CDbiRowStore::SCell* CDbiExchangeInfo::NextColumn(const wchar_t* pszColumn)
{
    const size_t nIndex = static_cast<size_t>(m_nFields++);
    if (m_eOperation == eListColumns)
        m_vctColumns.emplace_back(pszColumn);
    if (m_eOperation != eRead)
        return nullptr;
    if (!m_pStore || nIndex >= m_pStore->GetColumnCount()) {
        throw CEavException(CEavException::FormatText(
            L"Column \"%s\" is bound as column %d, but the statement delivers only %d columns", CString(pszColumn),
            static_cast<int>(nIndex + 1), m_pStore ? static_cast<int>(m_pStore->GetColumnCount()) : 0));
    }
    m_cell = m_pStore->GetCell(m_nRow, nIndex);
    return &m_cell;
}

// A cell of the binder's own type is copied straight into the member; any other goes through CDbiValue,
// which converts the way a column of another type reads.

void AFX_Text(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, CString& strValue, bool)
{
    if (const CDbiRowStore::SCell* pCell = pInfo->NextColumn(pszColumn)) {
        if (pCell->eType == CDbiRowStore::ECell::eText)
            CDbiRowStore::ReadText(*pCell, strValue.Str()); // keeps the member's buffer
        else
            strValue = CDbiRowStore::GetValue(*pCell).AsText();
    } else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite) {
        pInfo->PutValue(strValue);
    }
}

void AFX_Long(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, long& lValue, bool)
{
    if (const CDbiRowStore::SCell* pCell = pInfo->NextColumn(pszColumn)) {
        if (pCell->eType == CDbiRowStore::ECell::eInteger)
            lValue = static_cast<long>(pCell->llValue);
        else
            lValue = CDbiRowStore::GetValue(*pCell).AsLong();
    } else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite) {
        pInfo->PutValue(lValue);
    }
}

void AFX_Long(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, int& iValue, bool bBind)
{
    long lValue = iValue;
    AFX_Long(pInfo, pszColumn, lValue, bBind);
    iValue = static_cast<int>(lValue);
}

void AFX_Double(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, double& dValue, bool)
{
    if (const CDbiRowStore::SCell* pCell = pInfo->NextColumn(pszColumn)) {
        if (pCell->eType == CDbiRowStore::ECell::eReal)
            dValue = pCell->dValue;
        else
            dValue = CDbiRowStore::GetValue(*pCell).AsDouble();
    } else if (pInfo->GetOperation() == CDbiExchangeInfo::eWrite) {
        pInfo->PutValue(dValue);
    }
}

void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, long& lValue, bool)
{
    if (const CDbiRowStore::SCell* pCell = pInfo->NextColumn(pszColumn)) {
        if (pCell->eType == CDbiRowStore::ECell::eInteger) {
            lValue = static_cast<long>(pCell->llValue);
        } else {
            // A real 0.5 is not "no": only a stored zero is.
            const CDbiValue value = CDbiRowStore::GetValue(*pCell);
            const long lRead = value.AsLong();
            lValue = (lRead == 0 && value.AsDouble() != 0.0) ? -1 : lRead;
        }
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
