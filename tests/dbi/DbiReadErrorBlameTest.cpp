// Which file a failed read is blamed on, seen from outside the process: the fault shim, preloaded into a
// child run of this test program, refuses one read of a rules file with an input/output error. SQLite keeps
// a file's last error until another takes its place, so a file that met such an error earlier in the
// connection's life must not be blamed for a damaged page of another file read later.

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

// Gives the table Customization of the pbzuser1 file bytes no b-tree page has.
void DamageCustomizationPage(const fs::path& pathUser1)
{
    long lPage = 0;
    long lPageSize = 0;
    sqlite3* pDb = nullptr;
    sqlite3_open(pathUser1.c_str(), &pDb);
    sqlite3_stmt* pStmt = nullptr;
    sqlite3_prepare_v2(pDb, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = 'Customization'",
                       -1, &pStmt, nullptr);
    if (sqlite3_step(pStmt) == SQLITE_ROW) {
        lPage = sqlite3_column_int(pStmt, 0);
        lPageSize = sqlite3_column_int(pStmt, 1);
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    ASSERT_GT(lPage, 1);
    std::fstream file(pathUser1, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((lPage - 1) * lPageSize);
    const std::string strGarbage(static_cast<size_t>(lPageSize), '\x7f');
    file.write(strGarbage.data(), static_cast<std::streamsize>(strGarbage.size()));
}

// The child's work on the rules in pathRules: in one transaction across both user files, a read of PBZUser2
// (which the shim may refuse), then a read of pbzuser1's damaged table. Writes what each answered into
// strReport; no "second:" line when the files could not even be joined.
void ReadBothAndReport(const fs::path& pathRules, const std::string& strReport)
{
    DbiSetRulesDataDirectory(pathRules);
    std::ofstream report(strReport);
    try {
        CDbiTransaction transaction({L"pbzuser1", L"PBZUser2"});
        CDirectSQL sql;
        sql.Connect(L"PBZUser2");
        try {
            sql.Execute(L"SELECT COUNT(*) FROM WorkType2");
            report << "second: read\n";
        } catch (CEavException& e) {
            report << "second: " << e.GetText().ToUtf8() << "\n";
        }
        sql.Connect(L"pbzuser1");
        sql.Execute(L"SELECT * FROM Customization");
        report << "first: read\n";
    } catch (CEavException& e) {
        report << "first: " << e.GetText().ToUtf8() << "\n";
    }
}

} // namespace

// A damaged page of pbzuser1 is told as a damaged page of pbzuser1 (a malformed file), whether or not a read of
// PBZUser2 was refused earlier in the same transaction; it was told as "PBZUser2 cannot be read
// (Input/output error)", which sends the user to the wrong file and cause.
TEST(DbiReadErrorBlameTest, ADamagedPageIsNotBlamedOnAnotherFilesEarlierReadError)
{
    if (const char* pszReport = std::getenv("TARMEX_TEST_CHILD_REPORT")) {
        ReadBothAndReport(std::getenv("TARMEX_TEST_CHILD_RULES"), pszReport);
        return;
    }
    CTestRulesDatabase db(false);
    DamageCustomizationPage(db.GetFile(L"pbzuser1"));
    DbiCloseAllDatabases(); // the child opens its own
    const fs::path pathReport = fs::temp_directory_path() / ("blame-report-" + std::to_string(::getpid()));
    int iSecondRefused = 0;
    for (int iNth = 1; iNth <= 40; ++iNth) {
        SCOPED_TRACE("read " + std::to_string(iNth) + " of PBZUser2 refused");
        fs::remove(pathReport);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A sanitizer build wants its runtime first among the loaded libraries; the shim comes before it.
            const char* pszAsan = std::getenv("ASAN_OPTIONS");
            const std::vector<std::string> vctEnvironment = {
                std::string("LD_PRELOAD=") + TARMEX_FAULTSHIM_PATH,
                std::string("ASAN_OPTIONS=") + (pszAsan ? pszAsan : "") + ":verify_asan_link_order=0", "TARMEX_SHIM_CALL=read", "TARMEX_SHIM_PATH=*/PBZUser2.sqlite",
                "TARMEX_SHIM_ACTION=fail:EIO", "TARMEX_SHIM_NTH=" + std::to_string(iNth), "TARMEX_TEST_CHILD_REPORT=" + pathReport.string(),
                "TARMEX_TEST_CHILD_RULES=" + db.GetDirectory().string()};
            for (const std::string& str : vctEnvironment)
                ::putenv(const_cast<char*>((new std::string(str))->c_str()));
            const std::string strFilter = "--gtest_filter=DbiReadErrorBlameTest.ADamagedPageIsNotBlamedOnAnotherFilesEarlierReadError";
            ::execl("/proc/self/exe", "test_dbi", strFilter.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int iStatus = 0;
        ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
        std::ifstream in(pathReport);
        const std::string strReport((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t nFirst = strReport.find("first: ");
        ASSERT_NE(nFirst, std::string::npos) << strReport;
        if (strReport.find("second: ") == std::string::npos)
            continue; // the refused read was one of joining the files
        if (strReport.find("second: read") != std::string::npos && iSecondRefused > 0)
            break; // past the table read: no later read of PBZUser2 to refuse
        if (strReport.find("second: Database \"PBZUser2\"") != std::string::npos &&
            strReport.find("Input/output error") < nFirst)
            ++iSecondRefused;
        const std::string strFirst = strReport.substr(nFirst);
        EXPECT_EQ(strFirst.find("PBZUser2"), std::string::npos) << strReport;
        EXPECT_NE(strFirst.find("malformed"), std::string::npos) << strReport;
    }
    fs::remove(pathReport);
    // Some of the refused reads were the table read, which left PBZUser2 with its error.
    EXPECT_GT(iSecondRefused, 0);
}
