#pragma once

// CDbiRowStore: the rows of one query as a recordset keeps them, compact: per row its rowid and one
// eight-byte value and one type byte per column (a whole number, a real number, NULL, or a text), and
// the row's texts side by side in one of the store's text blocks, as the UTF-8 bytes SQLite gave.
// Reading a result costs one pass over SQLite's values and one copy of its text bytes, without an
// object per cell; a text is widened only when a move copies it into a bound member.
//
// Rows and texts are kept in blocks that never move once made: a result of ten thousand rows costs per
// row what a result of a hundred costs, with no copy of what was read before, and blocks are kept for
// the next query of the same width (a requery reuses them). Memory is what a large result costs in the
// end (every fresh page is a fault), so a row takes less than half of what a sixteen-byte cell per
// value and wide texts would, and the large blocks of a store that is gone are kept (up to a few
// megabytes per thread) for the next store: a job reads its rule tables one after another, each by a
// recordset of its own, and the next one fills pages that are already mapped. Movable, not copyable:
// rows point into the store's own text blocks. Host thread only.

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
    // One value, as GetCell hands it out. A text points into one of the store's text blocks (UTF-8,
    // not terminated) and stays valid until the store is reset or destroyed. SCell{} is NULL.
    struct SCell
    {
        ECell eType;
        std::uint32_t nTextLength; // bytes of a text
        union {
            long long llValue;
            double dValue;
            const char* pszText;
        };
    };

    CDbiRowStore() = default;
    // Hands the store's large blocks on to the next store of the thread.
    ~CDbiRowStore();
    CDbiRowStore(const CDbiRowStore&) = delete;
    CDbiRowStore& operator=(const CDbiRowStore&) = delete;
    CDbiRowStore(CDbiRowStore&&) noexcept = default;
    CDbiRowStore& operator=(CDbiRowStore&&) noexcept = default;

    // Forgets every row; rows from now on have nColumns cells.
    void Reset(size_t nColumns);
    // Appends the current result row of pStmt: with bRowId its column 0 is the rowid and the cells are
    // columns 1 to nColumns, otherwise the cells are columns 0 to nColumns - 1 and the rowid is 0.
    // A blob is kept as a text of its bytes.
    void AppendRow(sqlite3_stmt* pStmt, bool bRowId);
    // Replaces the cells of row nRow by values (one per column), as a write stored them: texts as their
    // UTF-8, yes and no as -1 and 0.
    void SetRow(size_t nRow, const std::vector<CDbiValue>& vctValues);
    // Removes row nRow; the rows after it move up by one.
    void EraseRow(size_t nRow);

    size_t GetRowCount() const { return m_nRows; }
    size_t GetColumnCount() const { return m_nColumns; }
    long long GetRowId(size_t nRow) const { return static_cast<long long>(Row(nRow)[s_nRowIdWord]); }
    // Cell nColumn of row nRow.
    SCell GetCell(size_t nRow, size_t nColumn) const;
    // The UTF-8 bytes of a text cell.
    static std::string_view GetText(const SCell& cell) { return std::string_view(cell.pszText, cell.nTextLength); }
    // The text of a text cell into strOut, replacing what it held but keeping its buffer (a bound member
    // takes a value per move). Bytes that are no UTF-8 read as kept bytes (KeptByte), which a write gives back.
    static void ReadText(const SCell& cell, std::wstring& strOut);
    // Any cell as a bound value (for the conversions a binder of another type makes).
    static CDbiValue GetValue(const SCell& cell);

private:
    // Rows per block: a power of two, so that finding a row costs a shift and a mask.
    static constexpr size_t s_nRowShift = 8;
    static constexpr size_t s_nBlockRows = size_t{1} << s_nRowShift;
    // Bytes of the first text block and of the largest; each new block is twice the one before, so a
    // small result takes little, and a row of longer texts gets a block of its own. Blocks stay below
    // the size the allocator maps (and unmaps) one by one.
    static constexpr size_t s_nFirstTextBlock = size_t{1} << 12;
    static constexpr size_t s_nTextBlock = size_t{1} << 16;
    // A row is Stride() words: the rowid, the address of the row's texts, one value per column, then
    // the columns' type bytes.
    static constexpr size_t s_nRowIdWord = 0;
    static constexpr size_t s_nTextsWord = 1;
    static constexpr size_t s_nFirstValueWord = 2;
    // Where a text lies among its row's texts: offset and length, in the value word of its cell.
    struct STextPlace
    {
        std::uint32_t nOffset;
        std::uint32_t nLength;
    };
    // A text of the row being stored: where SQLite (or the edit) holds its bytes.
    struct SPendingText
    {
        size_t nColumn;
        const char* pszBytes;
        size_t nBytes;
    };
    // A piece of the store's memory, rows or texts, in words (so that rows are aligned).
    struct SBlock
    {
        std::unique_ptr<std::uint64_t[]> pWords;
        size_t nWords = 0;
    };
    struct STextBlock
    {
        SBlock memory;
        size_t nUsed = 0; // bytes
        char* Bytes() { return reinterpret_cast<char*>(memory.pWords.get()); }
        size_t Capacity() const { return memory.nWords * sizeof(std::uint64_t); }
    };

    size_t Stride() const { return s_nFirstValueWord + m_nColumns + (m_nColumns + 7) / 8; }
    const std::uint64_t* Row(size_t nRow) const
    {
        return m_vctBlocks[nRow >> s_nRowShift].pWords.get() + (nRow & (s_nBlockRows - 1)) * Stride();
    }
    std::uint64_t* Row(size_t nRow)
    {
        return m_vctBlocks[nRow >> s_nRowShift].pWords.get() + (nRow & (s_nBlockRows - 1)) * Stride();
    }
    const unsigned char* Types(const std::uint64_t* pRow) const
    {
        return reinterpret_cast<const unsigned char*>(pRow + s_nFirstValueWord + m_nColumns);
    }
    unsigned char* Types(std::uint64_t* pRow) { return reinterpret_cast<unsigned char*>(pRow + s_nFirstValueWord + m_nColumns); }
    // A block of at least nWords words: one a store of the thread gave up, else a new one.
    static SBlock NewBlock(size_t nWords);
    // Room for a new last row, made or taken from the blocks kept.
    std::uint64_t* NewRow();
    // Copies the texts of m_vctPending side by side into one text block and records them in pRow.
    void StoreTexts(std::uint64_t* pRow);
    // Room for nBytes bytes, side by side in one text block, without moving any text already kept.
    char* TextRoom(size_t nBytes);
    // Hands every block on to the next store of the thread (or frees it).
    void ReleaseBlocks() noexcept;

    size_t m_nColumns = 0;
    size_t m_nRows = 0;
    std::vector<SBlock> m_vctBlocks;    // s_nBlockRows rows each; those past the rows kept for reuse
    std::vector<STextBlock> m_vctTexts; // text blocks; a block never grows
    size_t m_nTextsUsed = 0;            // text blocks in use; the others kept for reuse
    std::vector<SPendingText> m_vctPending; // the texts of the row being stored (kept to save allocations)
};
