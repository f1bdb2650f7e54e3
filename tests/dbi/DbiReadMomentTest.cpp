// Several rules files read as one moment: a writer of another connection cannot commit any of them
// while the moment lives, also a file the moment has not read yet; a writer that holds a file when the
// moment begins is waited for or named; and a refused commit across files names the file that is held.

#include "afx/FileLockWait.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiFaultInjector.h"
#include "dbi/DbiReadMoment.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "eav/EavUserMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A connection of another program to one rules file, which answers at once when a lock is refused.
class COtherConnection
{
public:
    explicit COtherConnection(const fs::path& file)
    {
        sqlite3_open_v2(file.string().c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_pDb, 0);
    }
    ~COtherConnection() { sqlite3_close_v2(m_pDb); }
    COtherConnection(const COtherConnection&) = delete;
    COtherConnection& operator=(const COtherConnection&) = delete;

    // SQLite's primary result code of the statements.
    int Run(const char* pszSQL) { return sqlite3_exec(m_pDb, pszSQL, nullptr, nullptr, nullptr) & 0xff; }

private:
    sqlite3* m_pDb = nullptr;
};

long Count(const wchar_t* pszDatabase, const wchar_t* pszTable)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(CString(L"SELECT COUNT(*) FROM ") + pszTable);
    return sql.Fetch() ? sql.GetLong(0) : -1;
}

class DbiReadMomentTest : public ::testing::Test
{
protected:
    CTestRulesDatabase m_db{false};
};

} // namespace

// Without the moment, a writer's commit of the second file between the reads of the first and the second
// file is read with the first file's old rows: two moments in one read.
TEST_F(DbiReadMomentTest, AWriterCannotCommitAFileOfTheMomentUntilItEnds)
{
    COtherConnection writer(m_db.GetFile(L"PBZUser2"));
    {
        const CDbiReadMoment moment({L"pbzuser1", L"PBZUser2"});
        EXPECT_EQ(Count(L"pbzuser1", L"Customization"), 0);
        // The moment has read nothing of PBZUser2 yet; the file is held all the same.
        EXPECT_EQ(writer.Run("INSERT INTO WorkType14 DEFAULT VALUES"), SQLITE_BUSY);
        EXPECT_EQ(Count(L"PBZUser2", L"WorkType14"), 0);
    }
    EXPECT_EQ(writer.Run("INSERT INTO WorkType14 DEFAULT VALUES"), SQLITE_OK) << "the moment let the file go";
    EXPECT_EQ(Count(L"PBZUser2", L"WorkType14"), 1);
}

TEST_F(DbiReadMomentTest, AWriterHoldingAFileIsWaitedForOrNamedAndNothingIsHeldAfterARefusal)
{
    COtherConnection writer(m_db.GetFile(L"PBZUser2"));
    // The writer is committing the second file: the moment waits for it.
    ASSERT_EQ(writer.Run("BEGIN EXCLUSIVE; INSERT INTO WorkType14 DEFAULT VALUES"), SQLITE_OK);
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writer.Run("COMMIT");
    });
    {
        const CDbiReadMoment moment({L"pbzuser1", L"PBZUser2"});
        EXPECT_EQ(Count(L"PBZUser2", L"WorkType14"), 1) << "the commit is seen whole";
    }
    commit.join();

    // A writer that keeps the file past the wait: refused, naming that file, and the first file is free.
    const double dBound = CFileLockWait::GetBound();
    CFileLockWait::SetBound(0.1);
    ASSERT_EQ(writer.Run("BEGIN EXCLUSIVE"), SQLITE_OK);
    try {
        const CDbiReadMoment moment({L"pbzuser1", L"PBZUser2"});
        ADD_FAILURE() << "the moment began while a file was held";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetFullText().Find(L"database \"PBZUser2\""), -1) << e.GetFullText();
        EXPECT_NE(e.GetFullText().Find(L"for longer than 0.1 s"), -1) << e.GetFullText();
        EXPECT_EQ(e.GetFullText().Find(L"pbzuser1"), -1) << e.GetFullText();
    }
    CFileLockWait::SetBound(dBound);
    writer.Run("ROLLBACK");
    COtherConnection other(m_db.GetFile(L"pbzuser1"));
    EXPECT_EQ(other.Run("INSERT INTO Customization (ID, Wert) VALUES (7, 1)"), SQLITE_OK);
    EXPECT_FALSE(CDbiConnection::Get(L"pbzuser1")->HasOpenSavepoints());
}

// Ending a moment in which nothing was written is no commit: a test's fault at the next commit still
// hits the commit it means.
TEST_F(DbiReadMomentTest, AMomentWithoutWritesIsNoCommit)
{
    CDbiFaultInjector fault(1, CDbiFaultInjector::EFault::eCommit);
    {
        const CDbiReadMoment moment({L"pbzuser1", L"PBZUser2"});
        Count(L"pbzuser1", L"Customization");
    }
    EXPECT_EQ(fault.GetWriteCount(), 0);
}

// SQLite says only "database is locked" for a commit across files; the user must learn which file to close.
TEST_F(DbiReadMomentTest, ACommitAcrossFilesRefusedByAReaderNamesTheFileThatIsRead)
{
    for (const wchar_t* pszHeld : {L"PBZUser2", L"pbzuser1"}) {
        SCOPED_TRACE(CString(pszHeld).ToUtf8());
        COtherConnection reader(m_db.GetFile(pszHeld));
        ASSERT_EQ(reader.Run("BEGIN; SELECT COUNT(*) FROM sqlite_master"), SQLITE_OK);
        CDbiConnection::Get(L"pbzuser1")->SetBusyTimeout(50);
        CDbiTransaction transaction(std::vector<CString>{L"pbzuser1", L"PBZUser2"});
        CDirectSQL sql;
        sql.Connect(L"pbzuser1");
        sql.Execute(L"INSERT INTO Customization (ID, Wert) VALUES (8, 1)");
        sql.Connect(L"PBZUser2");
        sql.Execute(L"INSERT INTO WorkType14 DEFAULT VALUES");
        try {
            transaction.Commit();
            ADD_FAILURE() << "the commit was not refused";
        } catch (const CEavException& e) {
            const CString strOther = CString(pszHeld) == L"PBZUser2" ? L"pbzuser1" : L"PBZUser2";
            EXPECT_NE(e.GetText().Find(L"Database \"" + CString(pszHeld) + L"\""), -1) << e.GetFullText();
            EXPECT_EQ(e.GetText().Find(L"Database \"" + strOther + L"\""), -1) << e.GetFullText();
            EXPECT_NE(e.GetText().Find(L"nothing of it was kept"), -1) << e.GetFullText();
        }
        reader.Run("COMMIT");
        EXPECT_EQ(Count(L"pbzuser1", L"Customization"), 0);
        EXPECT_EQ(Count(L"PBZUser2", L"WorkType14"), 0);
    }
}

// A statement refused because another program held a file gave SQLite's "database is locked" with the
// statement; a transaction across files whose second file was held named the first file and the ATTACH
// statement. The user needs the held file and what to do, in plain words.
TEST_F(DbiReadMomentTest, AStatementRefusedByAHeldFileNamesThatFileAndNoStatement)
{
    struct SCase
    {
        const char* pszWhat;
        const wchar_t* pszHeld;
        const wchar_t* pszOther;
        bool bCompiledBefore; // the statement was compiled while the file was free (the refusal comes at its run)
        std::function<void()> fnRun;
        const wchar_t* pszWords;
    };
    const SCase aCases[] = {
        {"a read compiled while the file is held", L"pbzuser1", L"PBZUser2", false,
         [] { Count(L"pbzuser1", L"Customization"); }, L"another program is writing the file"},
        {"a read compiled before", L"pbzuser1", L"PBZUser2", true, [] { Count(L"pbzuser1", L"Customization"); },
         L"another program is writing the file"},
        {"a write", L"PBZUser2", L"pbzuser1", true,
         [] {
             CDirectSQL sql;
             sql.Connect(L"PBZUser2");
             sql.Execute(L"INSERT INTO WorkType14 DEFAULT VALUES");
         },
         L"another program is reading or writing the file"},
        {"a transaction across files whose second file is held", L"PBZUser2", L"pbzuser1", false,
         [] { CDbiTransaction transaction(std::vector<CString>{L"pbzuser1", L"PBZUser2"}); },
         L"another program is writing the file"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        DbiCloseAllDatabases();
        CDbiConnection::Get(L"pbzuser1")->SetBusyTimeout(50);
        CDbiConnection::Get(L"PBZUser2")->SetBusyTimeout(50);
        if (c.bCompiledBefore)
            c.fnRun();
        COtherConnection holder(m_db.GetFile(c.pszHeld));
        ASSERT_EQ(holder.Run("BEGIN EXCLUSIVE"), SQLITE_OK);
        try {
            c.fnRun();
            ADD_FAILURE() << "not refused";
        } catch (const CEavException& e) {
            const CString strText = EavUserMessage(e);
            EXPECT_NE(dynamic_cast<const CEavCompleteException*>(&e), nullptr) << strText.ToUtf8();
            const CString strFile = CString::FromUtf8(m_db.GetFile(c.pszHeld).string());
            EXPECT_NE(strText.Find(L"Database \"" + CString(c.pszHeld) + L"\" (" + strFile + L")"), -1) << strText.ToUtf8();
            EXPECT_EQ(strText.Find(L"Database \"" + CString(c.pszOther) + L"\""), -1) << strText.ToUtf8();
            EXPECT_NE(strText.Find(c.pszWords), -1) << strText.ToUtf8();
            EXPECT_NE(strText.Find(L"Try again when it has finished."), -1) << strText.ToUtf8();
            for (const wchar_t* pszNot : {L"Statement", L"SELECT", L"INSERT", L"ATTACH", L"locked"})
                EXPECT_EQ(strText.Find(pszNot), -1) << strText.ToUtf8();
        }
        holder.Run("ROLLBACK");
        // Free again, the same work succeeds.
        EXPECT_NO_THROW(c.fnRun());
    }
    DbiCloseAllDatabases();
}

// A moment waited silently for a held file as long as its bound: a wait that lasts more than a second is
// told once on stderr, naming the file and its writer; a shorter one says nothing.
TEST_F(DbiReadMomentTest, AWaitOfMoreThanASecondIsToldOnceNamingTheHeldFile)
{
    CDbiConnection::Get(L"PBZUser2"); // opened while free: its set-up reads nothing the test holds
    COtherConnection writer(m_db.GetFile(L"PBZUser2"));
    ASSERT_EQ(writer.Run("BEGIN EXCLUSIVE"), SQLITE_OK);
    const double dBound = CFileLockWait::GetBound();
    for (const double dWait : {0.5, 1.6}) {
        SCOPED_TRACE(dWait);
        CFileLockWait::SetBound(dWait);
        testing::internal::CaptureStderr();
        EXPECT_THROW(CDbiReadMoment({L"pbzuser1", L"PBZUser2"}), CEavException);
        const std::string strTold = testing::internal::GetCapturedStderr();
        if (dWait < 1.0) {
            EXPECT_EQ(strTold, "");
            continue;
        }
        // The writer is a connection of this process, which names no other process.
        EXPECT_EQ(strTold, "tarmex: waiting for the database \"PBZUser2\" (" + m_db.GetFile(L"PBZUser2").string() +
                               "), held by another process writing it (a restore or a table-number update?) (at most 1.6 s; "
                               "--wait gives another bound)\n");
    }
    CFileLockWait::SetBound(dBound);
    writer.Run("ROLLBACK");
}

// A file left unread is told once as a command ends, its why and the sentence after it apart: a why that is a
// refusal's text ends without a full stop, and the next sentence must not run on from it.
TEST(DbiUnreadFilesTest, AnUnreadFileIsToldInSentencesOfTheirOwn)
{
    struct SCase
    {
        const char* pszWhy;
        const char* pszAfter;
        const char* pszTold;
    };
    const SCase aCases[] = {
        {"the file x is in write-ahead mode; the command then runs", "The rules were read without that file.",
         "tarmex: warning: the file x is in write-ahead mode; the command then runs. The rules were read without that file.\n"},
        {"the journal y cannot be read.", "Until then it is kept.",
         "tarmex: warning: the journal y cannot be read. Until then it is kept.\n"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhy);
        testing::internal::CaptureStderr();
        DbiKeepUnreadSideFile(CString::FromUtf8(c.pszWhy), c.pszAfter);
        DbiTellUnreadFiles();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.pszTold);
    }
}
