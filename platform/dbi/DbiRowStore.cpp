#include "dbi/DbiRowStore.h"

#include "afx/CodePage.h"
#include "eav/EavException.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Rule values are mostly plain ASCII: those characters are widened in one pass, the rest from the first
// other byte on goes through the UTF-8 reader. REQUIRES: room for text.size() more characters in block.
void AppendText(std::string_view text, std::wstring& block)
{
    const size_t nStart = block.size();
    block.resize(nStart + text.size());
    wchar_t* pOut = block.data() + nStart;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            block.resize(nStart + i);
            AppendFromUtf8(text.substr(i), block);
            return;
        }
        pOut[i] = static_cast<wchar_t>(b);
    }
}

} // namespace

void CDbiRowStore::Reset(size_t nColumns)
{
    // Blocks of the same width are kept for the next rows: a requery of a rule table fills them again
    // without asking the allocator, or the system, for fresh pages.
    if (nColumns != m_nColumns)
        m_vctBlocks.clear();
    m_nColumns = nColumns;
    m_nRows = 0;
    for (size_t i = 0; i < m_nTextsUsed; ++i)
        m_vctTexts[i]->clear();
    m_nTextsUsed = 0;
}

CDbiRowStore::SCell* CDbiRowStore::NewRow()
{
    if ((m_nRows >> s_nRowShift) == m_vctBlocks.size())
        m_vctBlocks.push_back(std::make_unique_for_overwrite<SCell[]>(s_nBlockRows * Stride()));
    return Row(m_nRows++);
}

std::wstring& CDbiRowStore::TextRoom(size_t nCharacters)
{
    if (m_nTextsUsed > 0) {
        std::wstring& block = *m_vctTexts[m_nTextsUsed - 1];
        if (block.capacity() - block.size() >= nCharacters)
            return block;
    }
    // The next kept block, else a new one; a block is never grown, so no text in it ever moves.
    if (m_nTextsUsed == m_vctTexts.size() || m_vctTexts[m_nTextsUsed]->capacity() < nCharacters) {
        const size_t nLast = m_nTextsUsed > 0 ? m_vctTexts[m_nTextsUsed - 1]->capacity() : 0;
        auto pBlock = std::make_unique<std::wstring>();
        pBlock->reserve(std::max(std::clamp(2 * nLast, s_nFirstTextBlock, s_nTextBlock), nCharacters));
        m_vctTexts.insert(m_vctTexts.begin() + static_cast<std::ptrdiff_t>(m_nTextsUsed), std::move(pBlock));
    }
    return *m_vctTexts[m_nTextsUsed++];
}

CDbiRowStore::SCell CDbiRowStore::TextCell(const std::wstring& block, size_t nStart)
{
    // Lengths are 32 bits to keep a cell small; a text of four billion characters is no rule value.
    if (block.size() - nStart > UINT32_MAX)
        throw CEavException(L"A query result holds a text longer than a recordset can keep", L"DbiRowStore", __LINE__);
    SCell cell{};
    cell.eType = ECell::eText;
    cell.nTextLength = static_cast<std::uint32_t>(block.size() - nStart);
    cell.pszText = block.data() + nStart;
    return cell;
}

void CDbiRowStore::AppendRow(sqlite3_stmt* pStmt, bool bRowId)
{
    const int nFirst = bRowId ? 1 : 0;
    SCell* pRow = NewRow();
    SCell rowId{};
    rowId.eType = ECell::eInteger;
    rowId.llValue = bRowId ? sqlite3_column_int64(pStmt, 0) : 0;
    pRow[m_nColumns] = rowId;
    for (size_t i = 0; i < m_nColumns; ++i) {
        const int nColumn = static_cast<int>(i) + nFirst;
        SCell cell{};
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
            const auto nBytes = static_cast<size_t>(sqlite3_column_bytes(pStmt, nColumn));
            // UTF-8 never gives more characters than bytes.
            std::wstring& block = TextRoom(nBytes);
            const size_t nStart = block.size();
            AppendText(std::string_view(pText ? pText : "", nBytes), block);
            cell = TextCell(block, nStart);
            break;
        }
        }
        pRow[i] = cell;
    }
}

void CDbiRowStore::SetRow(size_t nRow, const std::vector<CDbiValue>& vctValues)
{
    SCell* pRow = Row(nRow);
    for (size_t i = 0; i < m_nColumns && i < vctValues.size(); ++i) {
        const CDbiValue::Variant& value = vctValues[i].Get();
        SCell cell{};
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
            // The old text stays in its block unused: edits are few, and the blocks go with the query.
            const std::wstring& strText = std::get<CString>(value).Str();
            std::wstring& block = TextRoom(strText.size());
            const size_t nStart = block.size();
            block += strText;
            cell = TextCell(block, nStart);
        }
        pRow[i] = cell;
    }
}

void CDbiRowStore::EraseRow(size_t nRow)
{
    for (size_t n = nRow; n + 1 < m_nRows; ++n)
        std::copy(Row(n + 1), Row(n + 1) + Stride(), Row(n));
    --m_nRows;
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
