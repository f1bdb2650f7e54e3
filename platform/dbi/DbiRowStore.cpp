#include "dbi/DbiRowStore.h"

#include "afx/CodePage.h"
#include "eav/EavException.h"

#include <sqlite3.h>

void CDbiRowStore::Reset(size_t nColumns)
{
    m_nColumns = nColumns;
    m_vctRowIds.clear();
    m_vctCells.clear();
    m_strText.clear();
}

CDbiRowStore::SCell CDbiRowStore::TextCell(size_t nOffset)
{
    // Offsets are 32 bits to keep a cell small; a snapshot of four billion characters is no rule table.
    if (m_strText.size() > UINT32_MAX)
        throw CEavException(L"A query result holds more text than a recordset can keep", L"DbiRowStore", __LINE__);
    SCell cell;
    cell.eType = ECell::eText;
    cell.text.nOffset = static_cast<std::uint32_t>(nOffset);
    cell.text.nLength = static_cast<std::uint32_t>(m_strText.size() - nOffset);
    return cell;
}

void CDbiRowStore::AppendRow(sqlite3_stmt* pStmt, bool bRowId)
{
    const int nFirst = bRowId ? 1 : 0;
    m_vctRowIds.push_back(bRowId ? sqlite3_column_int64(pStmt, 0) : 0);
    for (size_t i = 0; i < m_nColumns; ++i) {
        const int nColumn = static_cast<int>(i) + nFirst;
        SCell cell;
        switch (sqlite3_column_type(pStmt, nColumn)) {
        case SQLITE_INTEGER:
            cell.eType = ECell::eInteger;
            cell.llValue = sqlite3_column_int64(pStmt, nColumn);
            break;
        case SQLITE_FLOAT:
            cell.eType = ECell::eReal;
            cell.dValue = sqlite3_column_double(pStmt, nColumn);
            break;
        case SQLITE_NULL:
            break;
        default: {
            const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nColumn));
            const int nBytes = sqlite3_column_bytes(pStmt, nColumn);
            const size_t nOffset = m_strText.size();
            AppendFromUtf8(std::string_view(pText ? pText : "", static_cast<size_t>(nBytes)), m_strText);
            cell = TextCell(nOffset);
            break;
        }
        }
        m_vctCells.push_back(cell);
    }
}

void CDbiRowStore::SetRow(size_t nRow, const std::vector<CDbiValue>& vctValues)
{
    for (size_t i = 0; i < m_nColumns && i < vctValues.size(); ++i) {
        const CDbiValue::Variant& value = vctValues[i].Get();
        SCell cell;
        if (std::holds_alternative<long>(value)) {
            cell.eType = ECell::eInteger;
            cell.llValue = std::get<long>(value);
        } else if (std::holds_alternative<double>(value)) {
            cell.eType = ECell::eReal;
            cell.dValue = std::get<double>(value);
        } else if (std::holds_alternative<bool>(value)) {
            cell.eType = ECell::eInteger; // stored as the database stores yes and no
            cell.llValue = std::get<bool>(value) ? -1 : 0;
        } else if (std::holds_alternative<CString>(value)) {
            // The old text stays in the buffer unused: edits are few, and the buffer goes with the query.
            const size_t nOffset = m_strText.size();
            m_strText += std::get<CString>(value).Str();
            cell = TextCell(nOffset);
        }
        m_vctCells[nRow * m_nColumns + i] = cell;
    }
}

void CDbiRowStore::EraseRow(size_t nRow)
{
    m_vctRowIds.erase(m_vctRowIds.begin() + static_cast<std::ptrdiff_t>(nRow));
    const auto itFirst = m_vctCells.begin() + static_cast<std::ptrdiff_t>(nRow * m_nColumns);
    m_vctCells.erase(itFirst, itFirst + static_cast<std::ptrdiff_t>(m_nColumns));
}

CDbiValue CDbiRowStore::GetValue(const SCell& cell) const
{
    switch (cell.eType) {
    case ECell::eInteger:
        return CDbiValue(static_cast<long>(cell.llValue));
    case ECell::eReal:
        return CDbiValue(cell.dValue);
    case ECell::eText:
        return CDbiValue(CString(std::wstring(GetText(cell))));
    case ECell::eNull:
        break;
    }
    return CDbiValue();
}
