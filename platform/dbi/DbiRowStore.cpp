#include "dbi/DbiRowStore.h"

#include "afx/CodePage.h"
#include "eav/EavException.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace {

std::uint64_t IntegerWord(long long llValue) { return static_cast<std::uint64_t>(llValue); }
std::uint64_t RealWord(double dValue) { return std::bit_cast<std::uint64_t>(dValue); }

// The large blocks of the stores of one thread that are gone, for the next store to fill. Without them
// every large read faults in fresh pages: the allocator hands memory of that size back to the system
// as soon as a store frees it. Small blocks are left to the allocator, which keeps them anyway.
class CSpareBlocks
{
public:
    CSpareBlocks() = default;
    CSpareBlocks(const CSpareBlocks&) = delete;
    CSpareBlocks& operator=(const CSpareBlocks&) = delete;
    ~CSpareBlocks() { s_bGone = true; }

    // The blocks of the calling thread; null once they are destroyed (a store that lives in a static
    // object ends after them, as the thread or program ends).
    static CSpareBlocks* OfThread()
    {
        thread_local CSpareBlocks s_spare;
        return s_bGone ? nullptr : &s_spare;
    }

    // The smallest kept block of at least nWords words, with its size, or a null block.
    std::pair<std::unique_ptr<std::uint64_t[]>, size_t> Take(size_t nWords)
    {
        size_t nBest = m_vctBlocks.size();
        for (size_t i = 0; i < m_vctBlocks.size(); ++i) {
            const size_t nSize = m_vctBlocks[i].second;
            if (nSize >= nWords && (nBest == m_vctBlocks.size() || nSize < m_vctBlocks[nBest].second))
                nBest = i;
        }
        if (nBest == m_vctBlocks.size())
            return {nullptr, 0};
        auto block = std::move(m_vctBlocks[nBest]);
        m_vctBlocks.erase(m_vctBlocks.begin() + static_cast<std::ptrdiff_t>(nBest));
        m_nWords -= block.second;
        return block;
    }
    // Keeps the block while the kept ones stay under the bound, else frees it.
    void Give(std::unique_ptr<std::uint64_t[]> pWords, size_t nWords) noexcept
    {
        if (!pWords || nWords < s_nSmallestWords || m_nWords + nWords > s_nMostWords)
            return;
        try {
            m_vctBlocks.emplace_back(std::move(pWords), nWords);
            m_nWords += nWords;
        } catch (const std::bad_alloc&) {
            // Not kept: the block is freed with pWords.
        }
    }

private:
    static constexpr size_t s_nSmallestWords = size_t{1} << 12; // 32 KB
    static constexpr size_t s_nMostWords = size_t{1} << 20;      // 8 MB
    static thread_local bool s_bGone; // plain data: readable after the blocks are destroyed
    std::vector<std::pair<std::unique_ptr<std::uint64_t[]>, size_t>> m_vctBlocks;
    size_t m_nWords = 0;
};

thread_local bool CSpareBlocks::s_bGone = false;

// Hands a block on to the next store of the thread, or frees it.
void GiveSpare(std::unique_ptr<std::uint64_t[]> pWords, size_t nWords) noexcept
{
    if (CSpareBlocks* pSpare = CSpareBlocks::OfThread())
        pSpare->Give(std::move(pWords), nWords);
}

} // namespace

CDbiRowStore::~CDbiRowStore()
{
    ReleaseBlocks();
}

void CDbiRowStore::ReleaseBlocks() noexcept
{
    for (SBlock& block : m_vctBlocks)
        GiveSpare(std::move(block.pWords), block.nWords);
    m_vctBlocks.clear();
    for (STextBlock& block : m_vctTexts)
        GiveSpare(std::move(block.memory.pWords), block.memory.nWords);
    m_vctTexts.clear();
    m_nTextsUsed = 0;
}

void CDbiRowStore::Reset(size_t nColumns)
{
    // Blocks of the same width are kept for the next rows: a requery of a rule table fills them again
    // without asking the allocator, or the system, for fresh pages. A closed recordset keeps none.
    if (nColumns == 0) {
        ReleaseBlocks();
    } else if (nColumns != m_nColumns) {
        for (SBlock& block : m_vctBlocks)
            GiveSpare(std::move(block.pWords), block.nWords);
        m_vctBlocks.clear();
    }
    m_nColumns = nColumns;
    m_nRows = 0;
    for (size_t i = 0; i < m_nTextsUsed; ++i)
        m_vctTexts[i].nUsed = 0;
    m_nTextsUsed = 0;
}

CDbiRowStore::SBlock CDbiRowStore::NewBlock(size_t nWords)
{
    if (CSpareBlocks* pSpare = CSpareBlocks::OfThread()) {
        auto [pWords, nKept] = pSpare->Take(nWords);
        if (pWords)
            return SBlock{std::move(pWords), nKept};
    }
    return SBlock{std::make_unique_for_overwrite<std::uint64_t[]>(nWords), nWords};
}

std::uint64_t* CDbiRowStore::NewRow()
{
    if ((m_nRows >> s_nRowShift) == m_vctBlocks.size())
        m_vctBlocks.push_back(NewBlock(s_nBlockRows * Stride()));
    return Row(m_nRows++);
}

char* CDbiRowStore::TextRoom(size_t nBytes)
{
    if (m_nTextsUsed > 0) {
        STextBlock& block = m_vctTexts[m_nTextsUsed - 1];
        if (block.Capacity() - block.nUsed >= nBytes) {
            char* pRoom = block.Bytes() + block.nUsed;
            block.nUsed += nBytes;
            return pRoom;
        }
    }
    // The next kept block, else a new one; a block is never grown, so no text in it ever moves.
    if (m_nTextsUsed == m_vctTexts.size() || m_vctTexts[m_nTextsUsed].Capacity() < nBytes) {
        const size_t nLast = m_nTextsUsed > 0 ? m_vctTexts[m_nTextsUsed - 1].Capacity() : 0;
        const size_t nCapacity = std::max(std::clamp(2 * nLast, s_nFirstTextBlock, s_nTextBlock), nBytes);
        STextBlock block;
        block.memory = NewBlock((nCapacity + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
        m_vctTexts.insert(m_vctTexts.begin() + static_cast<std::ptrdiff_t>(m_nTextsUsed), std::move(block));
    }
    STextBlock& block = m_vctTexts[m_nTextsUsed++];
    block.nUsed = nBytes;
    return block.Bytes();
}

void CDbiRowStore::StoreTexts(std::uint64_t* pRow)
{
    size_t nBytes = 0;
    for (const SPendingText& text : m_vctPending)
        nBytes += text.nBytes;
    // Offsets and lengths are 32 bits to keep a value in one word; four billion bytes are no rule row.
    if (nBytes > UINT32_MAX)
        throw CEavException(L"A query result holds a row of texts longer than a recordset can keep", L"DbiRowStore",
                            __LINE__);
    char* pTexts = nBytes > 0 ? TextRoom(nBytes) : nullptr;
    pRow[s_nTextsWord] = reinterpret_cast<std::uintptr_t>(pTexts);
    size_t nOffset = 0;
    for (const SPendingText& text : m_vctPending) {
        if (text.nBytes > 0)
            std::memcpy(pTexts + nOffset, text.pszBytes, text.nBytes);
        const STextPlace place{static_cast<std::uint32_t>(nOffset), static_cast<std::uint32_t>(text.nBytes)};
        std::memcpy(&pRow[s_nFirstValueWord + text.nColumn], &place, sizeof place);
        nOffset += text.nBytes;
    }
    m_vctPending.clear();
}

void CDbiRowStore::AppendRow(sqlite3_stmt* pStmt, bool bRowId)
{
    const int nFirst = bRowId ? 1 : 0;
    std::uint64_t* pRow = NewRow();
    pRow[s_nRowIdWord] = IntegerWord(bRowId ? sqlite3_column_int64(pStmt, 0) : 0);
    std::uint64_t* pValues = pRow + s_nFirstValueWord;
    unsigned char* pTypes = Types(pRow);
    // The texts are gathered first and then copied side by side: SQLite's text pointers stay valid for
    // the whole row, since no column is asked for twice.
    m_vctPending.clear();
    for (size_t i = 0; i < m_nColumns; ++i) {
        const int nColumn = static_cast<int>(i) + nFirst;
        switch (sqlite3_column_type(pStmt, nColumn)) {
        case SQLITE_INTEGER:
            pTypes[i] = static_cast<unsigned char>(ECell::eInteger);
            pValues[i] = IntegerWord(sqlite3_column_int64(pStmt, nColumn));
            break;
        case SQLITE_FLOAT:
            pTypes[i] = static_cast<unsigned char>(ECell::eReal);
            pValues[i] = RealWord(sqlite3_column_double(pStmt, nColumn));
            break;
        case SQLITE_NULL:
            pTypes[i] = static_cast<unsigned char>(ECell::eNull);
            pValues[i] = 0;
            break;
        default: {
            const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nColumn));
            const auto nBytes = static_cast<size_t>(sqlite3_column_bytes(pStmt, nColumn));
            pTypes[i] = static_cast<unsigned char>(ECell::eText);
            m_vctPending.push_back({i, pText, pText ? nBytes : 0});
            break;
        }
        }
    }
    StoreTexts(pRow);
}

void CDbiRowStore::SetRow(size_t nRow, const std::vector<CDbiValue>& vctValues)
{
    std::uint64_t* pRow = Row(nRow);
    std::uint64_t* pValues = pRow + s_nFirstValueWord;
    unsigned char* pTypes = Types(pRow);
    // The row's texts are written anew, side by side; the old ones stay in their block unused: edits
    // are few, and the blocks go with the query. Texts the row keeps are copied from where they are.
    std::vector<std::string> vctUtf8;
    vctUtf8.reserve(m_nColumns);
    m_vctPending.clear();
    for (size_t i = 0; i < m_nColumns; ++i) {
        if (i < vctValues.size()) {
            const CDbiValue::Variant& value = vctValues[i].Get();
            if (std::holds_alternative<long>(value)) {
                pTypes[i] = static_cast<unsigned char>(ECell::eInteger);
                pValues[i] = IntegerWord(std::get<long>(value));
            } else if (std::holds_alternative<double>(value)) {
                pTypes[i] = static_cast<unsigned char>(ECell::eReal);
                pValues[i] = RealWord(std::get<double>(value));
            } else if (std::holds_alternative<bool>(value)) {
                pTypes[i] = static_cast<unsigned char>(ECell::eInteger); // stored as the database stores yes and no
                pValues[i] = IntegerWord(std::get<bool>(value) ? -1 : 0);
            } else if (std::holds_alternative<CString>(value)) {
                pTypes[i] = static_cast<unsigned char>(ECell::eText);
                const std::string& strUtf8 = vctUtf8.emplace_back(std::get<CString>(value).ToUtf8());
                m_vctPending.push_back({i, strUtf8.data(), strUtf8.size()});
            } else {
                pTypes[i] = static_cast<unsigned char>(ECell::eNull);
                pValues[i] = 0;
            }
        } else if (pTypes[i] == static_cast<unsigned char>(ECell::eText)) {
            const std::string_view text = GetText(GetCell(nRow, i));
            m_vctPending.push_back({i, text.data(), text.size()});
        }
    }
    StoreTexts(pRow);
}

void CDbiRowStore::EraseRow(size_t nRow)
{
    for (size_t n = nRow; n + 1 < m_nRows; ++n)
        std::copy(Row(n + 1), Row(n + 1) + Stride(), Row(n));
    --m_nRows;
}

CDbiRowStore::SCell CDbiRowStore::GetCell(size_t nRow, size_t nColumn) const
{
    const std::uint64_t* pRow = Row(nRow);
    const std::uint64_t word = pRow[s_nFirstValueWord + nColumn];
    SCell cell{};
    cell.eType = static_cast<ECell>(Types(pRow)[nColumn]);
    switch (cell.eType) {
    case ECell::eInteger:
        cell.llValue = static_cast<long long>(word);
        break;
    case ECell::eReal:
        cell.dValue = std::bit_cast<double>(word);
        break;
    case ECell::eText: {
        STextPlace place;
        std::memcpy(&place, &word, sizeof place);
        cell.nTextLength = place.nLength;
        cell.pszText = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(pRow[s_nTextsWord])) + place.nOffset;
        break;
    }
    case ECell::eNull:
        break;
    }
    return cell;
}

void CDbiRowStore::ReadText(const SCell& cell, std::wstring& strOut)
{
    // Rule values are mostly plain ASCII: those bytes are widened in one pass, the rest from the first
    // other byte on goes through the UTF-8 reader.
    const std::string_view text = GetText(cell);
    strOut.resize(text.size());
    wchar_t* pOut = strOut.data();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            strOut.resize(i);
            AppendFromUtf8KeepingBytes(text.substr(i), strOut);
            return;
        }
        pOut[i] = static_cast<wchar_t>(b);
    }
}

CDbiValue CDbiRowStore::GetValue(const SCell& cell)
{
    switch (cell.eType) {
    case ECell::eInteger:
        return CDbiValue(static_cast<long>(cell.llValue));
    case ECell::eReal:
        return CDbiValue(cell.dValue);
    case ECell::eText: {
        std::wstring strText;
        ReadText(cell, strText);
        return CDbiValue(CString(std::move(strText)));
    }
    case ECell::eNull:
        break;
    }
    return CDbiValue();
}
