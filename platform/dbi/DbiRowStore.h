#pragma once

// CDbiRowStore: the rows of one query as a recordset keeps them, compact: per row its rowid and one
// fixed-size cell per column (a whole number, a real number, NULL, or a text kept in the store's text
// blocks). Reading a result costs one pass over SQLite's values, without an object per cell, and a
// move of the recordset copies a row's cells straight into the bound members.
//
// Rows and texts are kept in blocks that never move once made: a result of ten thousand rows costs per
// row what a result of a hundred costs, with no copy of what was read before, and blocks are kept for
// the next query of the same width (a requery reuses them). Movable, not copyable: cells point into the
// store's own text blocks. Host thread only.

#include "afx/String.h"
#include "dbi/DbiParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

class CDbiRowStore
{
public:
    enum class ECell : unsigned char { eNull, eInteger, eReal, eText };
    // One value. A text points into one of the store's text blocks. Plain data: SCell{} is NULL, and a
    // block of rows is not written before its rows are read.
    struct SCell
    {
        ECell eType;
        std::uint32_t nTextLength; // characters of a text
        union {
            long long llValue;
            double dValue;
            const wchar_t* pszText;
        };
    };

    CDbiRowStore() = default;
    CDbiRowStore(const CDbiRowStore&) = delete;
    CDbiRowStore& operator=(const CDbiRowStore&) = delete;
    CDbiRowStore(CDbiRowStore&&) noexcept = default;
    CDbiRowStore& operator=(CDbiRowStore&&) noexcept = default;

    // Forgets every row; rows from now on have nColumns cells.
    void Reset(size_t nColumns);
    // Appends the current result row of pStmt: with bRowId its column 0 is the rowid and the cells are
    // columns 1 to nColumns, otherwise the cells are columns 0 to nColumns - 1 and the rowid is 0.
    void AppendRow(sqlite3_stmt* pStmt, bool bRowId);
    // Replaces the cells of row nRow by values (one per column), as a write stored them.
    void SetRow(size_t nRow, const std::vector<CDbiValue>& vctValues);
    // Removes row nRow; the rows after it move up by one.
    void EraseRow(size_t nRow);

    size_t GetRowCount() const { return m_nRows; }
    size_t GetColumnCount() const { return m_nColumns; }
    long long GetRowId(size_t nRow) const { return Row(nRow)[m_nColumns].llValue; }
    // Cell nColumn of row nRow.
    const SCell& GetCell(size_t nRow, size_t nColumn) const { return Row(nRow)[nColumn]; }
    // The text of a text cell.
    std::wstring_view GetText(const SCell& cell) const { return std::wstring_view(cell.pszText, cell.nTextLength); }
    // Any cell as a bound value (for the conversions a binder of another type makes).
    CDbiValue GetValue(const SCell& cell) const;

private:
    // Rows per block: a power of two, so that finding a row costs a shift and a mask.
    static constexpr size_t s_nRowShift = 8;
    static constexpr size_t s_nBlockRows = size_t{1} << s_nRowShift;
    // Characters of the first text block and of the largest; each new block is twice the one before,
    // so a small result takes little, and a longer text gets a block of its own.
    static constexpr size_t s_nFirstTextBlock = size_t{1} << 10;
    static constexpr size_t s_nTextBlock = size_t{1} << 15;

    // A row's cells: the columns, then the rowid as a whole-number cell.
    size_t Stride() const { return m_nColumns + 1; }
    const SCell* Row(size_t nRow) const { return m_vctBlocks[nRow >> s_nRowShift].get() + (nRow & (s_nBlockRows - 1)) * Stride(); }
    SCell* Row(size_t nRow) { return m_vctBlocks[nRow >> s_nRowShift].get() + (nRow & (s_nBlockRows - 1)) * Stride(); }
    // Room for a new last row, made or taken from the blocks kept.
    SCell* NewRow();
    // Room for nCharacters more characters of text, without moving any text already kept.
    std::wstring& TextRoom(size_t nCharacters);
    // The cell of the text that was appended to block from position nStart on.
    static SCell TextCell(const std::wstring& block, size_t nStart);

    size_t m_nColumns = 0;
    size_t m_nRows = 0;
    std::vector<std::unique_ptr<SCell[]>> m_vctBlocks; // s_nBlockRows rows each; those past the rows kept for reuse
    std::vector<std::unique_ptr<std::wstring>> m_vctTexts; // text blocks; a block never grows past its reserve
    size_t m_nTextsUsed = 0;                               // text blocks in use; the others kept for reuse
};
