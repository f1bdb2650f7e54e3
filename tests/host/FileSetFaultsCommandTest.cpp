// A job's files and a backup where the file system's answers and looks fail or lie, as a network share that
// goes away or a server that answers what it did not do: judged by what stands on disk after the run and
// after the next one, never by the exit code alone. The faults come from the fault shim preloaded into the
// program.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include "afx/AtomicFile.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The settings of a job named after job and item ("4711-3"), which replaces its namesakes.
fs::path NamedSettings(const CTemporaryFolder& folder)
{
    return folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
}

bool AnyJournalIn(const fs::path& folder)
{
    for (const std::string& strName : FolderEntryNames(folder)) {
        if (strName.ends_with(".pair"))
            return true;
    }
    return false;
}

// A job into the new folder "out" of folder under the shim's stop: named after job and item over an old
// pair (bNamed), or numbered.
struct SFaultedJob
{
    fs::path pathOut;
    fs::path pathSettings;
    SHostProgramRun run;
};

SFaultedJob RunFaultedJob(const CTemporaryFolder& folder, bool bNamed, const SShimStop& stop)
{
    SFaultedJob job{folder.Path() / "out", bNamed ? NamedSettings(folder) : folder.Write("numbered.json", std::string("{}")), {}};
    fs::create_directories(job.pathOut);
    if (bNamed)
        WriteOldNamedPair(job.pathOut);
    job.run = RunHostProgram(PairJobArguments(job.pathOut, job.pathSettings), folder.Path(), ShimEnvironment(stop));
    return job;
}

std::vector<std::string> BackupArguments(const CTemporaryFolder& folder, const fs::path& pathBackup)
{
    const fs::path pathRules = folder.Path() / "rules";
    if (!fs::exists(pathRules))
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    return {"backup", pathBackup.string(), "--rules", pathRules.string(), "--settings", folder.Write("backup.json", std::string("{}")).string(),
            "--answer", "yes"};
}

} // namespace

// A look that fails after a call that failed is "cannot tell", never "not done" or "no file there":
//  - a replacing pair whose side file's rename is refused as the name exists, the look at that name failing
//    then: the old side file is not renamed over without being kept, and the old pair stands;
//  - a numbered pair whose job file's rename happened but answered ESTALE, every look failing after: the
//    job is told failed as what it is, its journal stays with its files, and the next run takes the pair
//    back, so that no lone job file stays and the number is not given to another pair.
// The next run (the share back) leaves whole pairs only.
TEST(FileSetFaultsCommandTest, ALookThatFailsAfterAFailedNameChangeLosesNothing)
{
    struct SCase
    {
        const char* pszCase;
        bool bNamed;
        SShimStop stop;
        const char* pszTold; // in the failed run's stderr
        std::set<std::string> setAfterNext;
    };
    const SCase aCases[] = {
        {"a replacing pair, the look at the refused name failing",
         true,
         {.strCall = "renameat2", .strPath = "*/4711-3.cmp", .strAction = "sleep:0", .lNth = 1, .bAfter = true, .strMark = "",
          .lCount = 1, .strLooks = "fail:EIO", .lLooksCount = -1},
         "4711-3.cmp",
         {"4711-3", "Job00001"}},
        {"a numbered pair, its job file's rename done but answered ESTALE",
         false,
         {.strCall = "renameat2", .strPath = "*/Job00001.pbz", .strAction = "fail:ESTALE", .lNth = 1, .bAfter = true, .strMark = "",
          .lCount = 1, .strLooks = "fail:EIO", .lLooksCount = -1},
         "cannot be told whether it took its name",
         {"Job00002"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const SFaultedJob job = RunFaultedJob(folder, c.bNamed, c.stop);
        const fs::path& pathOut = job.pathOut;
        const fs::path& pathSettings = job.pathSettings;
        const SHostProgramRun& failed = job.run;
        EXPECT_EQ(failed.iExit, 1) << failed.strErr;
        EXPECT_NE(failed.strErr.find(c.pszTold), std::string::npos) << failed.strErr;
        if (c.bNamed) {
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "old side");
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), OldNamedJobBytes());
        } else {
            EXPECT_TRUE(AnyJournalIn(pathOut)) << "the files of a rename that cannot be told were left without their journal";
        }

        // A numbered job goes on counting where the failed one left.
        const fs::path pathNext = c.bNamed ? folder.Write("numbered.json", std::string("{}")) : pathSettings;
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathNext), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), c.setAfterNext);
        if (c.bNamed) {
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "old side");
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), OldNamedJobBytes());
        }
    }
}

// A single file that replaces another (a backup over a backup) whose target cannot be looked at before
// anything changed: nothing changes, the run says why, and the old backup stands whole. Whether a journal
// stands cannot be told either, so the new backup stays under its temporary name until the next backup
// into the folder removes it.
TEST(FileSetFaultsCommandTest, AReplacedFileThatCannotBeLookedAtStaysAsItWas)
{
    CTemporaryFolder folder;
    const fs::path pathBackups = folder.Path() / "backups";
    fs::create_directories(pathBackups);
    const fs::path pathBackup = pathBackups / "rules.xml";
    ASSERT_EQ(RunHostProgram(BackupArguments(folder, pathBackup), folder.Path()).iExit, 0);
    const std::string strOld = ReadBytes(pathBackup);
    // The looks fail from the moment the new backup is complete under its temporary name.
    const SHostProgramRun failed =
        RunHostProgram(BackupArguments(folder, pathBackup), folder.Path(),
                       ShimEnvironment({.strCall = "fsync", .strPath = "*/rules.xml.tmp-*", .strAction = "sleep:0", .lNth = 1, .bAfter = true,
                                        .strMark = "", .lCount = 1, .strLooks = "fail:EIO", .lLooksCount = -1}));
    EXPECT_EQ(failed.iExit, 1) << failed.strErr;
    EXPECT_NE(failed.strErr.find("cannot be looked at"), std::string::npos) << failed.strErr;
    EXPECT_EQ(ReadBytes(pathBackup), strOld);
    const SHostProgramRun next = RunHostProgram(BackupArguments(folder, pathBackups / "monday.xml"), folder.Path());
    ASSERT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(ReadBytes(pathBackup), strOld);
    EXPECT_EQ(FolderEntryNames(pathBackups), (std::set<std::string>{"rules.xml", "monday.xml"}));
}

// A set whose files all took their names is whole, also when its journal cannot be removed (tried twice):
// the run empties the journal, says what stands and exits 0, the job keeping its number; the next run
// removes the emptied journal without undoing the set. The same for a backup over a backup.
TEST(FileSetFaultsCommandTest, ASetWhoseFilesAllStandIsNotToldAsFailed)
{
    const SShimStop journalNotRemoved{.strCall = "unlink", .strPath = ".pair", .strAction = "fail:EIO", .lNth = 1, .bAfter = false,
                                      .strMark = "", .lCount = 2};
    {
        SCOPED_TRACE("a numbered job pair");
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), ShimEnvironment(journalNotRemoved));
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find((pathOut / "Job00001.cmp").string() + " and " + (pathOut / "Job00001.pbz").string() +
                                  " are in place; their journal "),
                  std::string::npos)
            << run.strErr;
        EXPECT_NE(run.strErr.find("could not be removed (Input/output error)"), std::string::npos) << run.strErr;
        const std::string strJob = ReadBytes(pathOut / "Job00001.pbz");
        const std::string strSide = ReadBytes(pathOut / "Job00001.cmp");
        EXPECT_FALSE(strJob.empty());

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001", "Job00002"}));
        EXPECT_EQ(ReadBytes(pathOut / "Job00001.pbz"), strJob);
        EXPECT_EQ(ReadBytes(pathOut / "Job00001.cmp"), strSide);
    }
    {
        // Neither removed nor emptied, the journal stands whole, but the second names of the pair's files are
        // gone, which marks the set whole: the run says once what stands and exits 0, and the next run keeps
        // the pair, removes what is left and says so.
        SCOPED_TRACE("a numbered job pair whose journal can neither be removed nor emptied");
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        SShimStop stop = journalNotRemoved;
        stop.strCall = "unlink,ftruncate";
        stop.lCount = 3;
        const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), ShimEnvironment(stop));
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find((pathOut / "Job00001.cmp").string() + " and " + (pathOut / "Job00001.pbz").string() +
                                  " are in place; their journal "),
                  std::string::npos)
            << run.strErr;
        EXPECT_NE(run.strErr.find("could be neither removed nor emptied (Input/output error): its files are marked whole, and the next run "
                                  "in its folder removes it and keeps them"),
                  std::string::npos)
            << run.strErr;
        for (const char* pszContradiction : {"no job file was made", "takes the set back", "nicht vollst"})
            EXPECT_EQ(run.strErr.find(pszContradiction), std::string::npos) << pszContradiction << "\n" << run.strErr;
        const std::string strJob = ReadBytes(pathOut / "Job00001.pbz");
        const std::string strSide = ReadBytes(pathOut / "Job00001.cmp");
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001", "Job00002"}));
        EXPECT_EQ(ReadBytes(pathOut / "Job00001.pbz"), strJob);
        EXPECT_EQ(ReadBytes(pathOut / "Job00001.cmp"), strSide);
        EXPECT_NE(next.strErr.find("were marked whole by it and are kept: " + (pathOut / "Job00001.cmp").string() + " and " +
                                   (pathOut / "Job00001.pbz").string() + " stand as they are now;"),
                  std::string::npos)
            << next.strErr;
    }
    {
        // Where not even those second names can be removed (the share away), the journal stands as after a
        // kill: the run fails saying what stands, and the next run takes the set back, saying what it
        // removes; its number is not given to another pair.
        SCOPED_TRACE("a numbered job pair whose journal and second names can neither be removed");
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        SShimStop stop = journalNotRemoved;
        stop.strCall = "unlink,unlinkat,ftruncate";
        stop.strPath = "*/out/Job00001.*.tmp-*";
        stop.lCount = 100;
        const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), ShimEnvironment(stop));
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(" took their names, but their journal "), std::string::npos) << run.strErr;
        // The run ends as one that made no file, and says nothing that the files stand for good.
        EXPECT_EQ(run.strErr.find(" in place"), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("could neither be removed nor emptied (Input/output error), and the second names that would mark the set "
                                  "whole could not be removed either: the next run in its folder takes the set back"),
                  std::string::npos)
            << run.strErr;
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00002"}));
        EXPECT_NE(next.strErr.find("were taken back: " + (pathOut / "Job00001.cmp").string() + " and " + (pathOut / "Job00001.pbz").string() +
                                   " were removed, and their number stays unused"),
                  std::string::npos)
            << next.strErr;
    }
    {
        SCOPED_TRACE("a backup over a backup");
        CTemporaryFolder folder;
        const fs::path pathBackups = folder.Path() / "backups";
        fs::create_directories(pathBackups);
        const fs::path pathBackup = pathBackups / "rules.xml";
        std::ofstream(pathBackup) << "an old backup";
        const SHostProgramRun run = RunHostProgram(BackupArguments(folder, pathBackup), folder.Path(), ShimEnvironment(journalNotRemoved));
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find(pathBackup.string() + " is in place; its journal "), std::string::npos) << run.strErr;
        const std::string strNew = ReadBytes(pathBackup);
        EXPECT_EQ(strNew.substr(0, 5), "<?xml");

        const SHostProgramRun next = RunHostProgram(BackupArguments(folder, pathBackups / "monday.xml"), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(ReadBytes(pathBackup), strNew);
        EXPECT_EQ(FolderEntryNames(pathBackups), (std::set<std::string>{"rules.xml", "monday.xml"}));
    }
}

// A rename answered as done that did not happen (a file system or share that lies) is caught by the look
// at the final names after the last rename, and a link that keeps an old file by the look at it before its
// name is renamed over: the job fails naming the file, the names hold what they held before (no lone file,
// no mixed pair, no old file lost), and the next run leaves whole pairs only.
TEST(FileSetFaultsCommandTest, ARenameAnsweredAsDoneIsLookedAt)
{
    struct SCase
    {
        const char* pszCase;
        bool bNamed;
        SShimStop stop;
        std::string strFile; // named in the failure
        const char* pszTold;
        std::set<std::string> setAfterNext;
    };
    const SCase aCases[] = {
        {"a numbered pair, its job file's rename", false,
         {.strCall = "renameat2", .strPath = "*/Job00001.pbz", .strAction = "lie", .lNth = 1, .bAfter = false, .strMark = ""},
         "Job00001.pbz", "answered its rename as done, but the names do not show it", {"Job00001"}},
        {"a replacing pair, its job file's rename over the old one", true,
         {.strCall = "rename", .strPath = "*/4711-3.pbz", .strAction = "lie", .lNth = 1, .bAfter = false, .strMark = ""},
         "4711-3.pbz", "answered its rename as done, but the names do not show it", {"4711-3", "Job00001"}},
        // The old side file's second name: the side file is not renamed over while its old file is nowhere else.
        {"a replacing pair, the link that keeps its old side file", true,
         {.strCall = "link", .strPath = "*/4711-3.cmp", .strAction = "lie", .lNth = 1, .bAfter = false, .strMark = ""},
         "4711-3.cmp", "Input/output error", {"4711-3", "Job00001"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const SFaultedJob job = RunFaultedJob(folder, c.bNamed, c.stop);
        const fs::path& pathOut = job.pathOut;
        const SHostProgramRun& failed = job.run;
        EXPECT_EQ(failed.iExit, 1) << failed.strErr;
        EXPECT_NE(failed.strErr.find((pathOut / c.strFile).string()), std::string::npos) << failed.strErr;
        EXPECT_NE(failed.strErr.find(c.pszTold), std::string::npos) << failed.strErr;
        if (c.bNamed) {
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "old side");
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), OldNamedJobBytes());
        } else {
            EXPECT_FALSE(fs::exists(pathOut / "Job00001.pbz"));
            EXPECT_FALSE(fs::exists(pathOut / "Job00001.cmp"));
        }
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), c.setAfterNext);
    }
}

// A file system that refuses the rename that keeps an existing name with EOPNOTSUPP is tried with a link,
// as one that answers EINVAL: the pair takes its names, and nobody is told the file system has no links.
TEST(FileSetFaultsCommandTest, ARenameRefusedAsNotSupportedTriesTheLink)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const SHostProgramRun run =
        RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path(),
                       ShimEnvironment({.strCall = "renameat2", .strPath = "", .strAction = "fail:EOPNOTSUPP", .lNth = 1, .bAfter = false,
                                        .strMark = "", .lCount = 1000}));
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(run.strErr.find("neither a rename"), std::string::npos) << run.strErr;
    EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001"}));
}

// The probe a run makes in the output folder where the file system has no nameless files, left by a killed
// run of this machine, is removed by the next job there; another machine's stays, its run may live.
TEST(FileSetFaultsCommandTest, AProbeLeftByAKilledRunIsRemoved)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const std::string strMark = CAtomicFile::RunMark();
    const std::string strMachine = strMark.substr(0, strMark.rfind('-'));
    const std::string strKilled = ".tarmex-probe.tmp-" + strMachine + "-" + EndedRunProcess() + "-0123456789ab";
    const std::string strOther = ".tarmex-probe.tmp-another-machine-4711-0123456789ab";
    std::ofstream(pathOut / strKilled) << "";
    std::ofstream(pathOut / strOther) << "";
    const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_FALSE(fs::exists(pathOut / strKilled));
    EXPECT_TRUE(fs::exists(pathOut / strOther));
}

// A folder's lock file made under its name, where the file system cannot name a nameless file, gets the
// folder's group (whose members may write into the folder) as one made nameless does, so that they may lock.
TEST(FileSetFaultsCommandTest, ALockFileMadeByItsNameGetsTheFoldersGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give the folder a group this run is not in";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    ASSERT_EQ(::chown(pathOut.c_str(), static_cast<uid_t>(-1), s_idNobodyUser), 0);
    fs::permissions(pathOut, static_cast<fs::perms>(0775));
    // The nameless lock file cannot take its name: it is made under its name instead.
    const SHostProgramRun run =
        RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path(),
                       ShimEnvironment({.strCall = "linkat", .strPath = ".tarmex-lock", .strAction = "fail:ENOENT", .lNth = 1, .bAfter = false,
                                        .strMark = "", .lCount = 1000}));
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    struct stat status = {};
    ASSERT_EQ(::lstat((pathOut / ".tarmex-lock").c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, s_idNobodyUser);
    EXPECT_EQ(status.st_mode & 0777, 0664u);
}

// A job whose side file's first open by its temporary name fails (a disk that refuses it, a share that answers
// EIO or ENOSPC) after the name was given to the new file: the run that made the empty temporary side file
// removes it itself, whether the job is then refused or made on a second try; nothing of it waits for a later run.
TEST(FileSetFaultsCommandTest, ASideFileWhoseFirstOpenFailsLeavesNoTemporaryFile)
{
    for (const char* pszError : {"EIO", "ENOSPC"}) {
        SCOPED_TRACE(pszError);
        CTemporaryFolder folder;
        const fs::path pathReached = folder.Path() / "reached";
        const SFaultedJob job = RunFaultedJob(folder, false,
                                              {.strCall = "open,openat", .strPath = "*/out/*.cmp.tmp-*", .strAction = std::string("fail:") + pszError,
                                               .lNth = 1, .bAfter = false, .strMark = pathReached.string()});
        ASSERT_TRUE(fs::exists(pathReached)) << "the job never opened its side file: " << job.run.strErr;
        // Refused, or made on a second try under another temporary name: either way whole.
        if (job.run.iExit == 0) {
            EXPECT_EQ(WholePairsOf(job.pathOut).size(), 1u) << job.run.strErr;
        }
        for (const std::string& strName : FolderEntryNames(job.pathOut))
            EXPECT_EQ(strName.find(".tmp-"), std::string::npos) << strName << " stayed after the run that made it\n" << job.run.strErr;
    }
}
