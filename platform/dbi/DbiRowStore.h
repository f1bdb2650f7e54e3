#pragma once

// CDbiRowStore: the rows of one query as a recordset keeps them, compact: per row its rowid and one
// fixed-size cell per column (a whole number, a real number, NULL, or a text kept in one buffer shared
// by all rows). Reading a result costs one pass over SQLite's values, without an object per cell, and a
// move of the recordset copies a row's cells straight into the bound members. A value; host thread only.

#include "afx/String.h"
#include "dbi/DbiParams.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

class CDbiRowStore
{
public:
    enum class ECell : unsigned char { eNull, eInteger, eReal, eText };
    // One value. A text is a range of the store's text buffer.
    struct SCell
    {
        ECell eType = ECell::eNull;
        union {
            long long llValue;
            double dValue;
            struct
            {
                std::uint32_t nOffset;
                std::uint32_t nLength;
            } text;
        };
        SCell() : llValue(0) {}
    };

    // Forgets every row; rows from now on have nColumns cells.
    void Reset(size_t nColumns);
    // Appends the current result row of pStmt: with bRowId its column 0 is the rowid and the cells are
    // columns 1 to nColumns, otherwise the cells are columns 0 to nColumns - 1 and the rowid is 0.
    void AppendRow(sqlite3_stmt* pStmt, bool bRowId);
    // Replaces the cells of row nRow by values (one per column), as a write stored them.
    void SetRow(size_t nRow, const std::vector<CDbiValue>& vctValues);
    // Removes row nRow; the rows after it move up by one.
    void EraseRow(size_t nRow);

    size_t GetRowCount() const { return m_vctRowIds.size(); }
    size_t GetColumnCount() const { return m_nColumns; }
    long long GetRowId(size_t nRow) const { return m_vctRowIds[nRow]; }
    // Cell nColumn of row nRow.
    const SCell& GetCell(size_t nRow, size_t nColumn) const { return m_vctCells[nRow * m_nColumns + nColumn]; }
    // The text of a text cell.
    std::wstring_view GetText(const SCell& cell) const
    {
        return std::wstring_view(m_strText.data() + cell.text.nOffset, cell.text.nLength);
    }
    // Any cell as a bound value (for the conversions a binder of another type makes).
    CDbiValue GetValue(const SCell& cell) const;

private:
    SCell TextCell(size_t nOffset);

    size_t m_nColumns = 0;
    std::vector<long long> m_vctRowIds;
    std::vector<SCell> m_vctCells; // row after row, m_nColumns each
    std::wstring m_strText;        // the texts of all cells, one after another
};
