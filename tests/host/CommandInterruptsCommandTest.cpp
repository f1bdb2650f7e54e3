// A restore, a backup, the table-number update and a filter ended by a signal say what stands, as a job does:
// a signal before the work takes effect ends the run by that signal and says that nothing of it stands, and
// nothing does; one that comes while the work takes effect (a restore's commit and host-data rename, a file's
// rename, the update's commit) is held off and told at once, and the run ends with 0 once the work stands.
// The signals come from the fault shim, sent by the program to itself at the call named.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A rules folder, settings and the demo's host master data of their own, with a backup of them taken and
// the host data's first drainage minLength changed (333), so that a restore has something to bring back.
struct SCommandSetUp
{
    CTemporaryFolder folder;
    fs::path pathRules = folder.Path() / "rules";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    fs::path pathHostData;
    fs::path pathBackup = folder.Path() / "rules.xml";

    SCommandSetUp()
    {
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        nlohmann::json host = nlohmann::json::parse(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json"));
        pathHostData = folder.Write("HostData.json", host.dump(2));
        const SHostProgramRun backup = RunHostProgram(Common({"backup", pathBackup.string(), "--host-data", pathHostData.string()}),
                                                      folder.Path());
        EXPECT_EQ(backup.iExit, 0) << backup.strErr;
        host["fabricationData"][0]["drainage"]["minLength"] = 333;
        folder.Write("HostData.json", host.dump(2));
    }

    std::vector<std::string> Common(std::vector<std::string> vctArguments) const
    {
        vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", pathSettings.string()});
        return vctArguments;
    }
    long MinLength() const
    {
        return nlohmann::json::parse(ReadBytes(pathHostData))["fabricationData"][0]["drainage"]["minLength"].get<long>();
    }
};

const std::string s_strRenames = "rename,renameat,renameat2";

} // namespace

TEST(CommandInterruptsCommandTest, ACommandStoppedBySignalSaysWhatStands)
{
    struct SCase
    {
        const char* pszCase;
        std::function<std::vector<std::string>(const SCommandSetUp&)> fnArguments;
        SShimStop stop;
        int iSignal;                   // the signal that ends the run; 0: it ends with 0
        std::vector<std::string> vctTold; // the lines on stderr, each in part
        std::function<void(const SCommandSetUp&)> fnStands; // what must hold afterwards
    };
    auto restore = [](const SCommandSetUp& setUp) {
        return setUp.Common({"restore", setUp.pathBackup.string(), "--host-data", setUp.pathHostData.string(), "--answer", "yes"});
    };
    auto backup = [](const SCommandSetUp& setUp) {
        return setUp.Common({"backup", (setUp.folder.Path() / "second.xml").string()});
    };
    auto update = [](const SCommandSetUp& setUp) { return setUp.Common({"update-table-numbers", "--answer", "yes"}); };
    auto filter = [](const SCommandSetUp& setUp) {
        return setUp.Common({"filter", "--filter", "1", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz").string(),
                             (setUp.folder.Path() / "Gefiltert.pbz").string()});
    };
    auto notRestored = [](const SCommandSetUp& setUp) { EXPECT_EQ(setUp.MinLength(), 333); };
    auto restored = [](const SCommandSetUp& setUp) { EXPECT_EQ(setUp.MinLength(), 300); };
    auto noSecond = [](const SCommandSetUp& setUp) { EXPECT_FALSE(fs::exists(setUp.folder.Path() / "second.xml")); };
    auto second = [](const SCommandSetUp& setUp) {
        EXPECT_EQ(ReadBytes(setUp.folder.Path() / "second.xml").substr(0, 5), "<?xml");
    };
    auto pending = [](const SCommandSetUp& setUp) {
        // Still pending: an update declined now is offered again.
        const SHostProgramRun again = RunHostProgram(setUp.Common({"update-table-numbers", "--answer", "no"}), setUp.folder.Path());
        EXPECT_EQ(again.iExit, 2) << again.strErr;
    };
    auto updated = [](const SCommandSetUp& setUp) {
        const SHostProgramRun again = RunHostProgram(setUp.Common({"update-table-numbers", "--answer", "no"}), setUp.folder.Path());
        EXPECT_EQ(again.iExit, 0) << again.strErr;
        EXPECT_NE(again.strOut.find("not pending"), std::string::npos) << again.strOut;
    };
    auto noFiltered = [](const SCommandSetUp& setUp) { EXPECT_FALSE(fs::exists(setUp.folder.Path() / "Gefiltert.pbz")); };
    auto filtered = [](const SCommandSetUp& setUp) { EXPECT_TRUE(fs::exists(setUp.folder.Path() / "Gefiltert.pbz")); };

    const SCase aCases[] = {
        {"a restore interrupted before its commit", restore,
         {.strCall = s_strRenames, .strPath = "*/HostData.json.restore-pending", .strAction = "signal:INT", .lNth = 1, .bAfter = true,
          .strMark = ""},
         SIGINT, {"tarmex: interrupt (SIGINT) ended the restore before its commit: nothing of it was restored"}, notRestored},
        {"a restore terminated as its host master data take their text", restore,
         {.strCall = s_strRenames, .strPath = "*/HostData.json", .strAction = "signal:TERM", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: termination (SIGTERM) held off: the restore is being committed",
          "tarmex: the restore now stands in the rules and the host master data: the termination (SIGTERM) held off came after it stood"},
         restored},
        {"a backup hung up as it reads the rules", backup,
         {.strCall = "open,openat", .strPath = "*/rules/PBZUser2.sqlite", .strAction = "signal:HUP", .lNth = 1, .bAfter = false,
          .strMark = ""},
         SIGHUP, {"tarmex: hang-up (SIGHUP) ended the backup before its file stood: no backup file was written"}, noSecond},
        // Only the rename is held off: a signal while the file is still being made ends the run.
        {"a backup sent a user signal as its temporary file is made", backup,
         {.strCall = "create", .strPath = "*/second.xml.tmp-*", .strAction = "signal:USR2", .lNth = 1, .bAfter = false, .strMark = ""},
         SIGUSR2, {"tarmex: user signal 2 (SIGUSR2) ended the backup before its file stood: no backup file was written"}, noSecond},
        {"a backup sent a user signal as its file takes its name", backup,
         {.strCall = s_strRenames, .strPath = "*/second.xml", .strAction = "signal:USR1", .lNth = 1, .bAfter = false, .strMark = ""},
         0, {"tarmex: user signal 1 (SIGUSR1) held off: the backup file is taking its name", "tarmex: the backup file now stands"},
         second},
        {"the update sent a user signal before its commit", update,
         {.strCall = "open,openat", .strPath = "*/TarmexTableNrUpdate.txt", .strAction = "signal:USR2", .lNth = 1, .bAfter = false,
          .strMark = ""},
         SIGUSR2, {"tarmex: user signal 2 (SIGUSR2) ended the table-number update before its commit: the rules are as they were"},
         pending},
        {"the update interrupted at its commit", update,
         {.strCall = "unlink", .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "signal:INT", .lNth = 1, .bAfter = false, .strMark = ""},
         0, {"tarmex: interrupt (SIGINT) held off: the table-number update is being committed", "tarmex: the table-number update now stands"},
         updated},
        {"a filter interrupted as it reads its job file", filter,
         {.strCall = "open,openat", .strPath = "*/DemoJob.pbz", .strAction = "signal:INT", .lNth = 1, .bAfter = false, .strMark = ""},
         SIGINT, {"tarmex: interrupt (SIGINT) ended the filter before its job file stood: the target is left as it was"}, noFiltered},
        {"a filter terminated as it writes its file", filter,
         {.strCall = "create", .strPath = "*/Gefiltert.pbz.tmp-*", .strAction = "signal:TERM", .lNth = 1, .bAfter = false, .strMark = ""},
         0, {"tarmex: termination (SIGTERM) held off: the filtered job file is being written", "tarmex: the filtered job file now stands"},
         filtered},
        {"a filter terminated as its file takes its name", filter,
         {.strCall = s_strRenames, .strPath = "*/Gefiltert.pbz", .strAction = "signal:TERM", .lNth = 1, .bAfter = false, .strMark = ""},
         0, {"tarmex: the filtered job file now stands"}, filtered},
    };
    // A signal in a run's first moments, as the program still loads its texts (a Ctrl-C just after Enter), is
    // told as any later one: nothing of the work stands.
    const SShimStop startStop{.strCall = "open,openat", .strPath = "*/texts.tsv", .strAction = "signal:INT", .lNth = 1, .bAfter = false, .strMark = ""};
    const SCase aStartCases[] = {
        {"a restore interrupted as the program starts", restore, startStop, SIGINT,
         {"tarmex: interrupt (SIGINT) ended the restore before its commit: nothing of it was restored"}, notRestored},
        {"a backup interrupted as the program starts", backup, startStop, SIGINT,
         {"tarmex: interrupt (SIGINT) ended the backup before its file stood: no backup file was written"}, noSecond},
        {"the update interrupted as the program starts", update, startStop, SIGINT,
         {"tarmex: interrupt (SIGINT) ended the table-number update before its commit: the rules are as they were"}, pending},
        {"a filter interrupted as the program starts", filter, startStop, SIGINT,
         {"tarmex: interrupt (SIGINT) ended the filter before its job file stood: the target is left as it was"}, noFiltered},
    };
    std::vector<const SCase*> vctCases;
    for (const SCase& c : aCases)
        vctCases.push_back(&c);
    for (const SCase& c : aStartCases)
        vctCases.push_back(&c);
    for (const SCase* pCase : vctCases) {
        const SCase& c = *pCase;
        SCOPED_TRACE(c.pszCase);
        SCommandSetUp setUp;
        SShimStop stop = c.stop;
        stop.strMark = (setUp.folder.Path() / "reached").string();
        const SHostProgramRun run = RunHostProgram(c.fnArguments(setUp), setUp.folder.Path(), ShimEnvironment(stop));
        ASSERT_TRUE(fs::exists(stop.strMark)) << "the run never reached the call: " << run.strErr;
        if (c.iSignal != 0) {
            EXPECT_EQ(run.iSignal, c.iSignal) << run.iExit << "\n" << run.strErr;
        } else {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
        }
        for (const std::string& strTold : c.vctTold)
            EXPECT_NE(run.strErr.find(strTold), std::string::npos) << run.strErr;
        c.fnStands(setUp);
    }
}

// What a run interrupted before its work stood left is removed by the next run, which says so: the line the
// exit code of an interrupted run promises. A job interrupted as it writes the journal of its pair leaves its
// pair under temporary names, their witnesses and the journal cut at its start; a backup over an older one
// leaves the same of its file; a first backup its temporary file.
TEST(CommandInterruptsCommandTest, WhatAnInterruptedRunLeftIsRemovedAndToldByTheNextOne)
{
    struct SCase
    {
        const char* pszCase;
        bool bJob; // else a backup to second.xml
        bool bOlderFile; // a file of that name stands before the run
        std::string strCall; // where the signal comes: just after that call of a file of the run
        std::string strPath;
        std::string strTold; // after "unfinished files of runs that ended were removed from <folder>, for "
    };
    const SCase aCases[] = {
        {"a job interrupted at its first write", true, false, "write", "*/out/Job*",
         "Job00001.cmp and Job00001.pbz; none of them had taken its name, and the numbers of Job00001.cmp and Job00001.pbz stay unused: "
         "the next job takes the next number"},
        {"a backup over an older one interrupted at its first write", false, true, "write", "*/second.xml*",
         "second.xml; none of them had taken its name"},
        {"a first backup interrupted once its file is written", false, false, "fsync", "*/second.xml.tmp-*",
         "second.xml; none of them had taken its name"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SCommandSetUp setUp;
        const fs::path pathOut = setUp.folder.Path() / "out";
        const std::vector<std::string> vctArguments =
            c.bJob ? setUp.Common({"job", PairDemoProject().string(), "--out", pathOut.string(), "--answer", "no"})
                   : setUp.Common({"backup", (setUp.folder.Path() / "second.xml").string(), "--answer", "yes"});
        if (c.bOlderFile) {
            const SHostProgramRun older = RunHostProgram(vctArguments, setUp.folder.Path());
            ASSERT_EQ(older.iExit, 0) << older.strErr;
        }
        const SShimStop stop{.strCall = c.strCall, .strPath = c.strPath, .strAction = "signal:INT", .lNth = 1, .bAfter = c.strCall != "write",
                             .strMark = (setUp.folder.Path() / "reached").string()};
        const SHostProgramRun interrupted = RunHostProgram(vctArguments, setUp.folder.Path(), ShimEnvironment(stop));
        ASSERT_TRUE(fs::exists(stop.strMark)) << "the run never reached the call: " << interrupted.strErr;
        ASSERT_EQ(interrupted.iSignal, SIGINT) << interrupted.strErr;
        const fs::path folder = c.bJob ? pathOut : setUp.folder.Path();
        std::set<std::string> setLeft;
        for (const std::string& strName : FolderEntryNames(folder)) {
            if (strName.find(".tmp-") != std::string::npos)
                setLeft.insert(strName);
        }
        ASSERT_FALSE(setLeft.empty());

        const SHostProgramRun next = RunHostProgram(vctArguments, setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        for (const std::string& strLeft : setLeft)
            EXPECT_FALSE(fs::exists(folder / strLeft)) << strLeft;
        EXPECT_NE(next.strErr.find("tarmex: unfinished files of runs that ended were removed from " + folder.string() + ", for " + c.strTold),
                  std::string::npos)
            << next.strErr;
    }
}

// A signal held off while a restore commits, where the commit stands but the host master data file then cannot
// take its name: the rules hold the restore and the file takes it only at the next run, from the record. The
// run told "nothing of it was restored" and ended by the signal, without the error that says what stands.
TEST(CommandInterruptsCommandTest, ASignalHeldOffWhereTheRestoreStandsInItsRulesOnlySaysSo)
{
    SCommandSetUp setUp;
    const fs::path pathMark = setUp.folder.Path() / "reached";
    const SHostProgramRun run = RunHostProgram(
        setUp.Common({"restore", setUp.pathBackup.string(), "--host-data", setUp.pathHostData.string(), "--answer", "yes"}),
        setUp.folder.Path(),
        ShimEnvironment({.strCall = s_strRenames, .strPath = "*/HostData.json", .strAction = "signal:TERM,fail:EIO", .lNth = 1,
                         .bAfter = false, .strMark = pathMark.string()}));
    ASSERT_TRUE(fs::exists(pathMark)) << "the run never reached the rename: " << run.strErr;
    EXPECT_EQ(run.iSignal, 0) << run.strErr;
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    const fs::path pathRecord = setUp.pathHostData.string() + ".restore-pending";
    for (const std::string& strTold :
         {std::string("tarmex: termination (SIGTERM) held off: the restore is being committed"),
          std::string("tarmex: the restore stands in the rules only: the termination (SIGTERM) held off came after their commit, "
                      "which is kept; the host master data file keeps its old fabrication data until the next run"),
          std::string("The rules databases hold the restore: their commit was made"),
          "; the restored ones stay in the restore's record " + pathRecord.string() + ": the next run that loads the file"})
        EXPECT_NE(run.strErr.find(strTold), std::string::npos) << strTold << "\n" << run.strErr;
    EXPECT_EQ(run.strErr.find("nothing of it was restored"), std::string::npos) << run.strErr;
    EXPECT_EQ(setUp.MinLength(), 333);
    EXPECT_TRUE(fs::exists(pathRecord));

    // As told: the next run that loads the host master data puts the restored ones in.
    const SHostProgramRun next = RunHostProgram(setUp.Common({"backup", "--list", "--host-data", setUp.pathHostData.string()}),
                                                setUp.folder.Path());
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_NE(next.strErr.find("its fabrication data are now put into"), std::string::npos) << next.strErr;
    EXPECT_EQ(setUp.MinLength(), 300);
    EXPECT_FALSE(fs::exists(pathRecord));
}

// A run started with a signal ignored (`nohup tarmex job … &` ignores the hang-up, a shell's background job the
// interrupt) keeps it ignored: the signal coming as the job writes its file, or as a backup reads the rules,
// passes, and the work stands. The job ended by the hang-up with 129, no job file and not a word.
TEST(CommandInterruptsCommandTest, ASignalIgnoredWhenTheRunStartsStaysIgnored)
{
    struct SCase
    {
        const char* pszCase;
        bool bJob; // else a backup to second.xml
        int iIgnored;
        std::string strAction;
    };
    const SCase aCases[] = {
        {"a job started by nohup, hung up", true, SIGHUP, "signal:HUP"},
        {"a job of a script in the background, interrupted", true, SIGINT, "signal:INT"},
        {"a backup started by nohup, hung up", false, SIGHUP, "signal:HUP"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SCommandSetUp setUp;
        const fs::path pathOut = setUp.folder.Path() / "out";
        const fs::path pathBackup = setUp.folder.Path() / "second.xml";
        SShimStop reached{.strCall = c.bJob ? "create" : "open,openat",
                          .strPath = c.bJob ? "*/out/Job*.pbz.tmp-*" : "*/rules/PBZUser2.sqlite",
                          .strAction = c.strAction,
                          .strMark = (setUp.folder.Path() / "reached").string()};
        const std::vector<std::string> vctArguments =
            c.bJob ? setUp.Common({"job", PairDemoProject().string(), "--out", pathOut.string(), "--answer", "no"})
                   : setUp.Common({"backup", pathBackup.string()});
        const SHostProgramRun run = RunHostProgramInChild([&c] { return std::signal(c.iIgnored, SIG_IGN) == SIG_ERR ? 126 : 0; }, vctArguments,
                                                          setUp.folder.Path(), ShimEnvironment(reached));
        ASSERT_TRUE(fs::exists(reached.strMark)) << "the run never reached the call: " << run.strErr;
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        if (c.bJob) {
            EXPECT_EQ(FolderEntryNames(pathOut).count("Job00001.pbz"), 1u) << run.strErr;
        } else {
            EXPECT_EQ(ReadBytes(pathBackup).substr(0, 5), "<?xml");
        }
    }
}
