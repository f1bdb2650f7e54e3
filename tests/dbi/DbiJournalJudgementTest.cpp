// A commit across two rules files whose last step answers an error is judged by the journals it leaves, as
// SQLite judges them. The fault shim, preloaded into a child run of this test program, answers the removal of
// the commit's super-journal with an input/output error: made, its reply lost, the journals beside the files
// name a super-journal that is gone, which SQLite deletes without playing back, so the commit stands and the
// run goes on; refused, the super-journal stands, the journals stay hot and SQLite plays them back as it rolls
// the transaction back, so the run says nothing of it was kept. Telling the first "cannot be told", or the
// second "stands", would send the user to restore writes that are there, or leave them trusting writes that
// are not.

#include "dbi/DbiDatabase.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const s_pszChildReport = "TARMEX_TEST_JOURNAL_REPORT";

// The child's work: one row into a table of each user file, committed as one. Writes what the commit answered.
void CommitAcrossFilesAndReport(const fs::path& pathRules, const std::string& strReport)
{
    DbiSetRulesDataDirectory(pathRules);
    std::ofstream report(strReport);
    try {
        CDbiTransaction transaction({L"pbzuser1", L"PBZUser2"});
        CDirectSQL sql;
        sql.Connect(L"pbzuser1");
        sql.Execute(L"INSERT INTO Customization DEFAULT VALUES");
        sql.Connect(L"PBZUser2");
        sql.Execute(L"INSERT INTO WorkType14 DEFAULT VALUES");
        transaction.Commit();
        report << "committed\n";
    } catch (CEavException& e) {
        report << "refused: " << e.GetText().ToUtf8() << "\n";
    }
}

// The rows of a table as a fresh opener finds them (it plays back a journal SQLite takes as hot).
long RowsAfterPlayBack(const fs::path& path, const char* pszTable)
{
    sqlite3* pDb = nullptr;
    long lCount = -1;
    if (sqlite3_open(path.c_str(), &pDb) == SQLITE_OK) {
        sqlite3_stmt* pStmt = nullptr;
        const std::string strSQL = std::string("SELECT count(*) FROM ") + pszTable;
        if (sqlite3_prepare_v2(pDb, strSQL.c_str(), -1, &pStmt, nullptr) == SQLITE_OK && sqlite3_step(pStmt) == SQLITE_ROW)
            lCount = sqlite3_column_int64(pStmt, 0);
        sqlite3_finalize(pStmt);
    }
    sqlite3_close(pDb);
    return lCount;
}

} // namespace

TEST(DbiJournalJudgementTest, ACommitWhoseLastStepAnsweredAnErrorIsJudgedAsSQLitePlaysItsJournals)
{
    if (const char* pszReport = std::getenv(s_pszChildReport)) {
        CommitAcrossFilesAndReport(std::getenv("TARMEX_TEST_CHILD_RULES"), pszReport);
        return;
    }
    struct SCase
    {
        const char* pszCase;
        const char* pszWhen;
        const char* pszAnswer; // the start of the child's report
        bool bStands;          // what a fresh opener finds
    };
    const SCase aCases[] = {
        {"the super-journal removed, its reply lost", "after", "committed", true},
        {"the super-journal's removal refused", "before", "refused: ", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTestRulesDatabase db(false);
        const long lUserRows = RowsAfterPlayBack(db.GetFile(L"pbzuser1"), "Customization");
        const long lWorkTypeRows = RowsAfterPlayBack(db.GetFile(L"PBZUser2"), "WorkType14");
        DbiCloseAllDatabases(); // the child opens its own
        const fs::path pathReport = db.GetDirectory() / "journal-report.txt";
        const fs::path pathReached = db.GetDirectory() / "reached";
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A sanitizer build wants its runtime first among the loaded libraries; the shim comes before it.
            const char* pszAsan = std::getenv("ASAN_OPTIONS");
            const std::vector<std::string> vctEnvironment = {
                std::string("LD_PRELOAD=") + TARMEX_FAULTSHIM_PATH,
                std::string("ASAN_OPTIONS=") + (pszAsan ? pszAsan : "") + ":verify_asan_link_order=0", "TARMEX_SHIM_CALL=unlink",
                "TARMEX_SHIM_PATH=*-mj*", "TARMEX_SHIM_ACTION=fail:EIO", std::string("TARMEX_SHIM_WHEN=") + c.pszWhen,
                "TARMEX_SHIM_MARK=" + pathReached.string(), std::string(s_pszChildReport) + "=" + pathReport.string(),
                "TARMEX_TEST_CHILD_RULES=" + db.GetDirectory().string()};
            for (const std::string& str : vctEnvironment)
                ::putenv(const_cast<char*>((new std::string(str))->c_str()));
            const std::string strFilter =
                "--gtest_filter=DbiJournalJudgementTest.ACommitWhoseLastStepAnsweredAnErrorIsJudgedAsSQLitePlaysItsJournals";
            ::execl("/proc/self/exe", "test_dbi", strFilter.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int iStatus = 0;
        ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
        std::ifstream in(pathReport);
        const std::string strReport((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(fs::exists(pathReached)) << "the commit never removed its super-journal: " << strReport;
        EXPECT_EQ(strReport.rfind(c.pszAnswer, 0), 0u) << strReport;
        if (!c.bStands) {
            EXPECT_NE(strReport.find("The writes of the transaction were rolled back; nothing of it was kept."), std::string::npos)
                << strReport;
        }
        EXPECT_EQ(RowsAfterPlayBack(db.GetFile(L"pbzuser1"), "Customization"), lUserRows + (c.bStands ? 1 : 0));
        EXPECT_EQ(RowsAfterPlayBack(db.GetFile(L"PBZUser2"), "WorkType14"), lWorkTypeRows + (c.bStands ? 1 : 0));
    }
}
