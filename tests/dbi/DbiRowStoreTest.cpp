// The row store of a recordset: rows read from a statement come back cell for cell, across the blocks
// the store keeps them in, and a row once read never moves while later rows are added.

#include "afx/CodePage.h"
#include "dbi/DbiRowStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <thread>

namespace {

// An in-memory database with a table of nRows rows: a number, a real, a text that grows with the row
// (every hundredth one longer than a text block) and a NULL in every third row.
class DbiRowStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_pDb), SQLITE_OK);
        Exec("CREATE TABLE T (N INTEGER, R REAL, S TEXT, Z INTEGER)");
        Exec("BEGIN");
        sqlite3_stmt* pInsert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_pDb, "INSERT INTO T VALUES (?, ?, ?, ?)", -1, &pInsert, nullptr), SQLITE_OK);
        for (int i = 0; i < s_nRows; ++i) {
            const std::string strText = Text(i);
            sqlite3_bind_int(pInsert, 1, i);
            sqlite3_bind_double(pInsert, 2, i + 0.5);
            sqlite3_bind_text(pInsert, 3, strText.c_str(), static_cast<int>(strText.size()), SQLITE_TRANSIENT);
            if (i % 3 == 0)
                sqlite3_bind_null(pInsert, 4);
            else
                sqlite3_bind_int(pInsert, 4, -i);
            ASSERT_EQ(sqlite3_step(pInsert), SQLITE_DONE);
            sqlite3_reset(pInsert);
        }
        sqlite3_finalize(pInsert);
        Exec("COMMIT");
    }
    void TearDown() override { sqlite3_close(m_pDb); }

    void Exec(const char* pszSQL) { ASSERT_EQ(sqlite3_exec(m_pDb, pszSQL, nullptr, nullptr, nullptr), SQLITE_OK) << pszSQL; }

    // "Zeile <i> ä" and, every hundredth row, forty thousand more characters.
    static std::string Text(int i)
    {
        std::string str = "Zeile " + std::to_string(i) + " \xC3\xA4";
        if (i % 100 == 99)
            str += std::string(40000, static_cast<char>('a' + i % 26));
        return str;
    }
    static std::wstring WideText(int i)
    {
        std::wstring str = L"Zeile " + std::to_wstring(i) + L" \u00E4";
        if (i % 100 == 99)
            str += std::wstring(40000, static_cast<wchar_t>(L'a' + i % 26));
        return str;
    }
    // The text of a text cell, as a bound member receives it.
    static std::wstring Wide(const CDbiRowStore::SCell& cell)
    {
        std::wstring str = L"left over from an earlier row";
        CDbiRowStore::ReadText(cell, str);
        return str;
    }

    // Reads the rows of a statement into the store (by default the whole table, with the rowid).
    void Read(CDbiRowStore& store, size_t nColumns = 4,
              const std::string& strSQL = "SELECT rowid, N, R, S, Z FROM T ORDER BY rowid", bool bRowId = true)
    {
        store.Reset(nColumns);
        sqlite3_stmt* pSelect = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_pDb, strSQL.c_str(), -1, &pSelect, nullptr), SQLITE_OK) << strSQL;
        while (sqlite3_step(pSelect) == SQLITE_ROW)
            store.AppendRow(pSelect, bRowId);
        sqlite3_finalize(pSelect);
    }

    // Row nRow of the store holds table row i.
    static void ExpectRow(const CDbiRowStore& store, size_t nRow, int i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.GetRowId(nRow), i + 1);
        EXPECT_EQ(store.GetCell(nRow, 0).eType, CDbiRowStore::ECell::eInteger);
        EXPECT_EQ(store.GetCell(nRow, 0).llValue, i);
        EXPECT_EQ(store.GetCell(nRow, 1).eType, CDbiRowStore::ECell::eReal);
        EXPECT_EQ(store.GetCell(nRow, 1).dValue, i + 0.5);
        ASSERT_EQ(store.GetCell(nRow, 2).eType, CDbiRowStore::ECell::eText);
        EXPECT_EQ(store.GetText(store.GetCell(nRow, 2)), Text(i));
        EXPECT_EQ(Wide(store.GetCell(nRow, 2)), WideText(i));
        if (i % 3 == 0) {
            EXPECT_EQ(store.GetCell(nRow, 3).eType, CDbiRowStore::ECell::eNull);
        } else {
            EXPECT_EQ(store.GetCell(nRow, 3).llValue, -i);
        }
    }

    static constexpr int s_nRows = 2000;
    sqlite3* m_pDb = nullptr;
};

} // namespace

TEST_F(DbiRowStoreTest, EveryCellComesBackAndNoRowMovesWhileMoreAreRead)
{
    CDbiRowStore store;
    store.Reset(4);
    sqlite3_stmt* pSelect = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_pDb, "SELECT rowid, N, R, S, Z FROM T ORDER BY rowid", -1, &pSelect, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(pSelect), SQLITE_ROW);
    store.AppendRow(pSelect, true);
    const char* pszFirstText = store.GetText(store.GetCell(0, 2)).data();
    while (sqlite3_step(pSelect) == SQLITE_ROW)
        store.AppendRow(pSelect, true);
    sqlite3_finalize(pSelect);

    ASSERT_EQ(store.GetRowCount(), static_cast<size_t>(s_nRows));
    EXPECT_EQ(store.GetText(store.GetCell(0, 2)).data(), pszFirstText);
    for (int i = 0; i < s_nRows; ++i)
        ExpectRow(store, static_cast<size_t>(i), i);

    // Read again into the same store (a requery): the same rows, nothing left over from the first read.
    Read(store);
    ASSERT_EQ(store.GetRowCount(), static_cast<size_t>(s_nRows));
    for (int i : {0, 1, 99, 255, 256, 257, 1999})
        ExpectRow(store, static_cast<size_t>(i), i);
}

TEST_F(DbiRowStoreTest, AStoreFillingTheBlocksAnotherLeftHoldsOnlyItsOwnRows)
{
    // The first store's blocks, full of its rows, go to the next store of the thread: a narrower result
    // read into them must show its own cells and texts, never the rows that were there.
    {
        CDbiRowStore first;
        Read(first);
    }
    CDbiRowStore second;
    Read(second, 2, "SELECT rowid, S, Z FROM T ORDER BY rowid DESC");
    ASSERT_EQ(second.GetRowCount(), static_cast<size_t>(s_nRows));
    for (int n = 0; n < s_nRows; ++n) {
        const int i = s_nRows - 1 - n;
        SCOPED_TRACE(i);
        EXPECT_EQ(second.GetRowId(static_cast<size_t>(n)), i + 1);
        EXPECT_EQ(Wide(second.GetCell(static_cast<size_t>(n), 0)), WideText(i));
        EXPECT_EQ(second.GetCell(static_cast<size_t>(n), 1).eType,
                  i % 3 == 0 ? CDbiRowStore::ECell::eNull : CDbiRowStore::ECell::eInteger);
    }
}

TEST_F(DbiRowStoreTest, AStoreEndingAfterItsThreadsSpareBlocksLeavesThemAlone)
{
    // A store in an object that ends with the thread (or program) after the spare blocks of the thread
    // gives its blocks back to the allocator, not to the spare blocks that are gone.
    std::thread([this] {
        thread_local CDbiRowStore t_store; // made before the spare blocks, so ended after them
        {
            CDbiRowStore first; // leaves blocks to the spare ones
            Read(first);
        }
        Read(t_store);
        Read(t_store);
        EXPECT_EQ(t_store.GetRowCount(), static_cast<size_t>(s_nRows));
    }).join();
}

TEST_F(DbiRowStoreTest, TextsReadIntoAMemberAsTheirCharacters)
{
    // What a bound text member receives for each kind of stored text: bytes that are no UTF-8 read as
    // kept bytes, a blob as the text of its bytes, and an earlier, longer value leaves nothing behind.
    struct SCase
    {
        const char* pszValue; // an SQL expression
        std::wstring strExpected;
    };
    const SCase aCases[] = {
        {"''", L""},
        {"'AOL'", L"AOL"},
        {"CAST(X'C3A4C3B6' AS TEXT)", L"\u00E4\u00F6"},
        {"CAST(X'4C2FF09F988032' AS TEXT)", L"L/\U0001F6002"},
        {"CAST(X'41FF42' AS TEXT)", std::wstring(L"A") + KeptByte(0xFF) + L"B"},
        {"CAST(X'4142C3' AS TEXT)", std::wstring(L"AB") + KeptByte(0xC3)},
        {"CAST(X'44E4EDB3A4' AS TEXT)", std::wstring(L"D") + KeptByte(0xE4) + KeptByte(0xED) + KeptByte(0xB3) + KeptByte(0xA4)},
        {"X'313233'", L"123"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszValue);
        CDbiRowStore store;
        Read(store, 1, std::string("SELECT ") + c.pszValue, false);
        ASSERT_EQ(store.GetRowCount(), 1u);
        ASSERT_EQ(store.GetCell(0, 0).eType, CDbiRowStore::ECell::eText);
        EXPECT_EQ(Wide(store.GetCell(0, 0)), c.strExpected);
        EXPECT_EQ(CDbiRowStore::GetValue(store.GetCell(0, 0)).AsText(), CString(c.strExpected));
        EXPECT_EQ(store.GetRowId(0), 0);
    }
}

TEST_F(DbiRowStoreTest, EditedAndErasedRowsAcrossBlocks)
{
    CDbiRowStore store;
    Read(store);
    // Row 300 takes new values; a text edited in is kept as it was given.
    store.SetRow(300, {CDbiValue(7L), CDbiValue(true), CDbiValue(CString(L"neu \u00F6")), CDbiValue()});
    EXPECT_EQ(store.GetCell(300, 0).llValue, 7);
    EXPECT_EQ(store.GetCell(300, 1).llValue, -1); // yes, as the database stores it
    EXPECT_EQ(Wide(store.GetCell(300, 2)), L"neu \u00F6");
    EXPECT_EQ(store.GetCell(300, 3).eType, CDbiRowStore::ECell::eNull);
    EXPECT_EQ(store.GetRowId(300), 301);
    // Fewer values than columns change the first columns only; the others, texts too, stay as read.
    store.SetRow(299, {CDbiValue(L"neu")});
    EXPECT_EQ(Wide(store.GetCell(299, 0)), L"neu");
    EXPECT_EQ(store.GetCell(299, 1).dValue, 299.5);
    EXPECT_EQ(Wide(store.GetCell(299, 2)), WideText(299));
    store.SetRow(299, {CDbiValue(299L)});
    ExpectRow(store, 299, 299);

    // Erasing the last row of a block and the first row move every later row up by one.
    store.EraseRow(255);
    store.EraseRow(0);
    ASSERT_EQ(store.GetRowCount(), static_cast<size_t>(s_nRows - 2));
    ExpectRow(store, 0, 1);
    ExpectRow(store, 253, 254);
    ExpectRow(store, 254, 256);
    ExpectRow(store, 255, 257);
    EXPECT_EQ(Wide(store.GetCell(298, 2)), L"neu \u00F6");
    ExpectRow(store, static_cast<size_t>(s_nRows - 3), s_nRows - 1);
    store.EraseRow(store.GetRowCount() - 1);
    ExpectRow(store, store.GetRowCount() - 1, s_nRows - 2);

    // A store of another width starts afresh.
    store.Reset(2);
    EXPECT_EQ(store.GetRowCount(), 0u);
    EXPECT_EQ(store.GetColumnCount(), 2u);
}
