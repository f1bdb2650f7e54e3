// One transaction across two rules files: a failure at any write or at the commit, or a process killed
// at any moment, leaves both files as before or both as after, never one of each.

#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiFaultInjector.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "support/CrashAtFileChange.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The rows the work adds: into "pbzuser1" and into "PBZUser2", one table each.
const wchar_t* const s_pszUserTable = L"Customization";
const wchar_t* const s_pszWorkTypeTable = L"WorkType14";

void AddRows(const wchar_t* pszDatabase, const wchar_t* pszTable, int iRows)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    for (int i = 0; i < iRows; ++i)
        sql.Execute(CString(L"INSERT INTO ") + pszTable + L" DEFAULT VALUES");
}

// The row count of a table, read through a connection of its own (as the next start of the program
// reads the file: a journal left behind is finished or undone first).
long CountRows(const fs::path& file, const char* pszTable)
{
    sqlite3* pDb = nullptr;
    long lCount = -1;
    if (sqlite3_open_v2(file.string().c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* pStmt = nullptr;
        const std::string strSQL = std::string("SELECT COUNT(*) FROM ") + pszTable;
        if (sqlite3_prepare_v2(pDb, strSQL.c_str(), -1, &pStmt, nullptr) == SQLITE_OK && sqlite3_step(pStmt) == SQLITE_ROW)
            lCount = sqlite3_column_int64(pStmt, 0);
        sqlite3_finalize(pStmt);
    }
    sqlite3_close_v2(pDb);
    return lCount;
}

class DbiCrossFileTransactionTest : public ::testing::Test
{
protected:
    // (rows of the user table, rows of the work-type table) as the files hold them.
    std::pair<long, long> Counts() const
    {
        return {CountRows(m_db.GetFile(L"pbzuser1"), "Customization"), CountRows(m_db.GetFile(L"PBZUser2"), "WorkType14")};
    }

    CTestRulesDatabase m_db{false};
};

} // namespace

TEST_F(DbiCrossFileTransactionTest, BothFilesKeepTheWritesOrNeitherDoes)
{
    enum class EEnd { eCommit, eFaultInSecondFile, eFaultAtCommit, eScopeEnd };
    struct SCase
    {
        const char* pszWhat;
        EEnd eEnd;
        std::pair<long, long> expected;
    };
    const SCase aCases[] = {
        {"committed", EEnd::eCommit, {2, 3}},
        {"a write of the second file fails after the first file's writes", EEnd::eFaultInSecondFile, {0, 0}},
        {"the commit fails", EEnd::eFaultAtCommit, {0, 0}},
        {"the scope ends without a commit", EEnd::eScopeEnd, {0, 0}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        for (const wchar_t* pszDatabase : {L"pbzuser1", L"PBZUser2"}) {
            CDirectSQL sql;
            sql.Connect(pszDatabase);
            sql.Execute(CString(L"DELETE FROM ") + (pszDatabase == CString(L"pbzuser1") ? s_pszUserTable : s_pszWorkTypeTable));
        }
        bool bFailed = false;
        try {
            CDbiTransaction transaction({L"pbzuser1", L"pbzuser2"});
            AddRows(L"pbzuser1", s_pszUserTable, 2);
            {
                const long lFailing = c.eEnd == EEnd::eFaultInSecondFile ? 2 : c.eEnd == EEnd::eFaultAtCommit ? 1 : 0;
                const CDbiFaultInjector injector(lFailing, c.eEnd == EEnd::eFaultAtCommit ? CDbiFaultInjector::EFault::eCommit
                                                                                           : CDbiFaultInjector::EFault::eWrite);
                AddRows(L"PBZUser2", s_pszWorkTypeTable, 3);
                if (c.eEnd != EEnd::eScopeEnd)
                    transaction.Commit();
            }
        } catch (CEavException& e) {
            bFailed = true;
            EXPECT_NE(e.GetText().Find(L"Injected fault"), -1) << e.GetText();
        }
        EXPECT_EQ(bFailed, c.eEnd == EEnd::eFaultInSecondFile || c.eEnd == EEnd::eFaultAtCommit);
        EXPECT_EQ(Counts(), c.expected);
    }

    // Afterwards each file has its own connection again: a transaction on one alone leaves the other.
    {
        CDbiTransaction transaction(L"PBZUser2");
        AddRows(L"PBZUser2", s_pszWorkTypeTable, 1);
        AddRows(L"pbzuser1", s_pszUserTable, 1);
    }
    EXPECT_EQ(Counts(), (std::pair<long, long>{1, 0}));
}

TEST_F(DbiCrossFileTransactionTest, FilesThatShareATableOrAnOpenTransactionAreRefused)
{
    // The maker's and the user's door-fitting rules have the same tables: a statement could not tell
    // which file it writes.
    try {
        CDbiTransaction transaction({L"PBZ", L"PBZUser2"});
        ADD_FAILURE() << "PBZ and PBZUser2 were joined";
    } catch (CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"both hold the table"), -1) << e.GetText();
    }
    {
        CDbiTransaction open(L"PBZUser2");
        EXPECT_THROW(CDbiTransaction({L"pbzuser1", L"PBZUser2"}), CEavException);
    }
    {
        CDbiTransaction open(L"pbzuser1");
        EXPECT_THROW(CDbiTransaction({L"pbzuser1", L"PBZUser2"}), CEavException);
    }
    // Nothing stays joined after a refusal.
    CDbiTransaction transaction({L"pbzuser1", L"PBZUser2"});
    AddRows(L"PBZUser2", s_pszWorkTypeTable, 1);
    transaction.Commit();
    EXPECT_EQ(Counts(), (std::pair<long, long>{0, 1}));
}

// Rules that a database tool left in write-ahead mode, one file or both: the program's own connection to each
// (open since its last read) kept SQLite from leaving that mode for the commit across the files, and every such
// commit failed with "database is locked".
TEST_F(DbiCrossFileTransactionTest, FilesInWriteAheadModeAreCommittedTogether)
{
    struct SCase
    {
        const char* pszWhat;
        bool bUserInLog;     // pbzuser1 in write-ahead mode
        bool bWorkTypeInLog; // PBZUser2 in write-ahead mode
    };
    const SCase aCases[] = {
        {"pbzuser1 in write-ahead mode", true, false},
        {"PBZUser2 in write-ahead mode", false, true},
        {"both in write-ahead mode", true, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        DbiCloseAllDatabases();
        for (const auto& [pszDatabase, bInLog] : {std::pair{L"pbzuser1", c.bUserInLog}, std::pair{L"PBZUser2", c.bWorkTypeInLog}}) {
            sqlite3* pDb = nullptr;
            ASSERT_EQ(sqlite3_open(m_db.GetFile(pszDatabase).string().c_str(), &pDb), SQLITE_OK);
            const std::string strMode = bInLog ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
            EXPECT_EQ(sqlite3_exec(pDb, strMode.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(pDb);
        }
        const std::pair<long, long> before = Counts();
        // Each file read and written through its own connection first, as a restore reads the rules it replaces.
        AddRows(L"pbzuser1", s_pszUserTable, 1);
        AddRows(L"PBZUser2", s_pszWorkTypeTable, 1);
        try {
            CDbiTransaction transaction({L"pbzuser1", L"PBZUser2"});
            AddRows(L"pbzuser1", s_pszUserTable, 2);
            AddRows(L"PBZUser2", s_pszWorkTypeTable, 3);
            transaction.Commit();
        } catch (CEavException& e) {
            ADD_FAILURE() << e.GetText().ToUtf8();
        }
        EXPECT_EQ(Counts(), (std::pair<long, long>{before.first + 3, before.second + 4}));
    }
}

TEST_F(DbiCrossFileTransactionTest, AProcessKilledAtAnyMomentLeavesBothFilesOldOrBothNew)
{
    DbiCloseAllDatabases();
    const fs::path dir = m_db.GetDirectory();
    const fs::path pristine = dir / "pristine";
    fs::create_directory(pristine);
    for (const wchar_t* pszDatabase : {L"pbzuser1", L"PBZUser2"})
        fs::copy_file(m_db.GetFile(pszDatabase), pristine / m_db.GetFile(pszDatabase).filename());

    auto work = [] {
        CDbiTransaction transaction({L"pbzuser1", L"PBZUser2"});
        AddRows(L"pbzuser1", s_pszUserTable, 2);
        AddRows(L"PBZUser2", s_pszWorkTypeTable, 3);
        transaction.Commit();
    };
    long lChange = 1;
    long lNew = 0;
    for (ECrashRun eRun = ECrashRun::eCrashed; eRun == ECrashRun::eCrashed && lChange < 1000; ++lChange) {
        eRun = RunCrashingAt(lChange, work);
        ASSERT_NE(eRun, ECrashRun::eFailed) << "at change " << lChange;
        const std::pair<long, long> counts = Counts();
        EXPECT_TRUE(counts == (std::pair<long, long>{0, 0}) || counts == (std::pair<long, long>{2, 3}))
            << "killed before file change " << lChange << ": " << counts.first << " and " << counts.second << " rows";
        if (counts.first == 2)
            ++lNew;
        // The old files again, without any journal the crash left.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            const std::string strName = entry.path().filename().string();
            if (entry.is_regular_file() && (strName.rfind("pbzuser1.sqlite", 0) == 0 || strName.rfind("PBZUser2.sqlite", 0) == 0))
                fs::remove(entry.path());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(pristine))
            fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    // The run went past the commit: some crashes came after it and kept everything.
    EXPECT_GT(lChange, 5);
    EXPECT_GE(lNew, 1);
}
