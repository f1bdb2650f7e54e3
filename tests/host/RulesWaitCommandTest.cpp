// Every wait for a rules file another program holds follows --wait, in every journal mode the rules may be in (a
// rollback journal, as they ship, or write-ahead), whether that program reads or writes: the wait is told naming
// the file and the program, the run goes on once it lets go, and a run whose wait ends refuses naming the holder.

#include "HostTestFiles.h"
#include "RulesFileContent.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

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
