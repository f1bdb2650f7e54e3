// What another process holding the database file does to a commit: a reader's lock makes the commit
// fail, and then nothing of the unit of work may stay behind, neither its writes nor an open transaction
// that would swallow every later write of the connection.

#include "DbiTestRecordsets.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiRewrite.h"
#include "dbi/DbiTransaction.h"
#include "eav/EavException.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>

namespace {

// A second connection to a database file, as another process would hold it, outside the layer.
class CForeignConnection
{
public:
    explicit CForeignConnection(const std::filesystem::path& path)
    {
        if (sqlite3_open_v2(path.string().c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.string());
    }
    ~CForeignConnection() { sqlite3_close_v2(m_pDb); }
    CForeignConnection(const CForeignConnection&) = delete;
    CForeignConnection& operator=(const CForeignConnection&) = delete;

    // Begins a read transaction and reads, so it holds the shared lock until EndRead.
    void BeginRead() { Exec("BEGIN; SELECT COUNT(*) FROM CleatsData;"); }
    void EndRead() { Exec("COMMIT"); }

    // The articles of the cleat table as this connection sees them (committed rows only), in table order.
    std::string Articles()
    {
        std::string str;
        sqlite3_stmt* pStmt = nullptr;
        sqlite3_prepare_v2(m_pDb, "SELECT Article FROM CleatsData ORDER BY rowid", -1, &pStmt, nullptr);
        while (sqlite3_step(pStmt) == SQLITE_ROW)
            str += reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0));
        sqlite3_finalize(pStmt);
        return str;
    }

private:
    void Exec(const char* pszSQL)
    {
        char* pszError = nullptr;
        if (sqlite3_exec(m_pDb, pszSQL, nullptr, nullptr, &pszError) != SQLITE_OK) {
            const std::string strError = pszError ? pszError : "?";
            sqlite3_free(pszError);
            throw std::runtime_error(strError);
        }
    }

    sqlite3* m_pDb = nullptr;
};

void AddCleat(CTestCleatsSet& rs, const wchar_t* pszArticle)
{
    rs.AddNew();
    rs.m_row = {pszArticle, L"p", L"1"};
    rs.Update();
}

void AddCleat(const wchar_t* pszArticle)
{
    CTestCleatsSet rs;
    rs.Open();
    AddCleat(rs, pszArticle);
}

struct SUnitOfWork
{
    const char* pszName;
    // Writes "X" in place of the table's rows and tries to commit: the commit must throw.
    std::function<void()> fnWriteAndCommit;
};

TEST(DbiLockedDatabase, ACommitThatAReaderBlocksRollsBackAndLeavesNoTransactionOpen)
{
    const SUnitOfWork aCases[] = {
        {"transaction",
         [] {
             CDbiTransaction transaction(L"GeneralWorking");
             AddCleat(L"X");
             EXPECT_THROW(transaction.Commit(), CEavException);
             EXPECT_FALSE(transaction.IsActive());
         }},
        {"rewrite",
         [] {
             CTestCleatsSet rs;
             rs.Open();
             CDbiRewrite rewrite(rs);
             rs.DeleteAll();
             AddCleat(rs, L"X");
             try {
                 rewrite.Commit();
                 ADD_FAILURE() << "the commit succeeded";
             } catch (const CEavException& e) {
                 EXPECT_NE(e.GetFullText().Find(L"database is locked"), -1) << e.GetFullText().ToUtf8();
                 EXPECT_NE(e.GetFullText().Find(L"rolled back"), -1) << e.GetFullText().ToUtf8();
             }
             EXPECT_FALSE(rewrite.IsActive());
             EXPECT_THROW(AddCleat(rs, L"Y"), CEavException); // the rewrite is over: no write on its own
         }},
        {"rewrite ended by ExecuteDefault",
         [] {
             CTestCleatsSet rs;
             rs.Open();
             rs.DeleteAll();
             AddCleat(rs, L"X");
             EXPECT_THROW(rs.ExecuteDefault(), CEavException);
             EXPECT_THROW(AddCleat(rs, L"Y"), CEavException);
             rs.Close();
         }},
    };
    for (const SUnitOfWork& testCase : aCases) {
        SCOPED_TRACE(testCase.pszName);
        CTestRulesDatabase db(false);
        AddCleat(L"A");
        // Fail at once instead of waiting for the reader.
        CDbiConnection::Get(L"GeneralWorking")->SetBusyTimeout(0);
        CForeignConnection reader(db.GetFile(L"GeneralWorking"));
        reader.BeginRead();
        testCase.fnWriteAndCommit();
        reader.EndRead();

        // The connection is back in autocommit: the next write reaches the file at once.
        AddCleat(L"B");
        CForeignConnection other(db.GetFile(L"GeneralWorking"));
        EXPECT_EQ(other.Articles(), "AB");
    }
}

} // namespace
