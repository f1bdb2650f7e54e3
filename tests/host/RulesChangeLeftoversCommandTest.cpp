// What a change of the rules leaves when it is cut off or fails, and what the next runs make of it: a
// super-journal that no journal names holds no open commit and goes with the next backup, restore or job
// (where a user who may write the rules made it, under the rules' change lock, never a running restore's); a
// restore that meets a full disk did nothing, and says so in the user's words.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesFileContent.h"
#include "RulesWorkshop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path s_pathLeftoversDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";

// A copy of the bundled rules, a backup of them, and the rows of the two changed files taken out, so that a
// restore of the backup writes both in one commit across them.
struct SRulesToRestore
{
    CTemporaryFolder folder;
    fs::path pathRules = folder.Path() / "rules";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    fs::path pathBackup = folder.Path() / "rules.xml";

    SRulesToRestore()
    {
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        const SHostProgramRun backup = Run({"backup", pathBackup.string()});
        EXPECT_EQ(backup.iExit, 0) << backup.strErr;
        for (const char* pszFile : g_apszChangedRulesFiles)
            EmptyRulesTables(pathRules / pszFile);
    }

    SHostProgramRun Run(std::vector<std::string> vctArguments, const std::vector<std::string>& vctEnvironment = {}) const
    {
        vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", pathSettings.string()});
        return RunHostProgram(vctArguments, folder.Path(), vctEnvironment);
    }

    std::vector<std::string> SuperJournals() const
    {
        std::vector<std::string> vct;
        for (const std::string& strName : FolderEntryNames(pathRules))
            if (strName.find(".sqlite-mj") != std::string::npos)
                vct.push_back(strName);
        return vct;
    }

    std::vector<std::string> Contents() const
    {
        std::vector<std::string> vct;
        for (const char* pszFile : g_apszChangedRulesFiles)
            vct.push_back(RulesContent(pathRules / pszFile));
        return vct;
    }
};

} // namespace

// A restore killed at its super-journal's own sync, or killed in its commit and rolled back by the next run,
// leaves the super-journal: the next backup, restore or job removes it, says nothing of it (it holds no
// change), and the rules end as one. So does a check, which reads the rules without changing them: the run
// that rolls the cut-off commit back, or removes its journals never synced, removes its super-journal too.
TEST(RulesChangeLeftoversCommandTest, ASuperJournalNoJournalNamesIsRemovedByTheNextRun)
{
    struct SKill
    {
        const char* pszCase;
        const char* pszCall;
    };
    const SKill aKills[] = {
        {"killed at the super-journal's own sync", "fdatasync"},
        {"killed in its commit, before the super-journal went", "unlink"},
    };
    const std::vector<std::vector<std::string>> vctNext = {
        {"backup", "BACKUP"},
        {"restore", "RESTORE", "--answer", "yes"},
        {"job", s_pathLeftoversDemo.string(), "--out", "OUT", "--answer", "no"},
        {"check", s_pathLeftoversDemo.string()},
    };
    for (const SKill& kill : aKills) {
        for (const std::vector<std::string>& vctCommand : vctNext) {
            SCOPED_TRACE(std::string(kill.pszCase) + ", then " + vctCommand.front());
            const SRulesToRestore rules;
            const std::vector<std::string> vctBefore = rules.Contents();
            const fs::path pathReached = rules.folder.Path() / "reached";
            const SHostProgramRun killed =
                rules.Run({"restore", rules.pathBackup.string(), "--answer", "yes"},
                          ShimEnvironment({.strCall = kill.pszCall, .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "kill", .lNth = 1,
                                           .strMark = pathReached.string()}));
            ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached its super-journal: " << killed.strErr;
            ASSERT_FALSE(rules.SuperJournals().empty()) << "the killed restore left no super-journal";

            std::vector<std::string> vctArguments;
            for (const std::string& strArgument : vctCommand)
                vctArguments.push_back(strArgument == "BACKUP"    ? (rules.folder.Path() / "after.xml").string()
                                       : strArgument == "RESTORE" ? rules.pathBackup.string()
                                       : strArgument == "OUT"     ? (rules.folder.Path() / "out").string()
                                                                  : strArgument);
            const SHostProgramRun next = rules.Run(vctArguments);
            EXPECT_EQ(next.iExit, 0) << next.strErr;
            EXPECT_EQ(next.strErr.find("-mj"), std::string::npos) << next.strErr;
            EXPECT_EQ(rules.SuperJournals(), std::vector<std::string>()) << next.strErr;
            for (const char* pszFile : g_apszChangedRulesFiles)
                EXPECT_FALSE(fs::exists(rules.pathRules / (std::string(pszFile) + "-journal"))) << pszFile;
            if (vctCommand.front() != "restore") {
                EXPECT_EQ(rules.Contents(), vctBefore) << "the files did not end as one";
            }
        }
    }
}

// A journal whose read fails (a disk that answers EIO once), or that a read finds shorter than it stood (a
// truncating or persistent commit ends so), may name any super-journal: the run keeps every one while it cannot
// read it to its end and names the journal once, in words true of what it met: a failed read with who may roll
// it back, a short one as a change being written, to run again once it has ended (never "a read of it failed").
// The rules still end as one once SQLite reads it.
TEST(RulesChangeLeftoversCommandTest, AJournalThatCannotBeReadToItsEndKeepsEverySuperJournalAndIsNamedOnce)
{
    struct SCase
    {
        const char* pszCase;
        const char* pszAction;
        std::string strTold;   // after "<journal> is the journal of a change of the rules that "
        std::string strWayOut;
        std::string strNotTold;
    };
    const SCase aCases[] = {
        {"a read that fails", "fail:EIO",
         "was cut off or is under way, and it cannot be read to its end here (a read of it failed (Input/output error))",
         "run any command once as such a user, which rolls the change back", "is being written"},
        {"a read that ends short", "lie",
         "is being written (it changed while it was read: a change of the rules is being written), so what it holds cannot be told yet",
         "run again once the change has ended", "a read of it failed"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SRulesToRestore rules;
        const std::vector<std::string> vctBefore = rules.Contents();
        const fs::path pathReached = rules.folder.Path() / "reached";
        const SHostProgramRun killed =
            rules.Run({"restore", rules.pathBackup.string(), "--answer", "yes"},
                      ShimEnvironment({.strCall = "unlink", .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "kill", .lNth = 1, .strMark = pathReached.string()}));
        ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached its commit: " << killed.strErr;
        const std::vector<std::string> vctSupers = rules.SuperJournals();
        ASSERT_EQ(vctSupers.size(), 1u);

        const fs::path pathJournal = rules.pathRules / "PBZUser2.sqlite-journal";
        const fs::path pathMet = rules.folder.Path() / "met";
        const SHostProgramRun next =
            rules.Run({"backup", (rules.folder.Path() / "after.xml").string()},
                      ShimEnvironment({.strCall = "read", .strPath = pathJournal.string(), .strAction = c.pszAction, .lNth = 1, .bAfter = false,
                                       .strMark = pathMet.string()}));
        ASSERT_TRUE(fs::exists(pathMet)) << "the journal was never read: " << next.strErr;
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        const std::string strLine = pathJournal.string() + " is the journal of a change of the rules that " + c.strTold;
        EXPECT_NE(next.strErr.find(strLine), std::string::npos) << next.strErr;
        EXPECT_EQ(next.strErr.find(strLine, next.strErr.find(strLine) + 1), std::string::npos) << "told twice: " << next.strErr;
        EXPECT_NE(next.strErr.find(c.strWayOut), std::string::npos) << next.strErr;
        EXPECT_EQ(next.strErr.find(c.strNotTold), std::string::npos) << next.strErr;
        EXPECT_NE(next.strErr.find("Until then every super-journal beside the rules is kept"), std::string::npos) << next.strErr;
        EXPECT_EQ(rules.Contents(), vctBefore) << "the files did not end as one";
        EXPECT_EQ(rules.SuperJournals(), std::vector<std::string>()) << next.strErr;
    }
}

// A super-journal of another user in a sticky rules folder, named by no journal: not removed, named once.
// A running restore's super-journal is never taken for a leftover: a backup beside it leaves it, and the
// restore ends whole.
TEST(RulesChangeLeftoversCommandTest, ASuperJournalThatIsNoLeftoverOfAWriterIsLeft)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    {
        SCOPED_TRACE("another user's super-journal in a sticky folder");
        const SRulesToRestore rules;
        ::chmod(rules.pathRules.c_str(), 01777);
        const fs::path pathPlanted = rules.folder.Write("rules/pbzuser1.sqlite-mj0123456789A", std::string("x"));
        ASSERT_EQ(::chown(pathPlanted.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        const SHostProgramRun run = rules.Run({"backup", (rules.folder.Path() / "after.xml").string()});
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find(pathPlanted.string() + " is left as it is: it belongs to another user, nobody (user id 65534), who may "
                                                         "not write "),
                  std::string::npos)
            << run.strErr;
        EXPECT_TRUE(fs::exists(pathPlanted));
        ::chmod(rules.pathRules.c_str(), 0755);
    }
    {
        SCOPED_TRACE("a running restore's super-journal");
        const SRulesToRestore rules;
        const fs::path pathReached = rules.folder.Path() / "reached";
        std::future<SHostProgramRun> restore = std::async(std::launch::async, [&] {
            return rules.Run({"restore", rules.pathBackup.string(), "--answer", "yes"},
                             ShimEnvironment({.strCall = "unlink", .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "sleep:1500", .lNth = 1,
                                              .strMark = pathReached.string()}));
        });
        for (int iWait = 0; iWait < 600 && !fs::exists(pathReached); ++iWait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached its commit point";
        const SHostProgramRun backup = rules.Run({"backup", (rules.folder.Path() / "beside.xml").string(), "--wait", "10"});
        EXPECT_EQ(backup.iExit, 0) << backup.strErr;
        const SHostProgramRun restored = restore.get();
        EXPECT_EQ(restored.iExit, 0) << restored.strErr;
        EXPECT_EQ(rules.SuperJournals(), std::vector<std::string>());
    }
}

// An empty journal of a user the system knows by no name, beside rules the administrator writes: it holds no
// change, and the run that opens the rules for writing removes it. Its note says whose it was and that it held
// nothing, never what would let "the next run take it": it is gone.
TEST(RulesChangeLeftoversCommandTest, AnEmptyJournalOfAnotherUserIsRemovedWithANoteOfWhatItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    constexpr uid_t uidNameless = 54321;
    if (::getpwuid(uidNameless))
        GTEST_SKIP() << "user id " << uidNameless << " has a name on this machine";
    const SRulesToRestore rules;
    const fs::path pathJournal = rules.folder.Write("rules/pbzuser1.sqlite-journal", std::string());
    ASSERT_EQ(::chown(pathJournal.c_str(), uidNameless, uidNameless), 0);
    const SHostProgramRun run = rules.Run({"restore", rules.pathBackup.string(), "--answer", "yes"});
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_FALSE(fs::exists(pathJournal));
    EXPECT_NE(run.strErr.find("note: " + pathJournal.string() + " was removed: it belongs to user id 54321"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("and it held no change to roll back (it is empty)"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("next run"), std::string::npos) << run.strErr;
}

// A restore into a rules folder whose disk is full (a small tmpfs holding the rules and little more) fails
// in the user's words, naming the file and the full disk, and says that it did nothing: the rules are as they
// were. No statement of SQLite's is shown.
TEST(RulesChangeLeftoversCommandTest, ARestoreOnAFullDiskSaysThatItDidNothing)
{
    SRulesToRestore rules;
    std::uintmax_t nBytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(rules.pathRules))
        if (entry.is_regular_file())
            nBytes += entry.file_size();
    const fs::path pathDisk = rules.folder.Path() / "disk";
    fs::create_directories(pathDisk);
    const CTestMount disk("-t tmpfs -o size=" + std::to_string(nBytes + 40000) + " tmpfs", pathDisk);
    if (!disk.Mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    fs::copy(rules.pathRules, pathDisk / "rules", fs::copy_options::recursive);
    std::vector<std::string> vctBefore;
    for (const char* pszFile : g_apszChangedRulesFiles)
        vctBefore.push_back(RulesContent(pathDisk / "rules" / pszFile));

    const SHostProgramRun run = RunHostProgram({"restore", rules.pathBackup.string(), "--answer", "yes", "--rules", (pathDisk / "rules").string(),
                                                "--settings", rules.pathSettings.string()},
                                               rules.folder.Path());
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("the disk that holds the rules is full"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("The restore did nothing: what it had written was rolled back, and the rules are as they were"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("Statement:"), std::string::npos) << run.strErr;
    std::vector<std::string> vctAfter;
    for (const char* pszFile : g_apszChangedRulesFiles)
        vctAfter.push_back(RulesContent(pathDisk / "rules" / pszFile));
    EXPECT_EQ(vctAfter, vctBefore);
}
