// SQLite's own opens go through the file layer: a FIFO another user of a shared rules folder plants as a
// rules file's journal after the program looked at the folder is refused by SQLite's open itself, by name,
// and never keeps the run waiting for a writer. Each case runs in a child process with an alarm, so that a
// hang fails the case instead of the suite.

#include "dbi/DbiConnection.h"
#include "eav/EavException.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum EChildExit
{
    eRefusedByName = 0,
    eNotRefused = 1,
    eRefusedOtherwise = 2,
    eSetUpFailed = 3,
};

// Opens the rules file through the layer (its look finds nothing odd), then plants the FIFO under strPlanted
// and runs a statement, which makes SQLite open that name. The child's exit says how it ended; its message
// goes to pathMessage.
int RunInChild(const fs::path& pathRules, const fs::path& pathPlanted, const fs::path& pathMessage)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        int iExit = eSetUpFailed;
        try {
            const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::OpenFile(L"rules", pathRules, false);
            if (::mkfifo(pathPlanted.c_str(), 0644) != 0)
                ::_exit(eSetUpFailed);
            pConnection->Execute(L"SELECT count(*) FROM t");
            iExit = eNotRefused;
        } catch (CEavException& e) {
            const std::string strText = e.GetText().ToUtf8();
            std::ofstream(pathMessage) << strText;
            iExit = strText.find(pathPlanted.string() + " is a FIFO, not a regular file") != std::string::npos ? eRefusedByName
                                                                                                           : eRefusedOtherwise;
        }
        ::_exit(iExit);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -WTERMSIG(iStatus);
}

} // namespace

TEST(DbiFileVfsTest, AFifoPlantedAsAJournalAfterTheLookIsRefusedBySQLitesOwnOpen)
{
    const fs::path folder = fs::temp_directory_path() / ("tarmex-dbi-vfs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path pathRules = folder / "pbzuser1.sqlite";
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(pathRules.c_str(), &pDb), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pDb, "CREATE TABLE t (a); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(pDb);
    const fs::path pathJournal = folder / "pbzuser1.sqlite-journal";
    const fs::path pathMessage = folder / "message.txt";

    const int iExit = RunInChild(pathRules, pathJournal, pathMessage);
    std::ifstream stream(pathMessage);
    const std::string strMessage((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_NE(iExit, -SIGALRM) << "SQLite's open waited for a writer of the FIFO";
    EXPECT_EQ(iExit, eRefusedByName) << strMessage;
    // The FIFO is left as it is for the user to remove; the rules file is untouched.
    struct stat status = {};
    ASSERT_EQ(::lstat(pathJournal.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    fs::remove(pathJournal);
    ASSERT_EQ(sqlite3_open(pathRules.c_str(), &pDb), SQLITE_OK);
    sqlite3_stmt* pStmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(pDb, "SELECT count(*) FROM t", -1, &pStmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(pStmt, 0), 1);
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    fs::remove_all(folder);
}
