// Through the commands: in a rules folder others may add names to (sticky, as a workgroup's), another user's
// file at the name of a rules file's journal is never played back into the administrator's rules, whatever
// command reads them; the command refuses, naming the file and its owner, and the rules stay as they are.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesFileContent.h"
#include "RulesWorkshop.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

TEST(RulesSideFileCommandTest, AnotherUsersJournalIsPlayedBackByNoCommand)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    const fs::path pathProject = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    struct SCase
    {
        const char* pszCommand;
        std::vector<std::string> vctArguments; // before --rules and --settings
    };
    const SCase aCases[] = {
        {"check", {"check", pathProject.string()}},
        {"job", {"job", pathProject.string(), "--answer", "no"}},
        {"backup", {"backup", "BACKUP"}},
        {"update-table-numbers", {"update-table-numbers", "--answer", "yes"}},
        {"filter", {"filter", "--filter", "1", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz").string(), "FILTERED"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCommand);
        CTemporaryFolder folder;
        const fs::path pathRules = folder.Path() / "rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        ::chmod(pathRules.c_str(), 01777);
        // Beside every rules file, so that each command meets one whichever files it reads.
        std::vector<std::pair<fs::path, std::string>> vctBefore;
        for (const char* pszFile : {"PBZ", "pbzuser1", "PBZUser2", "GeneralWorking", "WindowsFittings"}) {
            const fs::path pathFile = pathRules / (std::string(pszFile) + ".sqlite");
            const fs::path pathJournal = pathRules / (std::string(pszFile) + ".sqlite-journal");
            ASSERT_TRUE(CutOffAChangeOfTheRules(pathFile));
            ASSERT_TRUE(fs::exists(pathJournal));
            ASSERT_EQ(::chown(pathJournal.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
            vctBefore.emplace_back(pathFile, ReadBytes(pathFile));
            vctBefore.emplace_back(pathJournal, ReadBytes(pathJournal));
        }
        std::vector<std::string> vctArguments;
        for (const std::string& strArgument : c.vctArguments)
            vctArguments.push_back(strArgument == "BACKUP"     ? (folder.Path() / "backup.xml").string()
                                   : strArgument == "FILTERED" ? (folder.Path() / "Gefiltert.pbz").string()
                                                               : strArgument);
        vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", folder.Write("settings.json", std::string("{}")).string()});

        const SHostProgramRun run = RunHostProgram(vctArguments, folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(".sqlite-journal is not taken as the rules' journal: it belongs to another user, nobody (user id 65534)"),
                  std::string::npos)
            << run.strErr;
        for (const auto& [path, strBytes] : vctBefore)
            EXPECT_EQ(ReadBytes(path), strBytes) << path << " changed: a journal was played back";
        ::chmod(pathRules.c_str(), 0755);
    }
}

// Another user's journal beside one rules file, whichever: every command names it, whether it needs that
// file (and stops) or not (and goes on without reading it); none passes it over in silence.
TEST(RulesSideFileCommandTest, AnotherUsersJournalIsNamedWhicheverRulesFileItStandsBeside)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    const fs::path pathProject = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    for (const char* pszCommand : {"check", "job"}) {
        for (const char* pszFile : {"PBZ", "pbzuser1", "PBZUser2", "GeneralWorking", "WindowsFittings"}) {
            SCOPED_TRACE(std::string(pszCommand) + ", beside " + pszFile);
            CTemporaryFolder folder;
            const fs::path pathRules = folder.Path() / "rules";
            fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
            ::chmod(pathRules.c_str(), 01777);
            const fs::path pathFile = pathRules / (std::string(pszFile) + ".sqlite");
            const fs::path pathJournal = pathRules / (std::string(pszFile) + ".sqlite-journal");
            ASSERT_TRUE(CutOffAChangeOfTheRules(pathFile));
            ASSERT_EQ(::chown(pathJournal.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
            const std::string strBefore = ReadBytes(pathFile);
            std::vector<std::string> vctArguments{pszCommand, pathProject.string(), "--rules", pathRules.string(), "--settings",
                                                  folder.Write("settings.json", std::string("{}")).string()};
            if (std::string(pszCommand) == "job")
                vctArguments.insert(vctArguments.end(), {"--out", (folder.Path() / "out").string(), "--answer", "no"});
            const SHostProgramRun run = RunHostProgram(vctArguments, folder.Path());
            const std::string strNamed = pathJournal.string() + " is not taken as the rules' journal: it belongs to another user, nobody (user id 65534)";
            EXPECT_NE(run.strErr.find(strNamed), std::string::npos) << run.strErr;
            // A run that needs the file stops naming it (after the moment's warning, where the moment ended first).
            EXPECT_TRUE(run.iExit == 0 || run.iExit == 1) << run.strErr;
            if (run.iExit == 0) {
                EXPECT_EQ(run.strErr.find(strNamed), run.strErr.rfind(strNamed)) << "named more than once: " << run.strErr;
            }
            EXPECT_EQ(ReadBytes(pathFile), strBefore);
            EXPECT_TRUE(fs::exists(pathJournal));
            ::chmod(pathRules.c_str(), 0755);
        }
    }
}

// The table-number update runs the script beside the rules on them: one planted by a user who may not write
// the rules (in a rules folder others may add names to) is never run, and the refusal names it, its owner
// and who may write the rules; the administrator's own script runs.
TEST(RulesSideFileCommandTest, AnUpdateScriptOfAUserWhoMayNotWriteTheRulesIsNeverRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    for (const bool bPlanted : {true, false}) {
        SCOPED_TRACE(bPlanted ? "another user's script" : "the administrator's script");
        CTemporaryFolder folder;
        const fs::path pathRules = folder.Path() / "rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        ::chmod(pathRules.c_str(), 01777);
        fs::create_directories(pathRules / "bin");
        ::chmod((pathRules / "bin").c_str(), 01777);
        const fs::path pathScript = folder.Write("rules/bin/TarmexTableNrUpdate.txt", std::string("X_PBZUSER1;DELETE FROM PbzFilterData;;\n"));
        if (bPlanted) {
            ASSERT_EQ(::chown(pathScript.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        }
        const long lBefore = RowsOf(pathRules / "pbzuser1.sqlite", "PbzFilterData");
        ASSERT_GT(lBefore, 0);

        const SHostProgramRun run = RunHostProgram({"update-table-numbers", "--answer", "yes", "--rules", pathRules.string(), "--settings",
                                                    folder.Write("settings.json", std::string("{}")).string()},
                                                   folder.Path());
        if (bPlanted) {
            EXPECT_EQ(run.iExit, 1) << run.strErr;
            EXPECT_NE(run.strErr.find(pathScript.string() + " is not run: it belongs to another user, nobody (user id 65534), who may not write " +
                                      (pathRules / "pbzuser1.sqlite").string()),
                      std::string::npos)
                << run.strErr;
            EXPECT_EQ(RowsOf(pathRules / "pbzuser1.sqlite", "PbzFilterData"), lBefore);
        } else {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_EQ(RowsOf(pathRules / "pbzuser1.sqlite", "PbzFilterData"), 0);
        }
        ::chmod(pathRules.c_str(), 0755);
    }
}

// Rules in write-ahead mode, and beside them another user's shared-memory index (32 KiB of zeros): every command
// that reads them names it (an error where it needs that rules file) and ends with the exit its words give, also as it closes the rules at its
// end, when SQLite opens the index once more for a last checkpoint: no run crashes or uses an object that has
// ended (a fault of that kind shows here as an exit of 128 or more under the sanitizers, or as the C library's
// words on stderr).
TEST(RulesSideFileCommandTest, AnotherUsersSharedMemoryIndexEndsNoRunInACrash)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    const fs::path pathProject = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const std::vector<std::vector<std::string>> vctCommands = {
        {"job", pathProject.string(), "--answer", "no", "--out", "OUT"},
        {"backup", "BACKUP"},
        {"check", pathProject.string()},
    };
    for (const std::vector<std::string>& vctCommand : vctCommands) {
        SCOPED_TRACE(vctCommand.front());
        CTemporaryFolder folder;
        const fs::path pathRules = folder.Path() / "rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        ::chmod(pathRules.c_str(), 01777);
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open_v2((pathRules / "pbzuser1.sqlite").c_str(), &pDb, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(pDb, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(pDb);
        const fs::path pathIndex = pathRules / "pbzuser1.sqlite-shm";
        folder.Write("rules/pbzuser1.sqlite-shm", std::string(32768, '\0'));
        ASSERT_EQ(::chown(pathIndex.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        const std::string strBefore = ReadBytes(pathRules / "pbzuser1.sqlite");
        std::vector<std::string> vctArguments;
        for (const std::string& strArgument : vctCommand)
            vctArguments.push_back(strArgument == "BACKUP" ? (folder.Path() / "backup.xml").string()
                                   : strArgument == "OUT"  ? (folder.Path() / "out").string()
                                                           : strArgument);
        vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", folder.Write("settings.json", std::string("{}")).string()});

        const SHostProgramRun run = RunHostProgram(vctArguments, folder.Path());
        EXPECT_EQ(run.iSignal, 0) << run.strErr;
        // The check reads nothing of pbzuser1 and goes on without it; the others need it and stop.
        EXPECT_EQ(run.iExit, vctCommand.front() == "check" ? 0 : 1) << run.strErr;
        EXPECT_NE(run.strErr.find(pathIndex.string() + " is not taken as the rules' shared-memory index: it belongs to another user, nobody "
                                                      "(user id 65534)"),
                  std::string::npos)
            << run.strErr;
        for (const char* pszFault : {"double free", "free(): ", "corrupted", "AddressSanitizer", "runtime error"})
            EXPECT_EQ(run.strErr.find(pszFault), std::string::npos) << run.strErr;
        EXPECT_EQ(ReadBytes(pathRules / "pbzuser1.sqlite"), strBefore);
        EXPECT_EQ(ReadBytes(pathIndex), std::string(32768, '\0'));
        ::chmod(pathRules.c_str(), 0755);
    }
}
