// Every wait for a rules file another program holds follows --wait, in every journal mode the rules may be in (a
// rollback journal, as they ship, or write-ahead), whether that program reads or writes: the wait is told naming
// the file and the program, the run goes on once it lets go, and a run whose wait ends refuses naming the holder.

#include "HostTestFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <filesystem>
#include <string>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A connection of a database tool to a rules file, holding what it ran until it ends.
class CHoldingDatabaseTool
{
public:
    explicit CHoldingDatabaseTool(const fs::path& file) { sqlite3_open_v2(file.string().c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr); }
    ~CHoldingDatabaseTool() { sqlite3_close_v2(m_pDb); }
    CHoldingDatabaseTool(const CHoldingDatabaseTool&) = delete;
    CHoldingDatabaseTool& operator=(const CHoldingDatabaseTool&) = delete;
    int Run(const char* pszSQL) { return sqlite3_exec(m_pDb, pszSQL, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_pDb = nullptr;
};

// A run of the host program whose stderr is read as it comes, so that a test acts on what it says.
class CWatchedRun
{
public:
    // Its per-user data folder is pathDataHome, so that no run writes the home of the user running the tests.
    CWatchedRun(const std::string& strArguments, const fs::path& pathDataHome)
    {
        int aiOut[2] = {-1, -1};
        int aiErr[2] = {-1, -1};
        if (::pipe2(aiOut, O_CLOEXEC) != 0 || ::pipe2(aiErr, O_CLOEXEC) != 0)
            return;
        const std::string strCommand = "XDG_DATA_HOME=" + Quoted(pathDataHome) + " exec " +
                                       Quoted(TARMEX_CLI_PATH) + " " + strArguments;
        const char* apszArgs[] = {"sh", "-c", strCommand.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, aiOut[1], 1);
        ::posix_spawn_file_actions_adddup2(&actions, aiErr[1], 2);
        pid_t pid = -1;
        if (::posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(apszArgs), environ) == 0)
            m_pid = pid;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(aiOut[1]);
        ::close(aiErr[1]);
        m_aFds[0] = aiOut[0];
        m_aFds[1] = aiErr[0];
    }
    ~CWatchedRun() { Wait(); }
    CWatchedRun(const CWatchedRun&) = delete;
    CWatchedRun& operator=(const CWatchedRun&) = delete;

    // Reads until stderr holds strText or both pipes end; the guard only keeps a broken run from hanging the test.
    bool WaitForStderr(const std::string& strText)
    {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (m_strErr.find(strText) == std::string::npos) {
            if (!ReadSome(std::chrono::steady_clock::now() < guard ? 1000 : 0) && std::chrono::steady_clock::now() >= guard)
                return false;
            if (m_aFds[0] < 0 && m_aFds[1] < 0)
                return m_strErr.find(strText) != std::string::npos;
        }
        return true;
    }
    // Reads both pipes to their end and waits for the program: its exit code (-1 where it did not end normally).
    int Wait()
    {
        while (m_aFds[0] >= 0 || m_aFds[1] >= 0)
            ReadSome(-1);
        if (m_pid > 0) {
            int iStatus = 0;
            ::waitpid(m_pid, &iStatus, 0);
            m_iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
            m_pid = -1;
        }
        return m_iExit;
    }
    const std::string& GetErr() const { return m_strErr; }

private:
    // One poll of the open pipes; answers whether anything was read or ended.
    bool ReadSome(int iTimeout)
    {
        pollfd aPoll[2] = {{m_aFds[0], POLLIN, 0}, {m_aFds[1], POLLIN, 0}};
        if (::poll(aPoll, 2, iTimeout) <= 0)
            return false;
        std::string* apstr[2] = {&m_strOut, &m_strErr};
        for (int i = 0; i < 2; ++i) {
            if (aPoll[i].fd < 0 || aPoll[i].revents == 0)
                continue;
            char acBuffer[4096];
            const ssize_t nRead = ::read(aPoll[i].fd, acBuffer, sizeof(acBuffer));
            if (nRead > 0) {
                apstr[i]->append(acBuffer, static_cast<size_t>(nRead));
            } else if (nRead == 0 || errno != EINTR) {
                ::close(m_aFds[i]);
                m_aFds[i] = -1;
            }
        }
        return true;
    }

    int m_pid = -1;
    int m_aFds[2] = {-1, -1};
    int m_iExit = -1;
    std::string m_strOut, m_strErr;
};

fs::path CopyRulesForWaits(const CTemporaryFolder& folder, const std::string& strName)
{
    const fs::path pathRules = folder.Path() / strName;
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    return pathRules;
}

} // namespace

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
    const fs::path pathDataHome = folder.Path() / "data-home";
    {
        CWatchedRun backup("backup " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathSource) + strSettings, pathDataHome);
        ASSERT_EQ(backup.Wait(), 0) << backup.GetErr();
    }
    const std::string strHolder = "held by process " + std::to_string(::getpid());
    int iCase = 0;
    for (const SCase& c : aCases) {
        for (const bool bLetGo : {true, false}) {
            SCOPED_TRACE(std::string(c.pszCommand) + ", " + c.pszMode + ", " + c.pszHold + (bLetGo ? ", let go" : ", --wait 0"));
            const fs::path pathRules = CopyRulesForWaits(folder, "rules" + std::to_string(iCase++));
            const fs::path pathFile = pathRules / "pbzuser1.sqlite";
            {
                CHoldingDatabaseTool setUp(pathFile);
                ASSERT_EQ(setUp.Run("UPDATE PbzFilterData SET Pattern = Pattern || 'x'"), SQLITE_OK);
                for (const char* pszFile : {"pbzuser1.sqlite", "PBZUser2.sqlite"}) {
                    CHoldingDatabaseTool mode(pathRules / pszFile);
                    ASSERT_EQ(mode.Run((std::string("PRAGMA journal_mode = ") + c.pszMode).c_str()), SQLITE_OK);
                }
            }
            const std::string strBefore = ReadBytes(pathFile);
            auto pTool = std::make_unique<CHoldingDatabaseTool>(pathFile);
            ASSERT_EQ(pTool->Run(c.pszHold), SQLITE_OK);
            const std::string strCommand = std::string(c.pszCommand) == "restore" ? "restore " + Quoted(folder.Path() / "all.xml")
                                                                                  : std::string("update-table-numbers");
            CWatchedRun run(strCommand + " --rules " + Quoted(pathRules) + " --answer yes --wait " + (bLetGo ? "120" : "0") + strSettings, pathDataHome);
            if (bLetGo) {
                EXPECT_TRUE(run.WaitForStderr("waiting for the rules file " + pathFile.string())) << run.GetErr();
                EXPECT_TRUE(run.WaitForStderr(strHolder)) << run.GetErr();
                // The tool closes its connection: a file in write-ahead mode leaves it only once nobody has it open.
                pTool.reset();
                EXPECT_EQ(run.Wait(), 0) << run.GetErr();
                EXPECT_NE(ReadBytes(pathFile), strBefore) << "the rules were not changed";
            } else {
                EXPECT_EQ(run.Wait(), 1) << run.GetErr();
                pTool.reset();
                EXPECT_EQ(ReadBytes(pathFile), strBefore) << "a refused run changed the rules";
                EXPECT_NE(run.GetErr().find("process " + std::to_string(::getpid())), std::string::npos) << run.GetErr();
                EXPECT_EQ(run.GetErr().find("5 s"), std::string::npos) << run.GetErr();
            }
        }
    }
}
