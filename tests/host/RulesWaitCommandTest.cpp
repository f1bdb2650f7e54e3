// Every wait for a rules file another program holds follows --wait, in every journal mode the rules may be in (a
// rollback journal, as they ship, or write-ahead), whether that program reads or writes: the wait is told naming
// the file and the program, the run goes on once it lets go, and a run whose wait ends refuses naming the holder.

#include "HostTestFiles.h"
#include "RulesFileContent.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

extern char** environ;

namespace {

fs::path CopyRulesForWaits(const CTemporaryFolder& folder, const std::string& strName)
{
    const fs::path pathRules = folder.Path() / strName;
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    return pathRules;
}

// The database tool sqlite3 as a user runs it beside the program, a process of its own: statements are typed into
// it, and each Run returns once the tool has done them. Its connection, and the transaction it holds, end with
// the object.
class CSqliteShell
{
public:
    explicit CSqliteShell(const fs::path& file)
    {
        int afdIn[2] = {-1, -1};
        int afdOut[2] = {-1, -1};
        if (::pipe2(afdIn, O_CLOEXEC) != 0 || ::pipe2(afdOut, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, afdIn[0], 0);
        posix_spawn_file_actions_adddup2(&actions, afdOut[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string strFile = file.string();
        char szProgram[] = "sqlite3";
        char szBatch[] = "-batch";
        char* apszArgs[] = {szProgram, szBatch, const_cast<char*>(strFile.c_str()), nullptr};
        if (::posix_spawnp(&m_pid, "sqlite3", &actions, nullptr, apszArgs, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(afdIn[0]);
        ::close(afdOut[1]);
        m_fdIn = afdIn[1];
        m_fdOut = afdOut[0];
    }
    ~CSqliteShell()
    {
        if (m_fdIn >= 0)
            ::close(m_fdIn); // the tool ends at the end of its input, its transaction rolled back
        if (m_fdOut >= 0)
            ::close(m_fdOut);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    CSqliteShell(const CSqliteShell&) = delete;
    CSqliteShell& operator=(const CSqliteShell&) = delete;

    // Types the statements and waits until the tool has run them: true once it said so.
    bool Run(const std::string& strSql)
    {
        const std::string strMark = "done " + std::to_string(++m_nRuns);
        const std::string strInput = strSql + ";\n.print '" + strMark + "'\n";
        if (m_pid <= 0 || ::write(m_fdIn, strInput.data(), strInput.size()) != static_cast<ssize_t>(strInput.size()))
            return false;
        std::string strOut;
        char szBuffer[256];
        while (strOut.find(strMark + "\n") == std::string::npos) {
            const ssize_t n = ::read(m_fdOut, szBuffer, sizeof szBuffer);
            if (n <= 0)
                return false;
            strOut.append(szBuffer, static_cast<size_t>(n));
        }
        return true;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_fdIn = -1;
    int m_fdOut = -1;
    int m_nRuns = 0;
};

} // namespace

// A reader of one rules file keeps out no lock the run waits for; the writer of another does. With a database tool
// reading one of pbzuser1 and PBZUser2 and another writing the other, a restore's wait and its refusal name the
// file it waits for and its writer, in either arrangement: the wait named the first file of its connection that
// anybody held, a reader who blocked nothing where that file came first.
TEST(RulesWaitCommandTest, AWaitNamesTheFileItWaitsForAndItsWriterBeforeAReaderOfAnother)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathSource = CopyRulesForWaits(folder, "source");
    {
        const SHostRun backup = RunHost(folder, "backup " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathSource) + strSettings);
        ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    }
    struct SCase
    {
        const char* pszRead;    // the file the reading tool holds
        const char* pszWritten; // the file the writing tool holds; its logical name is the file's stem
    };
    const SCase aCases[] = {
        {"pbzuser1.sqlite", "PBZUser2.sqlite"},
        {"PBZUser2.sqlite", "pbzuser1.sqlite"},
    };
    int iCase = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string("reader on ") + c.pszRead + ", writer on " + c.pszWritten);
        const fs::path pathRules = CopyRulesForWaits(folder, "rules" + std::to_string(iCase++));
        const fs::path pathWritten = pathRules / c.pszWritten;
        const std::string strBefore = ReadBytes(pathWritten);
        CSqliteShell reader(pathRules / c.pszRead);
        ASSERT_TRUE(reader.Run("BEGIN; SELECT count(*) FROM sqlite_master"));
        CSqliteShell writer(pathWritten);
        ASSERT_TRUE(writer.Run("BEGIN EXCLUSIVE"));
        const std::string strWriter = "process " + std::to_string(writer.Pid()) + " (\"sqlite3\")";

        CHostProcess run("restore " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathRules) + " --answer yes --wait 2" +
                         strSettings);
        const CHostProcess::SResult result = run.Wait();
        EXPECT_EQ(result.iExit, 1) << result.strErr;
        EXPECT_NE(result.strErr.find("waiting for the rules file " + pathWritten.string() + ", held by " + strWriter), std::string::npos)
            << result.strErr;
        EXPECT_NE(result.strErr.find("Database \"" + pathWritten.stem().string() + "\" (" + pathWritten.string() + "): another program is "),
                  std::string::npos)
            << result.strErr;
        EXPECT_NE(result.strErr.find("It is held by " + strWriter), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strErr.find(std::string(c.pszRead) + ", held by"), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strErr.find("process " + std::to_string(reader.Pid())), std::string::npos) << result.strErr;
        EXPECT_EQ(ReadBytes(pathWritten), strBefore);
    }
}

// A restore and a table-number update, into rules in either journal mode, while a database tool holds one of the
// files in a read or a write transaction: with a long --wait the run says it waits, naming the file and the tool's
// process, and once the tool lets go it ends well and has changed the rules; with --wait 0 it refuses at once,
// naming the tool's process, and changes nothing.
TEST(RulesWaitCommandTest, EveryWaitForAHeldRulesFileFollowsWaitAndNamesTheHolder)
{
    struct SCase
    {
        const char* pszCommand; // "restore" or "update-table-numbers"
        const char* pszMode;    // the journal mode of the rules
        const char* pszHold;    // what the tool runs and holds
    };
    const SCase aCases[] = {
        {"restore", "DELETE", "BEGIN; SELECT count(*) FROM sqlite_master"},
        {"restore", "DELETE", "BEGIN IMMEDIATE"},
        {"restore", "WAL", "BEGIN; SELECT count(*) FROM sqlite_master"},
        {"restore", "WAL", "BEGIN IMMEDIATE"},
        {"update-table-numbers", "DELETE", "BEGIN; SELECT count(*) FROM sqlite_master"},
        {"update-table-numbers", "DELETE", "BEGIN IMMEDIATE"},
        {"update-table-numbers", "WAL", "BEGIN; SELECT count(*) FROM sqlite_master"},
        {"update-table-numbers", "WAL", "BEGIN IMMEDIATE"},
    };
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathSource = CopyRulesForWaits(folder, "source");
    {
        const SHostRun backup = RunHost(folder, "backup " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathSource) + strSettings);
        ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    }
    const std::string strHolder = "held by process " + std::to_string(::getpid());
    int iCase = 0;
    for (const SCase& c : aCases) {
        for (const bool bLetGo : {true, false}) {
            SCOPED_TRACE(std::string(c.pszCommand) + ", " + c.pszMode + ", " + c.pszHold + (bLetGo ? ", let go" : ", --wait 0"));
            const fs::path pathRules = CopyRulesForWaits(folder, "rules" + std::to_string(iCase++));
            const fs::path pathFile = pathRules / "pbzuser1.sqlite";
            {
                CRulesDatabaseTool setUp(pathFile);
                ASSERT_EQ(setUp.Run("UPDATE PbzFilterData SET Pattern = Pattern || 'x'"), SQLITE_OK);
                for (const char* pszFile : {"pbzuser1.sqlite", "PBZUser2.sqlite"}) {
                    CRulesDatabaseTool mode(pathRules / pszFile);
                    ASSERT_EQ(mode.Run((std::string("PRAGMA journal_mode = ") + c.pszMode).c_str()), SQLITE_OK);
                }
            }
            const std::string strBefore = ReadBytes(pathFile);
            auto pTool = std::make_unique<CRulesDatabaseTool>(pathFile);
            ASSERT_EQ(pTool->Run(c.pszHold), SQLITE_OK);
            const std::string strCommand = std::string(c.pszCommand) == "restore" ? "restore " + Quoted(folder.Path() / "all.xml")
                                                                                  : std::string("update-table-numbers");
            CHostProcess run(strCommand + " --rules " + Quoted(pathRules) + " --answer yes --wait " + (bLetGo ? "120" : "0") + strSettings);
            if (bLetGo) {
                // The guard only keeps a broken run from hanging the test.
                EXPECT_TRUE(run.WaitForStderr("waiting for the rules file " + pathFile.string(), std::chrono::minutes(3)));
                EXPECT_TRUE(run.WaitForStderr(strHolder, std::chrono::minutes(3)));
                // The tool closes its connection: a file in write-ahead mode leaves it only once nobody has it open.
                pTool.reset();
                const CHostProcess::SResult result = run.Wait();
                EXPECT_EQ(result.iExit, 0) << result.strErr;
                EXPECT_NE(ReadBytes(pathFile), strBefore) << "the rules were not changed";
            } else {
                const CHostProcess::SResult result = run.Wait();
                EXPECT_EQ(result.iExit, 1) << result.strErr;
                pTool.reset();
                EXPECT_EQ(ReadBytes(pathFile), strBefore) << "a refused run changed the rules";
                EXPECT_NE(result.strErr.find("process " + std::to_string(::getpid())), std::string::npos) << result.strErr;
                EXPECT_EQ(result.strErr.find("5 s"), std::string::npos) << result.strErr;
            }
        }
    }
}
