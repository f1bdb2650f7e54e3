#include "DbiTestRecordsets.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiFaultInjector.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The change counter in the header of the database file at path (-1: it cannot be read), as another process
// reads it: a descriptor of this process, closed, would let go of the locks its connections hold on the file.
long long ChangeCounterSeenByAnotherProcess(const std::filesystem::path& path)
{
    int aiPipe[2] = {-1, -1};
    if (::pipe(aiPipe) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        unsigned char abyCounter[4] = {};
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool bRead = fd >= 0 && ::pread(fd, abyCounter, sizeof abyCounter, 24) == static_cast<ssize_t>(sizeof abyCounter);
        const long long llCounter = bRead ? (static_cast<long long>(abyCounter[0]) << 24 | abyCounter[1] << 16 | abyCounter[2] << 8 | abyCounter[3]) : -1;
        ::_exit(::write(aiPipe[1], &llCounter, sizeof llCounter) == static_cast<ssize_t>(sizeof llCounter) ? 0 : 1);
    }
    ::close(aiPipe[1]);
    long long llCounter = -1;
    if (::read(aiPipe[0], &llCounter, sizeof llCounter) != static_cast<ssize_t>(sizeof llCounter))
        llCounter = -1;
    ::close(aiPipe[0]);
    ::waitpid(pid, nullptr, 0);
    return llCounter;
}


class DbiTransactionTest : public ::testing::Test
{
protected:
    static void AddCleat(const wchar_t* pszArticle)
    {
        CTestCleatsSet rs;
        rs.Open();
        rs.AddNew();
        rs.m_row = {pszArticle, L"p", L"1"};
        rs.Update();
    }
    static CString Articles()
    {
        CString str;
        CTestCleatsSet rs;
        rs.SetSortExpr(L"Article");
        rs.Open();
        for (bool b = rs.MoveFirst(); b; b = rs.MoveNext())
            str += rs.m_row.m_strArticle;
        return str;
    }

    CTestRulesDatabase m_db{false};
};

TEST_F(DbiTransactionTest, CommitKeepsAndScopeEndRollsBack)
{
    {
        CDbiTransaction transaction(L"GeneralWorking");
        AddCleat(L"A");
        transaction.Commit();
        EXPECT_FALSE(transaction.IsActive());
    }
    {
        CDbiTransaction transaction(L"generalworking");
        AddCleat(L"B");
        EXPECT_EQ(Articles(), CString(L"AB"));
    }
    EXPECT_EQ(Articles(), CString(L"A"));
}

TEST_F(DbiTransactionTest, TransactionsNest)
{
    struct SCase
    {
        bool bCommitInner;
        bool bCommitOuter;
        const wchar_t* pszExpected;
    };
    const SCase aCases[] = {
        {true, true, L"IO"}, {false, true, L"O"}, {true, false, L""}, {false, false, L""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.bCommitInner << c.bCommitOuter);
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DELETE FROM CleatsData");
        {
            CDbiTransaction outer(L"GeneralWorking");
            AddCleat(L"O");
            {
                CDbiTransaction inner(L"GeneralWorking");
                AddCleat(L"I");
                if (c.bCommitInner)
                    inner.Commit();
            }
            if (c.bCommitOuter)
                outer.Commit();
        }
        EXPECT_EQ(Articles(), CString(c.pszExpected));
    }
}

TEST_F(DbiTransactionTest, TransactionsEndInsideOut)
{
    CDbiTransaction outer(L"GeneralWorking");
    AddCleat(L"O");
    CDbiTransaction inner(L"GeneralWorking");
    AddCleat(L"I");
    // The outer one cannot decide for the inner one: both calls throw and end nothing.
    EXPECT_THROW(outer.Commit(), CEavException);
    EXPECT_THROW(outer.Rollback(), CEavException);
    EXPECT_TRUE(outer.IsActive());
    EXPECT_TRUE(inner.IsActive());
    inner.Commit();
    outer.Commit();
    EXPECT_EQ(Articles(), CString(L"IO"));
}

TEST_F(DbiTransactionTest, AnOuterTransactionLeftUndecidedTakesTheInnerOneAlong)
{
    auto pOuter = std::make_unique<CDbiTransaction>(L"GeneralWorking");
    CDbiTransaction inner(L"GeneralWorking");
    AddCleat(L"A");
    pOuter.reset(); // its scope ends first: it rolls back, the inner writes included
    EXPECT_FALSE(inner.IsActive());
    EXPECT_THROW(inner.Commit(), CEavException); // its writes are gone: no silent success
    EXPECT_EQ(Articles(), CString(L""));
}

TEST_F(DbiTransactionTest, ATransactionEndedBehindItsBackIsOver)
{
    CDbiTransaction transaction(L"GeneralWorking");
    AddCleat(L"A");
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    sql.Execute(L"ROLLBACK");
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_THROW(transaction.Commit(), CEavException);
    AddCleat(L"B"); // on its own again, and kept
    EXPECT_EQ(Articles(), CString(L"B"));
}

TEST_F(DbiTransactionTest, ATransactionCoversSeveralRecordsetsAndDirectStatements)
{
    {
        CDbiTransaction transaction(L"GeneralWorking");
        AddCleat(L"A");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"INSERT INTO JointWorking (CurrentNr, WorkID) VALUES (?, ?)", CDbiParams{1L, 200L});
        CDbiFaultInjector injector(1);
        EXPECT_THROW(AddCleat(L"B"), CEavException);
    }
    EXPECT_EQ(Articles(), CString(L""));
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    sql.Execute(L"SELECT COUNT(*) FROM JointWorking");
    ASSERT_TRUE(sql.Fetch());
    EXPECT_EQ(sql.GetLong(0), 0);
}

TEST_F(DbiTransactionTest, ARewriteInsideATransactionFollowsIt)
{
    AddCleat(L"A");
    {
        CDbiTransaction transaction(L"GeneralWorking");
        CTestCleatsSet rs;
        rs.Open();
        rs.DeleteAll();
        rs.AddNew();
        rs.m_row = {L"N", L"p", L"1"};
        rs.Update();
        rs.ExecuteDefault();
        // Not committed: the enclosing transaction decides.
    }
    EXPECT_EQ(Articles(), CString(L"A"));
}

TEST_F(DbiTransactionTest, FaultInjectorCountsOnlyWrites)
{
    AddCleat(L"A");
    CDbiFaultInjector injector(2);
    EXPECT_EQ(Articles(), CString(L"A")); // reads do not count
    AddCleat(L"B");
    EXPECT_EQ(injector.GetWriteCount(), 1);
    EXPECT_FALSE(injector.HasFired());
    EXPECT_THROW(AddCleat(L"C"), CEavException);
    EXPECT_TRUE(injector.HasFired());
    AddCleat(L"D"); // only the chosen write fails
    EXPECT_EQ(Articles(), CString(L"ABD"));
}

} // namespace

// Reading the counter as the write lock is taken keeps that lock: another process cannot begin a write of the
// file until the transaction ends (a descriptor of the file opened and closed beside SQLite's would let go of
// every lock the process holds on it).
TEST_F(DbiTransactionTest, TheCounterReadAtTheWriteLockKeepsTheLock)
{
    const std::filesystem::path pathFile = m_db.GetFile(L"GeneralWorking");
    // A program of its own, not a fork of this one: a fork keeps this process's view of SQLite's locks.
    auto otherProcessMayWrite = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execlp("sqlite3", "sqlite3", "-bail", pathFile.c_str(), "BEGIN IMMEDIATE; ROLLBACK;", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int iStatus = 0;
        ::waitpid(pid, &iStatus, 0);
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    };
    {
        CDbiTransaction transaction(L"GeneralWorking");
        AddCleat(L"A");
        ASSERT_EQ(transaction.GetWrittenFiles().size(), 1u);
        EXPECT_GE(transaction.GetWrittenFiles()[0].second, 0);
        EXPECT_EQ(otherProcessMayWrite(), SQLITE_BUSY) << "the write lock was let go while the transaction stands";
        transaction.Commit();
    }
    EXPECT_EQ(otherProcessMayWrite(), 0);
}

// The counter a failed commit is judged by is the file's as the transaction took its write lock: another
// program's commit between the transaction's start and its first write (a restore reads before it writes)
// must not read as the transaction's own.
TEST_F(DbiTransactionTest, TheWrittenFilesCounterIsTheOneAtTheWriteLock)
{
    const std::filesystem::path pathFile = m_db.GetFile(L"GeneralWorking");
    CDbiTransaction transaction(L"GeneralWorking");
    EXPECT_TRUE(transaction.GetWrittenFiles().empty());
    // Another program commits before this transaction writes.
    sqlite3* pOther = nullptr;
    ASSERT_EQ(sqlite3_open(pathFile.c_str(), &pOther), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pOther, "INSERT INTO CleatsData (Article, Parameter, Value) VALUES ('X', 'p', '1')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(pOther);
    const long long llAfterOther = ChangeCounterSeenByAnotherProcess(pathFile);
    AddCleat(L"A");
    const auto vctWritten = transaction.GetWrittenFiles();
    ASSERT_EQ(vctWritten.size(), 1u);
    EXPECT_EQ(vctWritten[0].first, pathFile);
    EXPECT_EQ(vctWritten[0].second, llAfterOther);
    transaction.Commit();
    EXPECT_NE(ChangeCounterSeenByAnotherProcess(pathFile), llAfterOther);
}
