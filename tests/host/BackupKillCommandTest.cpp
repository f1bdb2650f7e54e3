// A backup killed while it puts its file in place leaves its temporary file beside the target; the next
// backup into that folder removes it, as a job removes what its killed runs left. A restore killed around
// its commit is finished or dropped by the next run that loads its host master data. The kills come from
// the fault shim preloaded into the program.

#include "support/EndedProcess.h"
#include "support/MountNamespace.h"
#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesFileContent.h"

#include "afx/AtomicFile.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <future>
#include <set>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The names in the backup's folder but its lock file, which every run that locked the folder leaves.
std::set<std::string> BackupFolderEntries(const fs::path& pathFolder) { return FolderEntryNames(pathFolder); }


// A rules folder, a settings file and the demo's host master data of their own, with a backup taken of
// them; then the host data's fabrication data changed, so a restore has something to bring back.
struct SRestoreSetUp
{
    CTemporaryFolder folder;
    fs::path pathRules = folder.Path() / "rules";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    nlohmann::json original = nlohmann::json::parse(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json"));
    fs::path pathHostData = folder.Write("HostData.json", original.dump(2));
    fs::path pathBackup = folder.Path() / "rules.xml";
    std::string strChanged;

    SRestoreSetUp()
    {
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        const SHostProgramRun backup = RunHostProgram(With({"backup", pathBackup.string()}), folder.Path());
        EXPECT_EQ(backup.iExit, 0) << backup.strErr;
        nlohmann::json changed = original;
        changed["fabricationData"][0]["drainage"]["minLength"] = 333;
        strChanged = changed.dump(2);
        folder.Write("HostData.json", strChanged);
    }

    // The arguments with this set-up's rules, settings and host data.
    std::vector<std::string> With(std::vector<std::string> vctArguments) const
    {
        vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", pathSettings.string(), "--host-data",
                                                 pathHostData.string()});
        return vctArguments;
    }

    SHostProgramRun CheckDemo(const fs::path& pathIn) const
    {
        return RunHostProgram(With({"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string()}), pathIn);
    }
};

std::string DemoProjectFile() { return (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(); }

// The exit of a child that could not make a process-number space of its own.
constexpr int s_iNoProcessSpace = 124;

long MinLengthOf(const fs::path& pathHostData)
{
    return nlohmann::json::parse(ReadBytes(pathHostData))["fabricationData"][0]["drainage"]["minLength"].get<long>();
}

} // namespace

// The killed backup's temporary file is gone after the next backup, whether that one writes the same
// name or another backup file of the folder; the temporary file of a backup that still runs (this
// process stands in for it) stays, and the backup that was in place before the kill is whole until the
// next one replaces it.
TEST(BackupKillCommandTest, AKilledBackupsTemporaryFileIsRemovedByTheNextBackup)
{
    struct SCase
    {
        const char* pszCase;
        const char* pszNext; // the file of the next backup
    };
    const SCase aCases[] = {{"the same file", "rules.xml"}, {"another backup file of the folder", "monday.xml"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathRules = folder.Path() / "rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const fs::path pathBackups = folder.Path() / "backups";
        fs::create_directories(pathBackups);
        auto backupArguments = [&](const std::string& strName) {
            return std::vector<std::string>{"backup", (pathBackups / strName).string(), "--rules", pathRules.string(), "--settings",
                                            pathSettings.string(), "--answer", "yes"};
        };
        const SHostProgramRun first = RunHostProgram(backupArguments("rules.xml"), folder.Path());
        ASSERT_EQ(first.iExit, 0) << first.strErr;
        const std::string strWhole = ReadBytes(pathBackups / "rules.xml");
        const std::string strRunning = "other.xml.tmp-" + CAtomicFile::RunMark() + "-0123456789ab";
        WriteAsALiveRun(pathBackups / strRunning, "a running backup's");

        // Killed as its complete file is about to take the name.
        const SHostProgramRun killed = RunHostProgram(backupArguments("rules.xml"), folder.Path(),
                                                      ShimEnvironment({.strCall = "renameat2", .strPath = "*/rules.xml", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        const std::set<std::string> setAfterKill = BackupFolderEntries(pathBackups);
        ASSERT_GT(setAfterKill.size(), 2u) << "the kill left no temporary file";
        EXPECT_EQ(ReadBytes(pathBackups / "rules.xml"), strWhole);

        const SHostProgramRun next = RunHostProgram(backupArguments(c.pszNext), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(BackupFolderEntries(pathBackups), (std::set<std::string>{strRunning, "rules.xml", c.pszNext}));
        EXPECT_EQ(ReadBytes(pathBackups / c.pszNext).substr(0, 5), "<?xml");
        if (std::string(c.pszNext) != "rules.xml") {
            EXPECT_EQ(ReadBytes(pathBackups / "rules.xml"), strWhole);
        }
    }
}

// A restore with fabrication data killed between the rules' commit and the host master data file taking
// its new text is finished by the next run that loads that file: the rules and the fabrication data end
// restored together, and the run says so. Killed before the commit, nothing was restored, and the next run
// drops the restore's record and says so; the host master data keep their text.
TEST(BackupKillCommandTest, ARestoreKilledAroundItsCommitIsFinishedOrDroppedByTheNextRun)
{
    struct SCase
    {
        const char* pszCase;
        SShimStop stop;
        bool bCommitted;
        const char* pszTold;
    };
    const std::string strCalls = "rename,renameat,renameat2";
    const SCase aCases[] = {
        {"after the commit, before the host data file takes its text",
         {.strCall = strCalls, .strPath = "*/HostData.json", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}, true,
         "its fabrication data are now put into"},
        {"before the commit, the restore's record written",
         {.strCall = strCalls, .strPath = "*/HostData.json.restore-pending", .strAction = "kill", .lNth = 1, .bAfter = true, .strMark = ""},
         false, "a restore cut off before its commit"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const CTemporaryFolder& folder = setUp.folder;
        const fs::path& pathHostData = setUp.pathHostData;
        const std::string& strChanged = setUp.strChanged;
        const fs::path& pathRules = setUp.pathRules;
        const std::string strRulesBefore = RulesContent(pathRules / "pbzuser1.sqlite");

        const SHostProgramRun killed =
            RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), folder.Path(), ShimEnvironment(c.stop));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        EXPECT_EQ(ReadBytes(pathHostData), strChanged);
        EXPECT_TRUE(fs::exists(folder.Path() / "HostData.json.restore-pending"));

        const SHostProgramRun next = setUp.CheckDemo(folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_NE(next.strErr.find(c.pszTold), std::string::npos) << next.strErr;
        EXPECT_NE(next.strErr.find(pathHostData.string()), std::string::npos) << next.strErr;
        EXPECT_FALSE(fs::exists(folder.Path() / "HostData.json.restore-pending"));
        const nlohmann::json now = nlohmann::json::parse(ReadBytes(pathHostData));
        EXPECT_EQ(now["fabricationData"][0]["drainage"]["minLength"], c.bCommitted ? 300 : 333);
        if (!c.bCommitted) {
            EXPECT_TRUE(RulesContent(pathRules / "pbzuser1.sqlite") == strRulesBefore) << "the rules changed";
        }
        EXPECT_EQ(RowsOf(pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << "a settled record's mark stayed";
        // Told once: the run after has nothing left to finish.
        const SHostProgramRun after = setUp.CheckDemo(folder.Path());
        EXPECT_EQ(after.strErr.find("restore"), std::string::npos) << after.strErr;
    }
}

// A restore that still runs, stopped right after its record took its name (before its commit) or as its host
// master data file takes its text (after its commit): a run that loads the same host master data meanwhile
// leaves the record alone and names it as one that may belong to a restore that still runs, also a run with a
// copy of the rules at another path (whose own restore lock is free: the record is judged by the lock beside
// the rules it names), and a table-number update of such a copy, which finds the record by the copy's mark;
// the restore then ends as a whole. A restore that runs in a process-number space of its own (a container's,
// where it may be process 1) is named as a process of another space, never by a number of this one.
TEST(BackupKillCommandTest, ARunningRestoresRecordIsLeftToIt)
{
    struct SCase
    {
        const char* pszCase;
        const char* pszStopAt; // the rename the restore is stopped at
        bool bAfter;           // after that rename, else before it
        bool bCopy;            // the other run uses a copy of the rules made meanwhile
        bool bUpdate;          // the other run is a table-number update, else a check
        bool bOwnSpace = false; // the restore runs in a process-number space of its own
    };
    const SCase aCases[] = {
        {"a check with the same rules", "*/HostData.json.restore-pending", true, false, false},
        {"a check with a copy of the rules at another path", "*/HostData.json.restore-pending", true, true, false},
        {"a table-number update of a copy of the rules, after the commit", "*/HostData.json", false, true, true},
        {"a check while the restore runs in a process-number space of its own", "*/HostData.json.restore-pending", true, false, false, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if (c.bOwnSpace && ::geteuid() != 0) {
            std::cout << "skipped: a process-number space of its own needs the administrator\n";
            continue;
        }
        SRestoreSetUp setUp;
        const CTemporaryFolder& folder = setUp.folder;
        const fs::path pathGo = folder.Path() / "go";
        const fs::path pathStopped = folder.Path() / "stopped";
        fs::create_directories(folder.Path() / "restore");
        std::future<SHostProgramRun> restore = std::async(std::launch::async, [&] {
            const std::vector<std::string> vctRestore = setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"});
            const std::vector<std::string> vctStop =
                ShimEnvironment({.strCall = "rename,renameat,renameat2", .strPath = c.pszStopAt, .strAction = "wait:" + pathGo.string(),
                                 .lNth = 1, .bAfter = c.bAfter, .strMark = pathStopped.string()});
            if (!c.bOwnSpace)
                return RunHostProgram(vctRestore, folder.Path() / "restore", vctStop);
            // The program is the first process of the new space the child makes.
            return RunHostProgramInChild([] { return ::unshare(CLONE_NEWPID) == 0 ? 0 : s_iNoProcessSpace; }, vctRestore,
                                         folder.Path() / "restore", vctStop);
        });
        bool bStopped = false;
        for (int i = 0; i < 6000 && !bStopped; ++i) {
            bStopped = fs::exists(pathStopped);
            if (!bStopped && restore.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
                break;
        }
        if (bStopped) {
            fs::path pathRules = setUp.pathRules;
            if (c.bCopy) {
                pathRules = folder.Path() / "rules-copy";
                fs::copy(setUp.pathRules, pathRules, fs::copy_options::recursive);
            }
            const std::vector<std::string> vctArguments =
                c.bUpdate ? std::vector<std::string>{"update-table-numbers", "--answer", "no"}
                          : std::vector<std::string>{"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(),
                                                     "--host-data", setUp.pathHostData.string()};
            std::vector<std::string> vctRun = vctArguments;
            vctRun.insert(vctRun.end(), {"--rules", pathRules.string(), "--settings", setUp.pathSettings.string()});
            const SHostProgramRun meanwhile = RunHostProgram(vctRun, folder.Path());
            EXPECT_EQ(meanwhile.iExit, c.bUpdate ? 2 : 0) << meanwhile.strErr;
            EXPECT_NE(meanwhile.strErr.find("HostData.json.restore-pending is left as it is: it may belong to a restore that still runs"),
                      std::string::npos)
                << meanwhile.strErr;
            EXPECT_EQ(meanwhile.strErr.find("cut off"), std::string::npos) << meanwhile.strErr;
            if (c.bOwnSpace) {
                EXPECT_NE(meanwhile.strErr.find(" in another process-number space, pid:["), std::string::npos) << meanwhile.strErr;
            }
            EXPECT_TRUE(fs::exists(folder.Path() / "HostData.json.restore-pending"));
            EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
        }
        std::ofstream(pathGo) << "";
        const SHostProgramRun restored = restore.get();
        if (c.bOwnSpace && restored.iExit == s_iNoProcessSpace) {
            std::cout << "skipped: the system gives the test no process-number space of its own\n";
            continue;
        }
        ASSERT_TRUE(bStopped) << "the restore never reached its stop: " << restored.strErr;
        EXPECT_EQ(restored.iExit, 0) << restored.strErr;
        EXPECT_FALSE(fs::exists(folder.Path() / "HostData.json.restore-pending"));
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
    }
}

namespace {

// A restore of SRestoreSetUp killed at the stop; its record stands beside the host master data.
void KillRestoreAt(const SRestoreSetUp& setUp, const SShimStop& stop)
{
    SShimStop marked = stop;
    marked.strMark = (setUp.folder.Path() / "reached").string();
    const SHostProgramRun killed = RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}),
                                                  setUp.folder.Path(), ShimEnvironment(marked));
    ASSERT_TRUE(fs::exists(marked.strMark)) << "the restore never reached the call: " << killed.strErr;
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    ASSERT_TRUE(fs::exists(setUp.folder.Path() / "HostData.json.restore-pending"));
    fs::remove(marked.strMark);
}

// A restore of setUp's backup into a copy of its host master data at pathNamed, in a folder of its own, killed at
// stop (proven reached by the shim's mark).
void KillRestoreIntoAFolderOfItsOwn(const SRestoreSetUp& setUp, const fs::path& pathNamed, SShimStop stop)
{
    fs::create_directories(pathNamed.parent_path());
    fs::copy_file(setUp.pathHostData, pathNamed);
    stop.strMark = (setUp.folder.Path() / "reached").string();
    const SHostProgramRun killed = RunHostProgram({"restore", setUp.pathBackup.string(), "--answer", "yes", "--rules", setUp.pathRules.string(),
                                                   "--settings", setUp.pathSettings.string(), "--host-data", pathNamed.string()},
                                                  setUp.folder.Path(), ShimEnvironment(stop));
    ASSERT_TRUE(fs::exists(stop.strMark)) << "the restore never reached the call: " << killed.strErr;
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    fs::remove(stop.strMark);
}

// A commit to the rules file of another program's, as a rules editor makes one.
void CommitToRulesFile(const fs::path& path)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &pDb), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(pDb, "CREATE TABLE EditorScratch (a); DROP TABLE EditorScratch;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(pDb);
}


} // namespace

// A restore's record is finished only by the restore's own commit. Killed before it, whatever commits come
// to the rules afterwards (an editor's, a restore of the rules alone), and killed after SQLite wrote the
// files but before the commit took effect (the rules roll back): the record is dropped and the host master
// data keep their text. Killed after its commit, a restore of the rules alone first finishes it, even
// without being given the host master data, so its own commit does not hide the one it follows.
TEST(BackupKillCommandTest, ARestoreRecordIsFinishedByItsOwnCommitAlone)
{
    const std::string strCalls = "rename,renameat,renameat2";
    const SShimStop beforeCommit{.strCall = strCalls, .strPath = "*/HostData.json.restore-pending", .strAction = "kill", .lNth = 1,
                                 .bAfter = true, .strMark = ""};
    struct SCase
    {
        const char* pszCase;
        SShimStop stop;
        std::function<void(const SRestoreSetUp&)> fnBetween; // what happens before the next run
        long lMinLength;                                     // what the host master data hold after it
    };
    auto restoreRulesAlone = [](const SRestoreSetUp& setUp) {
        const SHostProgramRun rules =
            RunHostProgram({"restore", setUp.pathBackup.string(), "--select", "Türbeschläge : Bandbohrung am Blendrahmen", "--answer", "yes",
                            "--rules", setUp.pathRules.string(), "--settings", setUp.pathSettings.string()},
                           setUp.folder.Path());
        EXPECT_EQ(rules.iExit, 0) << rules.strErr;
    };
    const SCase aCases[] = {
        {"killed before its commit, then an editor's commit to the rules", beforeCommit,
         [](const SRestoreSetUp& setUp) { CommitToRulesFile(setUp.pathRules / "pbzuser1.sqlite"); }, 333},
        {"killed before its commit, then a restore of the rules alone", beforeCommit, restoreRulesAlone, 333},
        {"killed after SQLite wrote the files, before the commit took effect",
         {.strCall = "unlink", .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""},
         [](const SRestoreSetUp&) {}, 333},
        {"killed after its commit, then a restore of the rules alone",
         {.strCall = strCalls, .strPath = "*/HostData.json", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""},
         restoreRulesAlone, 300},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, c.stop));
        c.fnBetween(setUp);
        const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_FALSE(fs::exists(setUp.folder.Path() / "HostData.json.restore-pending")) << next.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), c.lMinLength) << next.strErr;
    }
}

// A record this user's restore did not write, or one whose restore may still run, is left as it is, never
// read into the host master data, never waited on, and named: another user's file, a FIFO, a link (to an
// endless device), a record whose rules file is a FIFO, and a record of a restore of another machine while
// the rules' restore lock is held. Once the lock is free, the same record is judged and dropped.
TEST(BackupKillCommandTest, ARestoreRecordNotToBeTrustedIsLeftAndNamed)
{
    const SShimStop beforeCommit{.strCall = "rename,renameat,renameat2", .strPath = "*/HostData.json.restore-pending", .strAction = "kill",
                                 .lNth = 1, .bAfter = true, .strMark = ""};
    struct SCase
    {
        const char* pszCase;
        // Makes the record of the case beside the host master data (a killed restore's stands there).
        std::function<void(const SRestoreSetUp&, const fs::path& pathRecord)> fnMake;
        const char* pszTold;
        bool bRootOnly = false;
    };
    const SCase aCases[] = {
        {"another user's record",
         [](const SRestoreSetUp&, const fs::path& pathRecord) { ASSERT_EQ(::chown(pathRecord.c_str(), s_idNobodyUser, s_idNobodyUser), 0); },
         "it belongs to another user, nobody (user id 65534)", true},
        {"a FIFO",
         [](const SRestoreSetUp&, const fs::path& pathRecord) {
             fs::remove(pathRecord);
             ASSERT_EQ(::mkfifo(pathRecord.c_str(), 0644), 0);
         },
         "it is no regular file"},
        {"a link to an endless device",
         [](const SRestoreSetUp&, const fs::path& pathRecord) {
             fs::remove(pathRecord);
             fs::create_symlink("/dev/zero", pathRecord);
         },
         "it is a link"},
        {"a record whose rules file is a FIFO",
         [](const SRestoreSetUp& setUp, const fs::path& pathRecord) {
             std::string strRecord = ReadBytes(pathRecord);
             const std::string strRules = (setUp.pathRules / "pbzuser1.sqlite").string();
             const fs::path pathFifo = setUp.folder.Path() / "fifo.sqlite";
             ASSERT_EQ(::mkfifo(pathFifo.c_str(), 0644), 0);
             // The lock folder of those rules, as a restore into them makes it: the record is judged by its lock.
             fs::create_directories(setUp.folder.Path() / "locks");
             const std::string strOld = std::to_string(strRules.size()) + " " + strRules + "\n";
             const size_t nAt = strRecord.find(strOld);
             ASSERT_NE(nAt, std::string::npos) << strRecord.substr(0, 300);
             strRecord.replace(nAt, strOld.size(), std::to_string(pathFifo.string().size()) + " " + pathFifo.string() + "\n");
             std::ofstream(pathRecord, std::ios::binary | std::ios::trunc) << strRecord;
         },
         "whether its rules were committed cannot be told"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if (c.bRootOnly && ::geteuid() != 0)
            continue;
        SRestoreSetUp setUp;
        ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, beforeCommit));
        const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
        ASSERT_NO_FATAL_FAILURE(c.fnMake(setUp, pathRecord));
        const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_NE(next.strErr.find(c.pszTold), std::string::npos) << next.strErr;
        EXPECT_NE(next.strErr.find(pathRecord.string()), std::string::npos) << next.strErr;
        EXPECT_TRUE(fs::exists(fs::symlink_status(pathRecord))) << next.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
    }

    // A restore of another machine, still holding the rules' restore lock.
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, beforeCommit));
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    std::string strRecord = ReadBytes(pathRecord);
    const size_t nRun = strRecord.find("\nrun ") + 5;
    strRecord.replace(nRun, strRecord.find('\n', nRun) - nRun, "othermachine-4711-0123456789ab");
    std::ofstream(pathRecord, std::ios::binary | std::ios::trunc) << strRecord;
    {
        const int fd = ::open((setUp.pathRules / "locks" / "Tarmex_RulesChange.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const SHostProgramRun meanwhile = setUp.CheckDemo(setUp.folder.Path());
        ::close(fd);
        EXPECT_EQ(meanwhile.iExit, 0) << meanwhile.strErr;
        EXPECT_NE(meanwhile.strErr.find("may belong to a restore that still runs"), std::string::npos) << meanwhile.strErr;
        EXPECT_TRUE(fs::exists(pathRecord)) << meanwhile.strErr;
    }
    const SHostProgramRun after = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_NE(after.strErr.find("a restore cut off before its commit"), std::string::npos) << after.strErr;
    EXPECT_FALSE(fs::exists(pathRecord)) << after.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
}

namespace {

const SShimStop s_stopAfterCommit{.strCall = "rename,renameat,renameat2", .strPath = "*/HostData.json", .strAction = "kill", .lNth = 1,
                                  .bAfter = false, .strMark = ""};

// The process number of the restore that wrote the record, from its run line ("run <machine>-<number>").
long WriterOfRecord(const fs::path& pathRecord)
{
    const std::string strRecord = ReadBytes(pathRecord);
    const size_t nRun = strRecord.find("\nrun ") + 5;
    const std::string strRun = strRecord.substr(nRun, strRecord.find('\n', nRun) - nRun);
    return std::stol(strRun.substr(strRun.rfind('-') + 1));
}

// A live process under the number lPid, made by asking the system for the number after lPid - 1; 0 when
// another process took it first every time, or the system lets nobody choose.
pid_t LiveProcessNumbered(long lPid)
{
    // The number counter is the process-number space's: wound back, it hands the numbers of processes that
    // just ended to every new process of the space. It goes forward again to where it stood once the number
    // is given; the caller runs in a space of its own, so that the tests beside it never meet their ended
    // runs' numbers alive.
    long lCounter = 0;
    std::ifstream("/proc/sys/kernel/ns_last_pid") >> lCounter;
    struct SForward
    {
        long lTo;
        ~SForward()
        {
            long lNow = 0;
            std::ifstream("/proc/sys/kernel/ns_last_pid") >> lNow;
            if (lTo > lNow)
                std::ofstream("/proc/sys/kernel/ns_last_pid") << lTo;
        }
    } forward{lCounter};
    for (int iTry = 0; iTry < 50; ++iTry) {
        {
            std::ofstream lastPid("/proc/sys/kernel/ns_last_pid");
            lastPid << lPid - 1;
            if (!lastPid.flush())
                return 0;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
        if (pid == lPid)
            return pid;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return 0;
}

// RunHostProgram in a mount namespace of its own where pathOther stands at pathAt, as another machine's or
// container's own folder at the same path: s_iNoMountNamespace where the system gives no such namespace.
SHostProgramRun RunHostProgramWithFolderAt(const std::vector<std::string>& vctArguments, const fs::path& folder, const fs::path& pathOther,
                                           const fs::path& pathAt)
{
    return RunHostProgramInChild(
        [&] {
            const bool bPlaced = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                 ::mount(pathOther.c_str(), pathAt.c_str(), nullptr, MS_BIND, nullptr) == 0;
            return bPlaced ? 0 : s_iNoMountNamespace;
        },
        vctArguments, folder);
}

} // namespace

// A restore killed after its commit, its process number then given to a live process: the next run judges
// the record by the restore's lock, which the system let go with the killed restore, and finishes it.
TEST(BackupKillCommandTest, ARestoreKilledAfterItsCommitIsFinishedWhileAnotherProcessHasItsNumber)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a process number again needs the administrator (/proc/sys/kernel/ns_last_pid)";
    SRestoreSetUp setUp;
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    // The restore, the process given its number and the next run share a process-number space of their own.
    const int iExit = RunInOwnProcessSpace([&] {
        ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
        const pid_t pidLive = LiveProcessNumbered(WriterOfRecord(pathRecord));
        if (pidLive == 0)
            ScenarioLacks("the system gave the killed restore's number to no new process");
        const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
        ::kill(pidLive, SIGKILL);
        ::waitpid(pidLive, nullptr, 0);
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_NE(next.strErr.find("its fabrication data are now put into " + setUp.pathHostData.string()), std::string::npos) << next.strErr;
        EXPECT_FALSE(fs::exists(pathRecord)) << next.strErr;
        // What the killed restore left on its way (its temporary files, the journal of its rename) goes too: the
        // lock tells that run ended, whatever process has its number now.
        for (const std::string& strName : FolderEntryNames(setUp.folder.Path()))
            EXPECT_NE(strName.rfind("HostData.json.", 0), 0u) << strName << " stayed\n" << next.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the process-number space of the test (see above)";
}

// A restore killed after its commit (setUp's record stands): a check with pathOther at the rules' path cannot
// tell whether the restore was committed, so it leaves the record and names it, the host data untouched; a
// check with the rules it was restored into then finishes it. False where the system gives no mount namespace.
bool ExpectLeftByOtherRulesThenFinishedByItsOwn(const SRestoreSetUp& setUp, const fs::path& pathOther)
{
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    const SHostProgramRun other = RunHostProgramWithFolderAt(
        setUp.With({"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string()}), setUp.folder.Path(),
        pathOther, setUp.pathRules);
    if (other.iExit == s_iNoMountNamespace)
        return false;
    EXPECT_EQ(other.iExit, 0) << other.strErr;
    EXPECT_EQ(other.strErr.find("cut off before its commit"), std::string::npos) << other.strErr;
    EXPECT_NE(other.strErr.find("whether its rules were committed cannot be told"), std::string::npos) << other.strErr;
    EXPECT_NE(other.strErr.find(pathRecord.string()), std::string::npos) << other.strErr;
    EXPECT_TRUE(fs::exists(pathRecord));
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);

    const SHostProgramRun own = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_NE(own.strErr.find("its fabrication data are now put into"), std::string::npos) << own.strErr;
    EXPECT_FALSE(fs::exists(pathRecord)) << own.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
    return true;
}

// The host master data on a share, each machine with a rules folder of its own at the same path: a restore on
// one killed after its commit is never taken by the other machine's run for one cut off before its commit.
// That run finds other rules at the path (a folder that never took a restore, or one with an id of its own),
// leaves the record and names it; the first machine's next run finishes it.
TEST(BackupKillCommandTest, ARestoreRecordIsNotSettledByAnotherRulesFolderAtItsPath)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another machine at the same path needs a mount namespace (the administrator)";
    struct SCase
    {
        const char* pszCase;
        const char* pszOwnId; // the id the other rules keep of themselves; none when empty
    };
    const SCase aCases[] = {{"rules that never took a restore", ""}, {"rules with an id of their own", "fedcba9876543210fedcba9876543210"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
        const fs::path pathOther = setUp.folder.Path() / "other-machine-rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathOther, fs::copy_options::recursive);
        if (*c.pszOwnId) {
            sqlite3* pDb = nullptr;
            ASSERT_EQ(sqlite3_open((pathOther / "pbzuser1.sqlite").c_str(), &pDb), SQLITE_OK);
            const std::string strSQL = std::string("CREATE TABLE TarmexRulesId (Id TEXT NOT NULL); INSERT INTO TarmexRulesId VALUES ('") +
                                       c.pszOwnId + "');";
            EXPECT_EQ(sqlite3_exec(pDb, strSQL.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(pDb);
        }
        if (!ExpectLeftByOtherRulesThenFinishedByItsOwn(setUp, pathOther))
            GTEST_SKIP() << "the system gives the test no mount namespace of its own";
    }
}

// A copy of the rules folder made before a restore (a folder copied as a whole, a cloned machine) keeps the
// same id as the folder the restore wrote into, but none of that restore's mark: a run with the copy at the
// rules' path cannot tell whether the restore was committed, so it leaves the record and names it, never
// drops it as cut off before its commit; the run with the restored rules finishes it.
TEST(BackupKillCommandTest, ARestoreRecordIsNotSettledByACopyOfItsRulesFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a copy of the rules at the same path needs a mount namespace (the administrator)";
    SRestoreSetUp setUp;
    // A whole restore first, so that the rules keep an id of their own before the copy is made.
    const SHostProgramRun first = RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path());
    ASSERT_EQ(first.iExit, 0) << first.strErr;
    setUp.folder.Write("HostData.json", setUp.strChanged);
    const fs::path pathCopy = setUp.folder.Path() / "rules-copy";
    fs::copy(setUp.pathRules, pathCopy, fs::copy_options::recursive);

    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    if (!ExpectLeftByOtherRulesThenFinishedByItsOwn(setUp, pathCopy))
        GTEST_SKIP() << "the system gives the test no mount namespace of its own";
}

// A record that could not be finished (its host master data changed since) keeps its mark through a whole
// restore into another host master data file: the next run with the first file still tells it half done and
// keeps it, never "cut off before its commit" while the rules hold that restore.
TEST(BackupKillCommandTest, ARecordLeftHalfDoneKeepsItsMarkThroughAnotherRestore)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    nlohmann::json edited = nlohmann::json::parse(setUp.strChanged);
    edited["fabricationData"][0]["drainage"]["minLength"] = 444;
    setUp.folder.Write("HostData.json", edited.dump(2));
    const SHostProgramRun halfDone = setUp.CheckDemo(setUp.folder.Path());
    ASSERT_NE(halfDone.strErr.find("the last restore is half done"), std::string::npos) << halfDone.strErr;

    nlohmann::json second = setUp.original;
    second["fabricationData"][0]["drainage"]["minLength"] = 555;
    const fs::path pathSecond = setUp.folder.Write("SecondHostData.json", second.dump(2));
    const SHostProgramRun restore = RunHostProgram({"restore", setUp.pathBackup.string(), "--answer", "yes", "--rules", setUp.pathRules.string(),
                                                    "--settings", setUp.pathSettings.string(), "--host-data", pathSecond.string()},
                                                   setUp.folder.Path());
    ASSERT_EQ(restore.iExit, 0) << restore.strErr;
    EXPECT_EQ(MinLengthOf(pathSecond), 300);

    const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(next.strErr.find("cut off before its commit"), std::string::npos) << next.strErr;
    EXPECT_NE(next.strErr.find("the last restore is half done"), std::string::npos) << next.strErr;
    EXPECT_TRUE(fs::exists(pathRecord)) << next.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 444);
}

// A rules folder on a file system that keeps no locks: whether a record's restore still runs cannot be
// told, so the record is left and named with what to do, and the check refuses the host master data as a job
// would; once the locks are kept, it is finished.
TEST(BackupKillCommandTest, ARestoreRecordOnRulesWithoutLocksIsLeftAndNamed)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    const SHostProgramRun noLocks =
        RunHostProgram(setUp.With({"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string()}),
                       setUp.folder.Path(), ShimLockEnvironment("nolock", "*/Tarmex_RulesChange.lock"));
    EXPECT_EQ(noLocks.iExit, 1) << noLocks.strErr;
    EXPECT_NE(noLocks.strErr.find("a job with them is refused until the restore is finished"), std::string::npos) << noLocks.strErr;
    EXPECT_NE(noLocks.strErr.find(pathRecord.string() + " is left as it is: whether its restore still runs cannot be told"),
              std::string::npos)
        << noLocks.strErr;
    EXPECT_NE(noLocks.strErr.find("keeps no locks"), std::string::npos) << noLocks.strErr;
    EXPECT_TRUE(fs::exists(pathRecord));
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);

    const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_NE(next.strErr.find("its fabrication data are now put into"), std::string::npos) << next.strErr;
    EXPECT_FALSE(fs::exists(pathRecord));
}

// A restore killed as the host master data file takes its new text, finished by the next check: nothing of
// the killed restore stays beside the host master data (its temporary files, the journal of its rename, a
// second name of the new file).
TEST(BackupKillCommandTest, AFinishedRestoreLeavesNothingBesideTheHostData)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    const std::set<std::string> setBefore = FolderEntryNames(setUp.folder.Path());
    ASSERT_GT(std::count_if(setBefore.begin(), setBefore.end(), [](const std::string& str) { return str.rfind("HostData.json.", 0) == 0; }), 1)
        << "the kill left nothing but the record";
    const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_NE(next.strErr.find("its fabrication data are now put into"), std::string::npos) << next.strErr;
    for (const std::string& strName : FolderEntryNames(setUp.folder.Path()))
        EXPECT_NE(strName.rfind("HostData.json.", 0), 0u) << strName << " stayed\n" << next.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
}

// A restore marks its commit "begun" before its transaction. Where no record comes to hold that mark (the
// restore failed before it wrote one) nothing would ever settle it, so the restore takes it back itself;
// a restore that ends leaves no mark either way, and a failed one leaves the rules and the host data as
// they were.
TEST(BackupKillCommandTest, ARestoreLeavesNoMarkOfItsOwnWhetherItEndsOrFails)
{
    struct SCase
    {
        const char* pszCase;
        std::vector<std::string> vctEnvironment;
        bool bRestored;
    };
    const SCase aCases[] = {
        {"a restore that ends", {}, true},
        {"the record of the restore refused by the disk",
         ShimEnvironment({.strCall = "fsync", .strPath = "*/HostData.json.restore-pending.tmp-*", .strAction = "fail:EIO", .lNth = 1,
                          .bAfter = false, .strMark = ""}),
         false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const std::string strRulesBefore = RulesContent(setUp.pathRules / "pbzuser1.sqlite");
        const SHostProgramRun restore =
            RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path(), c.vctEnvironment);
        EXPECT_EQ(restore.iExit == 0, c.bRestored) << restore.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << restore.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), c.bRestored ? 300 : 333) << restore.strErr;
        if (!c.bRestored) {
            EXPECT_TRUE(RulesContent(setUp.pathRules / "pbzuser1.sqlite") == strRulesBefore) << "the rules changed";
        }
        for (const std::string& strName : FolderEntryNames(setUp.folder.Path()))
            EXPECT_NE(strName.rfind("HostData.json.", 0), 0u) << strName << " stayed\n" << restore.strErr;
    }
}

// A record left half done (the host data changed after the restore was cut off) stays with its mark, to be
// finished by the user; what the killed restore left beside the file on its way goes all the same: the lock
// tells that restore ended, and the record holds all of its text.
TEST(BackupKillCommandTest, AHalfDoneRecordStaysAloneBesideTheHostData)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    const std::string strRecord = ReadBytes(pathRecord);
    nlohmann::json edited = nlohmann::json::parse(setUp.strChanged);
    edited["fabricationData"][0]["drainage"]["minLength"] = 444;
    setUp.folder.Write("HostData.json", edited.dump(2));
    const SHostProgramRun halfDone = setUp.CheckDemo(setUp.folder.Path());
    ASSERT_NE(halfDone.strErr.find("the last restore is half done"), std::string::npos) << halfDone.strErr;
    EXPECT_EQ(ReadBytes(pathRecord), strRecord);
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 444);
    EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1);
    for (const std::string& strName : FolderEntryNames(setUp.folder.Path())) {
        if (strName != "HostData.json.restore-pending") {
            EXPECT_NE(strName.rfind("HostData.json.", 0), 0u) << strName << " stayed\n" << halfDone.strErr;
        }
    }
}

// A restore killed before its record took its name wrote nothing of the host data, but the new text it was
// making stood beside the file under a temporary name, and so did the record it was writing when it was
// killed at the record's rename: the next run that loads the file removes them and says so, and the rules and
// the host data stay as they were.
TEST(BackupKillCommandTest, ARestoreKilledBeforeItsRecordLeavesNothingBesideTheHostData)
{
    struct SCase
    {
        const char* pszCase;
        SShimStop stop;
        std::vector<std::string> vctTold; // the files the next run names as removed for
    };
    const SCase aCases[] = {
        {"killed as it makes its record",
         {.strCall = "create", .strPath = "*/HostData.json.restore-pending.tmp-*", .strAction = "kill", .lNth = 1, .bAfter = false,
          .strMark = ""},
         {"HostData.json"}},
        {"killed as its record takes its name",
         {.strCall = "rename,renameat,renameat2", .strPath = "*/HostData.json.restore-pending", .strAction = "kill", .lNth = 1,
          .bAfter = false, .strMark = ""},
         {"HostData.json", "HostData.json.restore-pending"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const std::string strRulesBefore = RulesContent(setUp.pathRules / "pbzuser1.sqlite");
        const fs::path pathReached = setUp.folder.Path() / "reached";
        SShimStop stop = c.stop;
        stop.strMark = pathReached.string();
        const SHostProgramRun killed =
            RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path(), ShimEnvironment(stop));
        ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached the call: " << killed.strErr;
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        fs::remove(pathReached);
        const std::set<std::string> setLeft = FolderEntryNames(setUp.folder.Path());
        ASSERT_TRUE(std::any_of(setLeft.begin(), setLeft.end(), [](const std::string& str) { return str.rfind("HostData.json.tmp-", 0) == 0; }))
            << "the killed restore left no new text beside the host data";
        ASSERT_FALSE(fs::exists(setUp.folder.Path() / "HostData.json.restore-pending"));

        const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        const std::string strRemoved = "unfinished files of runs that ended were removed from " + setUp.folder.Path().string() + ", for ";
        const size_t nRemoved = next.strErr.find(strRemoved);
        ASSERT_NE(nRemoved, std::string::npos) << next.strErr;
        const std::string strLine = next.strErr.substr(nRemoved, next.strErr.find('\n', nRemoved) - nRemoved);
        for (const std::string& strFor : c.vctTold)
            EXPECT_NE(strLine.find(" " + strFor + (strFor == c.vctTold.back() ? ";" : "")), std::string::npos) << strLine;
        for (const std::string& strName : FolderEntryNames(setUp.folder.Path()))
            EXPECT_NE(strName.rfind("HostData.json.", 0), 0u) << strName << " stayed\n" << next.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
        EXPECT_TRUE(RulesContent(setUp.pathRules / "pbzuser1.sqlite") == strRulesBefore) << "the rules changed";
    }
}

// A restore killed after its host master data file took its text, before it removed its record, had taken
// effect whole: the next run removes the record and tells the restore as having taken effect, once.
TEST(BackupKillCommandTest, ARestoreKilledAfterItsWorkStoodIsToldAsTakenEffect)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, {.strCall = "unlink", .strPath = "*/HostData.json.restore-pending", .strAction = "kill",
                                                  .lNth = 1, .bAfter = false, .strMark = ""}));
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
    const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_NE(next.strErr.find("the last restore was cut off after its work stood whole: its rules were committed and " +
                               setUp.pathHostData.string() + " holds its fabrication data, so it took effect"),
              std::string::npos)
        << next.strErr;
    EXPECT_FALSE(fs::exists(setUp.folder.Path() / "HostData.json.restore-pending"));
    EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0);
    const SHostProgramRun after = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(after.strErr.find("restore"), std::string::npos) << after.strErr;
}

// A restore killed after its commit, before its host master data file took its text, whose record the job's user
// cannot look at (a folder it may not search) or whose file it cannot open: the job is refused, naming the record
// or the file the restore named, and who can finish it, never made of the restored rules and the old fabrication
// data. The restore named a host master data file in a folder of the administrator's; the job, run by another
// user, reads its own.
TEST(BackupKillCommandTest, APendingRestoreUnseenRefusesTheJob)
{
    if (::geteuid() != 0) {
        std::cout << "skipped: a folder another user may not search needs the administrator\n";
        return;
    }
    struct SCase
    {
        const char* pszCase;
        mode_t modeFolder; // of the folder of the restore's host master data file
        mode_t modeFile;   // of that file
        std::string strTold;
    };
    const SCase aCases[] = {
        {"its record in a folder the job's user may not search", 0700, 0644, "/private/HostData.json.restore-pending cannot be looked at (Permission denied)"},
        {"its file not to be opened by the job's user", 0711, 0600, "/private/HostData.json, cannot be opened (Permission denied)"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const fs::path pathPrivate = setUp.folder.Path() / "private";
        const fs::path pathNamed = pathPrivate / "HostData.json";
        ASSERT_NO_FATAL_FAILURE(KillRestoreIntoAFolderOfItsOwn(
            setUp, pathNamed, {.strCall = "rename,renameat,renameat2", .strPath = "*/private/HostData.json", .strAction = "kill", .lNth = 1,
                                .bAfter = false, .strMark = ""}));
        ASSERT_TRUE(fs::exists(pathPrivate / "HostData.json.restore-pending"));

        const fs::path pathOut = setUp.folder.Path() / "out";
        const SHostProgramRun job = RunHostProgramAsNobody(
            setUp.With({"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--out", pathOut.string(),
                        "--answer", "no"}),
            setUp.folder.Path(), [&] {
                for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pathPrivate))
                    ASSERT_EQ(::lchown(entry.path().c_str(), 0, 0), 0);
                ASSERT_EQ(::chown(pathPrivate.c_str(), 0, 0), 0);
                ASSERT_EQ(::chmod(pathNamed.c_str(), c.modeFile), 0);
                ASSERT_EQ(::chmod(pathPrivate.c_str(), c.modeFolder), 0);
            });
        EXPECT_EQ(job.iExit, 1) << job.strOut << job.strErr;
        EXPECT_NE(job.strErr.find(c.strTold), std::string::npos) << job.strErr;
        EXPECT_NE(job.strErr.find("no job was made"), std::string::npos) << job.strErr;
        bool bJobFile = false;
        if (fs::exists(pathOut))
            for (const fs::directory_entry& entry : fs::directory_iterator(pathOut))
                bJobFile = bJobFile || entry.path().extension() == ".pbz";
        EXPECT_FALSE(bJobFile) << "a job was made past a restore it could not look at";
        ::chmod(pathPrivate.c_str(), 0755);
    }
}

namespace {

// Every kind of file call the fault shim can stop at, counted together: a walk over them meets every call the
// program makes on the names of a folder.
const char* const s_pszEveryFileCall = "open,openat,read,write,fsync,fdatasync,ftruncate,rename,renameat,renameat2,link,linkat,unlink,"
                                       "unlinkat,mkdir,mkdirat,flock";

// The host master data of setUp (fabrication data changed since the backup) in a folder of their own, so that
// a stop set by that folder meets only the calls of the host data's names.
fs::path HostDataInAFolderOfItsOwn(const SRestoreSetUp& setUp)
{
    const fs::path pathFolder = setUp.folder.Path() / "hd";
    fs::create_directories(pathFolder);
    std::ofstream(pathFolder / "HostData.json", std::ios::binary) << setUp.strChanged;
    return pathFolder / "HostData.json";
}

// Whether the rules hold the workgroup the restore brings back (removed from them before it).
bool HoldsRestoredWorkgroup(const fs::path& pathRules)
{
    return RunRulesStatements(pathRules / "pbzuser1.sqlite", "SELECT count(*) FROM Workgroups WHERE GroupNumber = 1") != "0";
}

} // namespace

// A restore with fabrication data killed at each file call it makes in the host master data's folder, the whole
// restore and one of the fabrication data alone (--select), and then a check: the restore is finished or undone
// whole, never the restored rules beside the old fabrication data or the reverse. Whatever the kill left (a set
// half renamed, a record, a mark), the check settles it; a kill after the rules' commit ends with the restored
// fabrication data, one before it with the old ones, and "took effect" is said only of a file that holds the
// restored data. Nothing of the restore stays beside the host data or in the rules.
TEST(BackupKillCommandTest, ARestoreKilledAtAnyCallInTheHostDataFolderIsFinishedOrUndoneWhole)
{
    struct SRoad
    {
        const char* pszCase;
        bool bRulesToo; // the whole backup: the rules and the fabrication data
    };
    const SRoad aRoads[] = {{"the rules and the fabrication data", true}, {"the fabrication data alone", false}};
    for (const SRoad& road : aRoads) {
        SCOPED_TRACE(road.pszCase);
        long lReached = 0;
        for (long lNth = 1;; ++lNth) {
            SCOPED_TRACE("file call " + std::to_string(lNth));
            SRestoreSetUp setUp;
            const fs::path pathHostData = HostDataInAFolderOfItsOwn(setUp);
            RunRulesStatements(setUp.pathRules / "pbzuser1.sqlite", "DELETE FROM Workgroups WHERE GroupNumber = 1");
            std::vector<std::string> vctRestore{"restore", setUp.pathBackup.string(), "--answer", "yes", "--rules", setUp.pathRules.string(),
                                                "--settings", setUp.pathSettings.string(), "--host-data", pathHostData.string()};
            if (!road.bRulesToo) {
                const SHostProgramRun list = RunHostProgram({"restore", setUp.pathBackup.string(), "--list", "--rules", setUp.pathRules.string(),
                                                             "--settings", setUp.pathSettings.string(), "--host-data", pathHostData.string()},
                                                            setUp.folder.Path());
                const size_t nAt = list.strOut.find("Fertigungsdaten : ");
                ASSERT_NE(nAt, std::string::npos) << list.strOut << list.strErr;
                vctRestore.insert(vctRestore.begin() + 2, {"--select", list.strOut.substr(nAt, list.strOut.find('\n', nAt) - nAt)});
            }
            const fs::path pathReached = setUp.folder.Path() / "reached";
            const SHostProgramRun killed = RunHostProgram(
                vctRestore, setUp.folder.Path(),
                ShimEnvironment({.strCall = s_pszEveryFileCall, .strPath = (pathHostData.parent_path() / "*").string(), .strAction = "kill",
                                 .lNth = lNth, .bAfter = false, .strMark = pathReached.string()}));
            if (!fs::exists(pathReached)) {
                // The restore makes fewer such calls: it ran whole.
                EXPECT_EQ(killed.iExit, 0) << killed.strErr;
                EXPECT_EQ(MinLengthOf(pathHostData), 300);
                break;
            }
            ++lReached;
            ASSERT_EQ(killed.iExit, -1) << killed.strErr;
            fs::remove(pathReached);
            // What stands once SQLite has played its journals back, as the next opener of the rules finds it.
            const fs::path pathMarks = setUp.pathRules / "pbzuser1.sqlite";
            const bool bCommitted = RunRulesStatements(pathMarks, "SELECT count(*) FROM sqlite_master WHERE name = 'TarmexCommitMark'") != "0" &&
                                    RunRulesStatements(pathMarks, "SELECT count(*) FROM TarmexCommitMark WHERE State = 'committed'") != "0";
            const bool bRulesRestored = road.bRulesToo ? HoldsRestoredWorkgroup(setUp.pathRules) : bCommitted;
            const bool bWasWhole = !fs::exists(pathHostData.string() + ".restore-pending") && MinLengthOf(pathHostData) == 300;

            const SHostProgramRun next = RunHostProgram(
                {"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--rules", setUp.pathRules.string(),
                 "--settings", setUp.pathSettings.string(), "--host-data", pathHostData.string()},
                setUp.folder.Path());
            EXPECT_EQ(next.iExit, 0) << next.strErr;
            const long lMinLength = MinLengthOf(pathHostData);
            EXPECT_EQ(lMinLength, bRulesRestored || bWasWhole ? 300 : 333) << killed.strErr << next.strErr;
            if (road.bRulesToo) {
                EXPECT_EQ(HoldsRestoredWorkgroup(setUp.pathRules), lMinLength == 300) << "the rules and the fabrication data part\n" << next.strErr;
            }
            if (next.strErr.find("took effect") != std::string::npos) {
                EXPECT_EQ(lMinLength, 300) << "told as taken effect with the old fabrication data\n" << next.strErr;
            }
            EXPECT_FALSE(fs::exists(pathHostData.string() + ".restore-pending")) << next.strErr;
            EXPECT_EQ(FolderEntryNames(pathHostData.parent_path()), (std::set<std::string>{"HostData.json"})) << next.strErr;
            EXPECT_LE(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << "a mark of the ended restore stayed\n" << next.strErr;
            if (lNth == 200) {
                ADD_FAILURE() << "the restore makes more than 200 file calls in the host data's folder";
                break;
            }
        }
        EXPECT_GT(lReached, 10);
    }
}

// A restore into a host master data file of its own folder killed between the two steps of its end (its record
// removed, its mark not yet): the mark no longer names a record. Where a file stands at that folder's place
// since (the folder moved away), no record can stand there, but the folder the record lay in is not there
// either: a job is made, and the mark stays, named, until a run sees that folder again, which removes it.
// Where the job's user may not look into the folder, the job is refused with the way out, and no warning names
// a record as left; that user's check refuses as the job does; the way out followed (root's check of that host
// master data file) ends it: the mark goes, said so, and the user's next job is made.
TEST(BackupKillCommandTest, AMarkWithoutItsRecordRefusesNoJobOnceItsWayOutWasFollowed)
{
    struct SCase
    {
        const char* pszCase;
        bool bFolderBecameAFile; // else: the folder is the administrator's, closed to the job's user
    };
    const SCase aCases[] = {{"the record's folder became a file", true}, {"the job's user may not look into the record's folder", false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if (!c.bFolderBecameAFile && ::geteuid() != 0) {
            std::cout << "skipped: a folder another user may not search needs the administrator\n";
            continue;
        }
        SRestoreSetUp setUp;
        const fs::path pathPrivate = setUp.folder.Path() / "private";
        const fs::path pathNamed = pathPrivate / "HostData.json";
        ASSERT_NO_FATAL_FAILURE(KillRestoreIntoAFolderOfItsOwn(setUp, pathNamed,
                                                               {.strCall = "unlink,unlinkat",
                                                                .strPath = (pathPrivate / "HostData.json.restore-pending").string(),
                                                                .strAction = "kill", .lNth = 1, .bAfter = true, .strMark = ""}));
        ASSERT_FALSE(fs::exists(pathPrivate / "HostData.json.restore-pending"));
        ASSERT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1) << "the kill left no mark without its record";

        const fs::path pathOut = setUp.folder.Path() / "out";
        const std::vector<std::string> vctJob = setUp.With({"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(),
                                                            "--out", pathOut.string(), "--answer", "no"});
        if (c.bFolderBecameAFile) {
            fs::rename(pathPrivate, setUp.folder.Path() / "private-moved");
            std::ofstream(pathPrivate) << "a file where the folder was";
            const SHostProgramRun job = RunHostProgram(vctJob, setUp.folder.Path());
            EXPECT_EQ(job.iExit, 0) << job.strErr;
            EXPECT_EQ(job.strErr.find("cannot be looked at"), std::string::npos) << job.strErr;
            EXPECT_NE(job.strErr.find("the mark of a restore into " + pathNamed.string() + " whose rules were committed stays in "),
                      std::string::npos)
                << job.strErr;
            EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1) << job.strErr;
            fs::remove(pathPrivate);
            fs::rename(setUp.folder.Path() / "private-moved", pathPrivate);
            const SHostProgramRun back = RunHostProgram(vctJob, setUp.folder.Path());
            EXPECT_EQ(back.iExit, 0) << back.strErr;
            EXPECT_NE(back.strErr.find("the mark of an ended restore into " + pathNamed.string() + " was removed"), std::string::npos)
                << back.strErr;
            EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << back.strErr;
            continue;
        }
        const auto closePrivate = [&] {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pathPrivate))
                ASSERT_EQ(::lchown(entry.path().c_str(), 0, 0), 0);
            ASSERT_EQ(::chown(pathPrivate.c_str(), 0, 0), 0);
            ASSERT_EQ(::chmod(pathPrivate.c_str(), 0700), 0);
        };
        const SHostProgramRun refused = RunHostProgramAsNobody(vctJob, setUp.folder.Path(), closePrivate);
        EXPECT_EQ(refused.iExit, 1) << refused.strErr;
        EXPECT_NE(refused.strErr.find("HostData.json.restore-pending cannot be looked at (Permission denied)"), std::string::npos)
            << refused.strErr;
        EXPECT_EQ(refused.strErr.find("was left as it is"), std::string::npos) << refused.strErr;
        // The same user's check tells what the job is refused for, never "sound".
        const SHostProgramRun check = RunHostProgramAsNobody(setUp.With({"check", DemoProjectFile()}), setUp.folder.Path(), closePrivate);
        EXPECT_EQ(check.iExit, 1) << check.strOut << check.strErr;
        EXPECT_EQ(check.strOut.find("sound"), std::string::npos) << check.strOut;
        EXPECT_NE(check.strErr.find("HostData.json.restore-pending cannot be looked at (Permission denied)"), std::string::npos) << check.strErr;

        // The way out the refusal names: the administrator loads that host master data file once.
        const SHostProgramRun wayOut = RunHostProgram(
            {"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--rules", setUp.pathRules.string(),
             "--settings", setUp.pathSettings.string(), "--host-data", pathNamed.string()},
            setUp.folder.Path());
        EXPECT_EQ(wayOut.iExit, 0) << wayOut.strErr;
        EXPECT_NE(wayOut.strErr.find("the mark of an ended restore into " + pathNamed.string() + " was removed"), std::string::npos)
            << wayOut.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << wayOut.strErr;

        const SHostProgramRun job = RunHostProgramAsNobody(vctJob, setUp.folder.Path(), closePrivate);
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        ::chmod(pathPrivate.c_str(), 0755);
    }
}

// A restore killed before its commit, before it wrote its record, left its mark "begun" in the rules, which no
// record will ever settle: the next run that loads the host master data removes it and says so, and so does the
// next restore where no run came between; a whole restore after it leaves no mark either.
TEST(BackupKillCommandTest, TheBegunMarkOfARestoreKilledBeforeItsRecordGoesWithTheNextRun)
{
    struct SCase
    {
        const char* pszCase;
        bool bRestoreNext; // the next run is a restore, else a check
    };
    const SCase aCases[] = {{"a check", false}, {"a whole restore", true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const fs::path pathReached = setUp.folder.Path() / "reached";
        const SHostProgramRun killed = RunHostProgram(
            setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path(),
            ShimEnvironment({.strCall = "create", .strPath = "*/HostData.json.restore-pending.tmp-*", .strAction = "kill", .lNth = 1,
                             .bAfter = false, .strMark = pathReached.string()}));
        ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached the call: " << killed.strErr;
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_EQ(RunRulesStatements(setUp.pathRules / "pbzuser1.sqlite", "SELECT count(*) FROM TarmexCommitMark WHERE State = 'begun'"), "1");

        const SHostProgramRun next = c.bRestoreNext
                                         ? RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path())
                                         : setUp.CheckDemo(setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_NE(next.strErr.find("the mark of a restore into " + setUp.pathHostData.string() + " that was cut off before its commit was removed"),
                  std::string::npos)
            << next.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << next.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), c.bRestoreNext ? 300 : 333);
    }
}

namespace {

// The stop of a restore after its rules' commit, as the host master data file at pathNamed is about to take
// its text: its record stands beside the file, its mark is committed.
SShimStop AfterCommitOf(const fs::path& pathNamed)
{
    // A pattern, so that the record's name, which begins with the file's, is no match.
    return {.strCall = "rename,renameat,renameat2", .strPath = "*" + pathNamed.string(), .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""};
}

// A check of the demo project with setUp's rules and settings and the host master data at pathHostData.
std::vector<std::string> CheckArguments(const SRestoreSetUp& setUp, const fs::path& pathHostData)
{
    return {"check", DemoProjectFile(), "--rules", setUp.pathRules.string(), "--settings", setUp.pathSettings.string(), "--host-data",
            pathHostData.string()};
}

// Whether a file came to stand at path before fnEnded answered true (the run that would make it ended without).
bool CameToStand(const fs::path& path, const std::function<bool()>& fnEnded)
{
    for (;;) {
        if (fs::exists(path))
            return true;
        if (fnEnded())
            return fs::exists(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

// A restore killed after its rules' commit whose host master data folder is away for one run (a share not
// mounted yet, a folder renamed and back) while a job with other host master data, or a table-number update,
// runs on these rules: that run cannot see the place its record lies, so it leaves the restore's mark, and says
// so by the file's name; once the folder is back, the next run that loads the file finishes the restore.
TEST(BackupKillCommandTest, ARestoreWhoseRecordsFolderIsAwayForARunIsFinishedOnceItIsBack)
{
    struct SCase
    {
        const char* pszCase;
        bool bUpdate; // the run between is a table-number update, else a job with other host master data
    };
    const SCase aCases[] = {{"a job with other host master data", false}, {"a table-number update", true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const fs::path pathFolder = setUp.folder.Path() / "hd";
        const fs::path pathNamed = pathFolder / "HostData.json";
        ASSERT_NO_FATAL_FAILURE(KillRestoreIntoAFolderOfItsOwn(setUp, pathNamed, AfterCommitOf(pathNamed)));
        ASSERT_TRUE(fs::exists(pathNamed.string() + ".restore-pending"));
        fs::rename(pathFolder, setUp.folder.Path() / "hd-away");

        const SHostProgramRun between =
            c.bUpdate ? RunHostProgram({"update-table-numbers", "--answer", "no", "--rules", setUp.pathRules.string(), "--settings",
                                        setUp.pathSettings.string()},
                                       setUp.folder.Path())
                      : RunHostProgram(setUp.With({"job", DemoProjectFile(), "--out", (setUp.folder.Path() / "out").string(), "--answer", "no"}),
                                       setUp.folder.Path());
        EXPECT_EQ(between.iExit, c.bUpdate ? 2 : 0) << between.strErr;
        EXPECT_NE(between.strErr.find("the mark of a restore into " + pathNamed.string() + " whose rules were committed stays in " +
                                      (setUp.pathRules / "pbzuser1.sqlite").string()),
                  std::string::npos)
            << between.strErr;
        EXPECT_NE(between.strErr.find("its folder " + pathFolder.string() + " is not there"), std::string::npos) << between.strErr;
        EXPECT_EQ(between.strErr.find("was removed from the rules"), std::string::npos) << between.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1) << between.strErr;

        fs::rename(setUp.folder.Path() / "hd-away", pathFolder);
        const SHostProgramRun back = RunHostProgram(CheckArguments(setUp, pathNamed), setUp.folder.Path());
        EXPECT_EQ(back.iExit, 0) << back.strErr;
        EXPECT_NE(back.strErr.find("its fabrication data are now put into " + pathNamed.string()), std::string::npos) << back.strErr;
        EXPECT_EQ(MinLengthOf(pathNamed), 300) << back.strErr;
        EXPECT_FALSE(fs::exists(pathNamed.string() + ".restore-pending")) << back.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << back.strErr;
    }
}

// The same restore seen from another machine or container that shares the rules, whose host master data
// folder at the restore's path is another, empty one (a mount namespace where it is an empty tmpfs): a job
// there with other host master data leaves the mark and names it; the restoring machine's next run finishes
// the restore.
TEST(BackupKillCommandTest, ARestoreMarkIsLeftByARunThatSeesAnotherFolderAtItsRecordsPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another folder at the same path needs a mount namespace (the administrator)";
    SRestoreSetUp setUp;
    const fs::path pathFolder = setUp.folder.Path() / "hd";
    const fs::path pathNamed = pathFolder / "HostData.json";
    ASSERT_NO_FATAL_FAILURE(KillRestoreIntoAFolderOfItsOwn(setUp, pathNamed, AfterCommitOf(pathNamed)));
    const std::string strFolder = pathFolder.string();
    const SHostProgramRun other = RunHostProgramInChild(
        [pszFolder = strFolder.c_str()] {
            const bool bPlaced = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                 ::mount("tmpfs", pszFolder, "tmpfs", 0, nullptr) == 0;
            return bPlaced ? 0 : s_iNoMountNamespace;
        },
        setUp.With({"job", DemoProjectFile(), "--out", (setUp.folder.Path() / "out").string(), "--answer", "no"}), setUp.folder.Path());
    if (other.iExit == s_iNoMountNamespace)
        GTEST_SKIP() << "the system gives the test no mount namespace of its own";
    EXPECT_EQ(other.iExit, 0) << other.strErr;
    EXPECT_NE(other.strErr.find("the mark of a restore into " + pathNamed.string() + " whose rules were committed stays in "), std::string::npos)
        << other.strErr;
    EXPECT_NE(other.strErr.find("its folder " + strFolder + " here is another folder"), std::string::npos) << other.strErr;
    EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1) << other.strErr;
    EXPECT_TRUE(fs::exists(pathNamed.string() + ".restore-pending"));

    const SHostProgramRun own = RunHostProgram(CheckArguments(setUp, pathNamed), setUp.folder.Path());
    EXPECT_EQ(own.iExit, 0) << own.strErr;
    EXPECT_NE(own.strErr.find("its fabrication data are now put into " + pathNamed.string()), std::string::npos) << own.strErr;
    EXPECT_EQ(MinLengthOf(pathNamed), 300);
    EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << own.strErr;
}

// A check that found a restore's mark "begun" with no record yet and then stood before its look at the restore
// lock, while the restore wrote its record, committed and was killed: it judges the mark only under that lock,
// and finds the record then, so it finishes the restore instead of taking its mark for one of a restore cut off
// before its record. (The restore's steps are played by the test while the check stands at the shim's wait.)
TEST(BackupKillCommandTest, ACheckStoppedBeforeItsLookAtTheRestoreLockJudgesTheMarksAsTheyStandUnderIt)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    const fs::path pathMarks = setUp.pathRules / "pbzuser1.sqlite";
    const std::string strRecord = ReadBytes(pathRecord);
    // As the restore stood once it had begun its mark, before it wrote its record.
    fs::remove(pathRecord);
    RunRulesStatements(pathMarks, "UPDATE TarmexCommitMark SET State = 'begun'");

    const fs::path pathGo = setUp.folder.Path() / "go";
    const fs::path pathReached = setUp.folder.Path() / "reached";
    std::future<SHostProgramRun> check = std::async(std::launch::async, [&] {
        return RunHostProgram(CheckArguments(setUp, setUp.pathHostData), setUp.folder.Path(),
                              ShimEnvironment({.strCall = "flock", .strPath = "*/locks/Tarmex_RulesChange.lock", .strAction = "wait:" + pathGo.string(),
                                               .lNth = 1, .bAfter = false, .strMark = pathReached.string()}));
    });
    const bool bReached =
        CameToStand(pathReached, [&] { return check.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    // The restore writes its record, commits and is killed.
    std::ofstream(pathRecord, std::ios::binary) << strRecord;
    RunRulesStatements(pathMarks, "UPDATE TarmexCommitMark SET State = 'committed'");
    std::ofstream(pathGo) << "";
    const SHostProgramRun paused = check.get();
    ASSERT_TRUE(bReached) << "the check never looked at the restore lock: " << paused.strErr;
    EXPECT_EQ(paused.iExit, 0) << paused.strErr;
    EXPECT_EQ(paused.strErr.find("cut off before"), std::string::npos) << paused.strErr;

    const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300) << paused.strErr << next.strErr;
    EXPECT_FALSE(fs::exists(pathRecord)) << next.strErr;
    EXPECT_EQ(RowsOf(pathMarks, "TarmexCommitMark"), 0) << next.strErr;
}

// What the recovery says is what it found and did, of which file:
//  - a record of a restore cut off before its commit, dropped by a run killed before it removed the record's
//    mark: the next run removes the mark as one of a restore cut off before its commit, never as one of a
//    restore cut off before it wrote its record;
//  - a record put back from a copy of its folder (cp -a) once its restore was finished: known as a copy of a
//    settled restore's record by its mark in the rules, removed, and said so, never taken for a record beside
//    a copy of the rules.
TEST(BackupKillCommandTest, EachRecoveryLineSaysWhatItFound)
{
    {
        SCOPED_TRACE("a record dropped by a run killed before it removed the mark");
        SRestoreSetUp setUp;
        const SShimStop beforeCommit{.strCall = "rename,renameat,renameat2", .strPath = "*/HostData.json.restore-pending", .strAction = "kill",
                                     .lNth = 1, .bAfter = true, .strMark = ""};
        ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, beforeCommit));
        const fs::path pathReached = setUp.folder.Path() / "reached";
        const SHostProgramRun killed =
            RunHostProgram(CheckArguments(setUp, setUp.pathHostData), setUp.folder.Path(),
                           ShimEnvironment({.strCall = "unlink,unlinkat", .strPath = "*/HostData.json.restore-pending", .strAction = "kill",
                                            .lNth = 1, .bAfter = true, .strMark = pathReached.string()}));
        ASSERT_TRUE(fs::exists(pathReached)) << "the check never removed the record: " << killed.strErr;
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1);
        const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_NE(next.strErr.find("the mark of a restore into " + setUp.pathHostData.string() + " that was cut off before its commit was removed"),
                  std::string::npos)
            << next.strErr;
        EXPECT_EQ(next.strErr.find("before it wrote its record"), std::string::npos) << next.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << next.strErr;
    }
    {
        SCOPED_TRACE("a record put back from a copy once its restore was finished");
        SRestoreSetUp setUp;
        ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
        const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
        const fs::path pathCopy = setUp.folder.Path() / "record-copy";
        ASSERT_EQ(std::system(("cp -a '" + pathRecord.string() + "' '" + pathCopy.string() + "'").c_str()), 0);
        const SHostProgramRun finished = setUp.CheckDemo(setUp.folder.Path());
        ASSERT_EQ(MinLengthOf(setUp.pathHostData), 300) << finished.strErr;
        ASSERT_EQ(std::system(("cp -a '" + pathCopy.string() + "' '" + pathRecord.string() + "'").c_str()), 0);

        const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_NE(next.strErr.find(pathRecord.string() + " is a copy of the record of a restore into " + setUp.pathHostData.string() +
                                   " that was settled already"),
                  std::string::npos)
            << next.strErr;
        EXPECT_EQ(next.strErr.find("a copy of those rules"), std::string::npos) << next.strErr;
        EXPECT_FALSE(fs::exists(pathRecord)) << next.strErr;
        EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
    }
}

// A restore killed after its commit whose host master data file has a second name since (a snapshot of the
// drive made with `cp -al`): the run that would finish it never parts the file from its other name with a new
// file; it leaves the restore unfinished, says so with the step that gives the name a file of its own, and a
// check refuses as a job would. Once the name has a file of its own, the next run finishes the restore there,
// and the snapshot keeps its text.
TEST(BackupKillCommandTest, ARestoreIsNotFinishedIntoAHostDataFileOfSeveralNames)
{
    SRestoreSetUp setUp;
    ASSERT_NO_FATAL_FAILURE(KillRestoreAt(setUp, s_stopAfterCommit));
    const fs::path pathRecord = setUp.folder.Path() / "HostData.json.restore-pending";
    const fs::path pathSnapshot = setUp.folder.Path() / "snapshot" / "HostData.json";
    fs::create_directories(pathSnapshot.parent_path());
    fs::create_hard_link(setUp.pathHostData, pathSnapshot);

    const SHostProgramRun refused = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(refused.iExit, 1) << refused.strErr;
    EXPECT_NE(refused.strErr.find(setUp.pathHostData.string() + " is one file of 2 names"), std::string::npos) << refused.strErr;
    EXPECT_EQ(refused.strOut.find("sound"), std::string::npos) << refused.strOut;
    EXPECT_TRUE(fs::exists(pathRecord)) << refused.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
    EXPECT_EQ(MinLengthOf(pathSnapshot), 333);

    const std::string strFile = setUp.pathHostData.string();
    ASSERT_EQ(std::system(("cp -p '" + strFile + "' '" + strFile + ".new' && mv '" + strFile + ".new' '" + strFile + "'").c_str()), 0);
    const SHostProgramRun finished = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(finished.iExit, 0) << finished.strErr;
    EXPECT_NE(finished.strErr.find("its fabrication data are now put into " + strFile), std::string::npos) << finished.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 300);
    EXPECT_EQ(MinLengthOf(pathSnapshot), 333);
    EXPECT_FALSE(fs::exists(pathRecord));
}

// A killed restore in a host master data folder that the next user may not write (a colleague's job and
// check): that user's run cannot settle it, and says so truly, with who can: a record it could not remove is
// never told as removed, and the job's refusal names the restore to finish and who may finish it, not the
// rules; the colleague's check refuses as the job does, never "sound". The owner's run then settles it.
TEST(BackupKillCommandTest, ARestoreThisUserCannotSettleIsToldWithWhoCan)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder another user may not write needs the administrator";
    struct SCase
    {
        const char* pszCase;
        bool bCommitted;
    };
    const SCase aCases[] = {{"cut off before its commit", false}, {"cut off after its commit", true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        SRestoreSetUp setUp;
        const fs::path pathFolder = setUp.folder.Path() / "hd";
        const fs::path pathNamed = pathFolder / "HostData.json";
        const fs::path pathRecord = pathNamed.string() + ".restore-pending";
        ASSERT_NO_FATAL_FAILURE(KillRestoreIntoAFolderOfItsOwn(
            setUp, pathNamed,
            c.bCommitted ? AfterCommitOf(pathNamed)
                         : SShimStop{.strCall = "rename,renameat,renameat2", .strPath = pathRecord.string(), .strAction = "kill", .lNth = 1,
                                     .bAfter = true, .strMark = ""}));
        ASSERT_TRUE(fs::exists(pathRecord));
        const auto closeFolder = [&] {
            for (const fs::directory_entry& entry : fs::directory_iterator(pathFolder))
                ASSERT_EQ(::lchown(entry.path().c_str(), 0, 0), 0);
            ASSERT_EQ(::chown(pathFolder.c_str(), 0, 0), 0);
            ASSERT_EQ(::chmod(pathFolder.c_str(), 0755), 0);
        };
        const SHostProgramRun check = RunHostProgramAsNobody(CheckArguments(setUp, pathNamed), setUp.folder.Path(), closeFolder);
        EXPECT_NE(check.strErr.find("a user who may write " + pathFolder.string()), std::string::npos) << check.strErr;
        EXPECT_TRUE(fs::exists(pathRecord)) << check.strErr;
        if (!c.bCommitted) {
            EXPECT_EQ(check.iExit, 0) << check.strErr;
            EXPECT_NE(check.strErr.find("its record " + pathRecord.string() + " could not be removed (Permission denied)"), std::string::npos)
                << check.strErr;
            EXPECT_EQ(check.strErr.find("the record was removed"), std::string::npos) << check.strErr;
            EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 1) << check.strErr;
        } else {
            EXPECT_EQ(check.iExit, 1) << check.strOut << check.strErr;
            EXPECT_EQ(check.strOut.find("sound"), std::string::npos) << check.strOut;
            const SHostProgramRun job = RunHostProgramAsNobody(
                {"job", DemoProjectFile(), "--out", (setUp.folder.Path() / "out").string(), "--answer", "no", "--rules", setUp.pathRules.string(),
                 "--settings", setUp.pathSettings.string(), "--host-data", pathNamed.string()},
                setUp.folder.Path(), closeFolder);
            EXPECT_EQ(job.iExit, 1) << job.strErr;
            for (const SHostProgramRun* pRun : {&check, &job}) {
                EXPECT_NE(pRun->strErr.find("a restore into it was cut off after its rules were committed"), std::string::npos) << pRun->strErr;
                EXPECT_NE(pRun->strErr.find("this user may not write " + pathFolder.string() + ", so only a user who may"), std::string::npos)
                    << pRun->strErr;
                EXPECT_EQ(pRun->strErr.find("the rules hold a restore"), std::string::npos) << pRun->strErr;
            }
            EXPECT_EQ(MinLengthOf(pathNamed), 333);
        }
        const SHostProgramRun owners = RunHostProgram(CheckArguments(setUp, pathNamed), setUp.folder.Path());
        EXPECT_EQ(owners.iExit, 0) << owners.strErr;
        EXPECT_FALSE(fs::exists(pathRecord)) << owners.strErr;
        EXPECT_EQ(MinLengthOf(pathNamed), c.bCommitted ? 300 : 333) << owners.strErr;
        EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << owners.strErr;
    }
}

namespace {

// The entries of folder, removed (the folder itself stays, with its identity), then those of pathSaved copied in
// as `cp -a` copies them (times, modes and second names kept).
void PutBackEntries(const fs::path& folder, const fs::path& pathSaved)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    ASSERT_EQ(std::system(("cp -a '" + pathSaved.string() + "/.' '" + folder.string() + "/'").c_str()), 0);
}

} // namespace

// The recovery itself killed at every file call it makes: in the host master data's folder, in the rules file
// that keeps the restores' marks and in the rules' lock folder, over a restore killed after its commit (which
// the recovery finishes) and one killed before it (which the recovery drops). The next run settles what the
// killed recovery left: the restore ends finished or undone whole, nothing of it stays beside the host master
// data or in the rules, and no line tells of a step that never happened.
TEST(BackupKillCommandTest, TheRecoveryKilledAtAnyFileCallOfItsOwnIsSettledByTheNextRun)
{
    struct SState
    {
        const char* pszCase;
        bool bCommitted;
    };
    const SState aStates[] = {{"a restore killed after its commit", true}, {"a restore killed before its commit", false}};
    for (const SState& state : aStates) {
        SCOPED_TRACE(state.pszCase);
        SRestoreSetUp setUp;
        const fs::path pathFolder = setUp.folder.Path() / "hd";
        const fs::path pathNamed = pathFolder / "HostData.json";
        const fs::path pathRecord = pathNamed.string() + ".restore-pending";
        RunRulesStatements(setUp.pathRules / "pbzuser1.sqlite", "DELETE FROM Workgroups WHERE GroupNumber = 1");
        ASSERT_NO_FATAL_FAILURE(KillRestoreIntoAFolderOfItsOwn(
            setUp, pathNamed,
            state.bCommitted ? AfterCommitOf(pathNamed)
                             : SShimStop{.strCall = "rename,renameat,renameat2", .strPath = pathRecord.string(), .strAction = "kill", .lNth = 1,
                                         .bAfter = true, .strMark = ""}));
        const fs::path pathSavedData = setUp.folder.Path() / "saved-hd";
        const fs::path pathSavedRules = setUp.folder.Path() / "saved-rules";
        ASSERT_EQ(std::system(("cp -a '" + pathFolder.string() + "' '" + pathSavedData.string() + "'").c_str()), 0);
        ASSERT_EQ(std::system(("cp -a '" + setUp.pathRules.string() + "' '" + pathSavedRules.string() + "'").c_str()), 0);
        struct SRoad
        {
            const char* pszCase;
            std::string strCalls;
            fs::path pattern;
        };
        const std::string strWrites = "open,openat,write,fsync,fdatasync,ftruncate,rename,renameat,renameat2,link,linkat,unlink,unlinkat,mkdir,"
                                      "mkdirat,flock";
        const SRoad aRoads[] = {
            {"the host master data's folder", s_pszEveryFileCall, pathFolder / "*"},
            {"the rules file of the marks", strWrites, setUp.pathRules / "pbzuser1.sqlite*"},
            {"the rules' lock folder", strWrites, setUp.pathRules / "locks" / "*"},
        };
        for (const SRoad& road : aRoads) {
            SCOPED_TRACE(road.pszCase);
            long lReached = 0;
            for (long lNth = 1;; ++lNth) {
                SCOPED_TRACE("file call " + std::to_string(lNth));
                ASSERT_NO_FATAL_FAILURE(PutBackEntries(pathFolder, pathSavedData));
                ASSERT_NO_FATAL_FAILURE(PutBackEntries(setUp.pathRules, pathSavedRules));
                const fs::path pathReached = setUp.folder.Path() / "reached";
                const SHostProgramRun killed =
                    RunHostProgram(CheckArguments(setUp, pathNamed), setUp.folder.Path(),
                                   ShimEnvironment({.strCall = road.strCalls, .strPath = road.pattern.string(), .strAction = "kill", .lNth = lNth,
                                                    .bAfter = false, .strMark = pathReached.string()}));
                if (!fs::exists(pathReached)) {
                    // The check makes fewer such calls: it ran whole.
                    EXPECT_EQ(killed.iExit, 0) << killed.strErr;
                    EXPECT_EQ(MinLengthOf(pathNamed), state.bCommitted ? 300 : 333) << killed.strErr;
                    break;
                }
                ++lReached;
                fs::remove(pathReached);
                ASSERT_EQ(killed.iExit, -1) << killed.strErr;
                const SHostProgramRun next = RunHostProgram(CheckArguments(setUp, pathNamed), setUp.folder.Path());
                EXPECT_EQ(next.iExit, 0) << killed.strErr << next.strErr;
                EXPECT_EQ(MinLengthOf(pathNamed), state.bCommitted ? 300 : 333) << killed.strErr << next.strErr;
                EXPECT_EQ(HoldsRestoredWorkgroup(setUp.pathRules), state.bCommitted) << killed.strErr << next.strErr;
                EXPECT_EQ(FolderEntryNames(pathFolder), (std::set<std::string>{"HostData.json"})) << killed.strErr << next.strErr;
                EXPECT_EQ(RowsOf(setUp.pathRules / "pbzuser1.sqlite", "TarmexCommitMark"), 0) << killed.strErr << next.strErr;
                for (const SHostProgramRun* pRun : {&killed, &next}) {
                    EXPECT_EQ(pRun->strErr.find("before it wrote its record"), std::string::npos) << pRun->strErr;
                    EXPECT_EQ(pRun->strErr.find("cannot be told"), std::string::npos) << pRun->strErr;
                    EXPECT_EQ(pRun->strErr.find("is left"), std::string::npos) << pRun->strErr;
                }
                if (lNth == 300) {
                    ADD_FAILURE() << "the recovery makes more than 300 such file calls";
                    break;
                }
            }
            EXPECT_GT(lReached, 0);
        }
    }
}

// The first restore into rules that never took one, killed as it writes its first mark (the rules' own id, the
// marks' table and the mark go in one commit): the next run rolls that commit back as it reads the rules, and
// says so by the file's name, also a colleague's check; nothing of the restore stands.
TEST(BackupKillCommandTest, AFirstRestoreKilledAsItWritesItsFirstMarkIsToldByTheNextRun)
{
    SRestoreSetUp setUp;
    const fs::path pathMarks = setUp.pathRules / "pbzuser1.sqlite";
    ASSERT_EQ(RowsOf(pathMarks, "TarmexCommitMark"), -1) << "the rules took a mark before";
    const fs::path pathReached = setUp.folder.Path() / "reached";
    const SHostProgramRun killed =
        RunHostProgram(setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path(),
                       ShimEnvironment({.strCall = "unlink,unlinkat", .strPath = "*/pbzuser1.sqlite-journal", .strAction = "kill", .lNth = 1,
                                        .bAfter = false, .strMark = pathReached.string()}));
    ASSERT_TRUE(fs::exists(pathReached)) << "the restore never ended a commit: " << killed.strErr;
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    ASSERT_TRUE(fs::exists(pathMarks.string() + "-journal"));
    ASSERT_FALSE(fs::exists(setUp.folder.Path() / "HostData.json.restore-pending"));

    const std::vector<std::string> vctCheck = CheckArguments(setUp, setUp.pathHostData);
    const SHostProgramRun next = ::geteuid() == 0 ? RunHostProgramAsNobody(vctCheck, setUp.folder.Path()) : RunHostProgram(vctCheck, setUp.folder.Path());
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_NE(next.strErr.find("a change of the rules file " + pathMarks.string() + " was cut off in its commit"), std::string::npos)
        << next.strErr;
    EXPECT_FALSE(fs::exists(pathMarks.string() + "-journal")) << next.strErr;
    EXPECT_EQ(RowsOf(pathMarks, "TarmexCommitMark"), -1) << next.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
    // Told once: the run after has nothing left to tell.
    const SHostProgramRun after = RunHostProgram(vctCheck, setUp.folder.Path());
    EXPECT_EQ(after.strErr.find("cut off"), std::string::npos) << after.strErr;
}

// A restore stopped by the file size limit of its run (a shell's `ulimit -f`) tells that one cause by its name,
// not as SQLite's "disk I/O error" with the statement that met it; nothing of it stands.
TEST(BackupKillCommandTest, ARestoreStoppedByTheFileSizeLimitTellsThatCause)
{
    SRestoreSetUp setUp;
    const std::string strRulesBefore = RulesContent(setUp.pathRules / "pbzuser1.sqlite");
    const SHostProgramRun limited = RunHostProgramInChild(
        [] {
            const struct rlimit limit = {16 * 1024, 16 * 1024};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 125;
        },
        setUp.With({"restore", setUp.pathBackup.string(), "--answer", "yes"}), setUp.folder.Path());
    EXPECT_EQ(limited.iExit, 1) << limited.strErr;
    EXPECT_NE(limited.strErr.find("the file size limit of the run, `ulimit -f`"), std::string::npos) << limited.strErr;
    EXPECT_EQ(limited.strErr.find("disk I/O error"), std::string::npos) << limited.strErr;
    EXPECT_EQ(limited.strErr.find("Statement:"), std::string::npos) << limited.strErr;
    EXPECT_EQ(MinLengthOf(setUp.pathHostData), 333);
    const SHostProgramRun next = setUp.CheckDemo(setUp.folder.Path());
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_TRUE(RulesContent(setUp.pathRules / "pbzuser1.sqlite") == strRulesBefore) << "the rules changed";
}
